/*
 * Converts parameter rows to the bytes of a parameter file and back. Writing builds the whole text
 * in UTF-8 and encodes it once at the end. Reading decodes first, then walks the lines: the first
 * two give the drive's code and type, the others become rows. A bad row does not end the parse; it
 * is recorded with its line number, while undecodable bytes or a text without line ends reject the
 * whole file.
 */
#include "brellix/ZelParameterFile.h"

#include "brellix/FieldRules.h"
#include "platform/WholeFile.h"

namespace brellix {

namespace {

void PutUnit(std::string& out, std::uint32_t unit) {
    out.push_back(static_cast<char>(unit & 0xFF));
    out.push_back(static_cast<char>((unit >> 8) & 0xFF));
}

void PutUtf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// A text as it may stand in a line.
std::string OneLine(std::string text) {
    for (char& c : text)
        if (c == '\r' || c == '\n')
            c = ' ';
    return text;
}

// A whole decimal number 0..65535, digits only.
bool IsAddressText(std::string_view text) {
    // Five digits at most keep the sum far from overflow; 65536 to 99999 still get through here
    // and fail the final comparison. Leading zeros are accepted.
    if (text.empty() || text.size() > 5)
        return false;
    unsigned v = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + static_cast<unsigned>(c - '0');
    }
    return v <= 0xFFFF;
}

} // namespace

std::string Utf8ToUtf16Le(std::string_view utf8) {
    std::string out;
    // An upper bound: one input byte yields at most one two-byte unit, and a four-byte sequence
    // yields two units.
    out.reserve(utf8.size() * 2);
    for (std::size_t i = 0; i < utf8.size();) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        // The replacement character and a step of one byte stand unless a branch below matches, so
        // a stray continuation byte or a sequence cut off by the end of the text still moves the
        // loop on.
        std::uint32_t cp = 0xFFFD;
        std::size_t len = 1;
        if (c < 0x80) {
            cp = c;
        } else if ((c & 0xE0) == 0xC0 && i + 1 < utf8.size()) {
            cp = ((c & 0x1Fu) << 6) | (utf8[i + 1] & 0x3F);
            len = 2;
        } else if ((c & 0xF0) == 0xE0 && i + 2 < utf8.size()) {
            cp = ((c & 0x0Fu) << 12) | ((utf8[i + 1] & 0x3Fu) << 6) | (utf8[i + 2] & 0x3F);
            len = 3;
        } else if ((c & 0xF8) == 0xF0 && i + 3 < utf8.size()) {
            cp = ((c & 0x07u) << 18) | ((utf8[i + 1] & 0x3Fu) << 12) | ((utf8[i + 2] & 0x3Fu) << 6) |
                 (utf8[i + 3] & 0x3F);
            len = 4;
        }
        i += len;
        if (cp >= 0x10000 && cp <= 0x10FFFF) {
            // Above the 16-bit range the code point becomes a surrogate pair: 0x1F600 leaves
            // 0xF600, whose upper bits give 0xD83D and whose low ten bits give 0xDE00.
            cp -= 0x10000;
            PutUnit(out, 0xD800 | (cp >> 10));
            PutUnit(out, 0xDC00 | (cp & 0x3FF));
        } else {
            PutUnit(out, cp > 0x10FFFF ? 0xFFFD : cp);
        }
    }
    return out;
}

bool Utf16LeToUtf8(std::string_view bytes, std::string& utf8) {
    // This check precedes the clear, so an odd length leaves the caller's text untouched; the
    // later failures leave the part decoded so far in it.
    if (bytes.size() % 2 != 0)
        return false;
    utf8.clear();
    utf8.reserve(bytes.size());
    const std::size_t n = bytes.size() / 2;
    auto unit = [&](std::size_t k) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[2 * k])) |
               static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[2 * k + 1])) << 8;
    };
    for (std::size_t k = 0; k < n; ++k) {
        std::uint32_t u = unit(k);
        if (u == 0)
            return false;
        if (u >= 0xD800 && u <= 0xDBFF) {
            if (k + 1 >= n)
                return false;
            const std::uint32_t low = unit(k + 1);
            if (low < 0xDC00 || low > 0xDFFF)
                return false;
            // The reverse of the split: 0xD83D and 0xDE00 give 0x1F600. The extra increment steps
            // over the low half, which would otherwise be met alone and rejected.
            u = 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00);
            ++k;
        } else if (u >= 0xDC00 && u <= 0xDFFF) {
            return false;
        }
        PutUtf8(utf8, u);
    }
    return true;
}

std::string FormatZelParameterFile(std::int16_t driverCode, const std::string& driverType,
                                   const std::vector<ParameterRow>& rows) {
    std::string text = "DriverCode|" + std::to_string(driverCode) + "\r\n";
    text += "DriverType|" + OneLine(driverType) + "\r\n";
    for (const ParameterRow& row : rows) {
        for (std::size_t k = 0; k < row.size(); ++k) {
            if (k)
                text += '|';
            text += OneLine(row[k]);
        }
        text += "\r\n";
    }
    return Utf8ToUtf16Le(text);
}

ZelFileParse ParseZelParameterFile(std::string_view bytes, ZelParameterFile& out,
                                   const ZelKnownRanges& known) {
    // Cleared before any check, so a failed parse never leaves rows of an earlier file behind.
    out = {};
    std::string text;
    if (!Utf16LeToUtf8(bytes, text))
        return ZelFileParse::NotUtf16;
    if (text.find('\n') == std::string::npos)
        return ZelFileParse::NoLines;
    std::size_t pos = 0;
    int index = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        const std::size_t next = end == std::string::npos ? text.size() : end + 1;
        // The last line may lack its line end. The test against the line's start keeps an empty
        // line from looking at a character before it.
        if (end == std::string::npos)
            end = text.size();
        else if (end > pos && text[end - 1] == '\r')
            --end;
        const std::string_view line(text.data() + pos, end - pos);
        pos = next;
        const std::size_t bar = line.find('|');
        if (index == 0) {
            // The label before the bar is not compared, only its length of at least two, so a
            // leading byte-order mark, decoded as one more character, does no harm.
            if (bar != std::string_view::npos && bar >= 2)
                out.driverCode = CellNumber(line.substr(bar + 1));
        } else if (index == 1) {
            if (bar != std::string_view::npos && bar >= 2)
                out.driverType = std::string(line.substr(bar + 1));
        } else {
            ParameterRow row;
            // The last field (Remark) takes the rest of the line: a '|' in a saved remark, which
            // is written as it is, comes back in it rather than cutting it short.
            std::string_view w = line;
            for (std::size_t k = 0; k < row.size(); ++k) {
                const std::size_t b = w.find('|');
                if (k + 1 < row.size() && !w.empty() && b != std::string_view::npos) {
                    row[k] = std::string(w.substr(0, b));
                    w = w.substr(b + 1);
                } else {
                    // The remainder is not advanced here, which is what repeats the last field:
                    // "12|5|Kp" puts Kp into the third column and every later one.
                    row[k] = std::string(w);
                }
            }
            if (!IsAddressText(row[kAddressColumn])) {
                out.skippedLines.push_back(index + 1);
            } else {
                // The range must be replaced before the value is checked, since the check below
                // reads it from the row.
                if (const auto it = known.find(CellRegister(row[kAddressColumn])); it != known.end())
                    row[kRangeColumn] = it->second;
                if (!ReadField(row[kValueColumn], ParameterRowField(row[kRangeColumn])).Taken()) {
                    // The row's index is the list's size before the push below, and the value's
                    // text is copied before it is cleared; keep these steps in this order.
                    out.badValues.push_back(
                        {index + 1, out.rows.size(), row[kNameColumn], row[kValueColumn]});
                    row[kValueColumn].clear();
                }
                out.rows.push_back(std::move(row));
            }
        }
        ++index;
    }
    // Ok only means that the text could be split into lines; callers learn of dropped rows and
    // emptied values from the two lists.
    return ZelFileParse::Ok;
}

bool ReadWholeFile(const std::string& path, std::string& bytes, std::size_t maxBytes) {
    // Every outcome other than a complete read becomes false, so the reason for a failure is not
    // passed on.
    return platform::ReadWholeFile(path, bytes, maxBytes) == platform::WholeFileRead::Read;
}

} // namespace brellix
