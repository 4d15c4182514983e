/*
 * Turns the bytes of a line-based text file into a header and entries and back, and carries the
 * result into the parameter table. Reading passes the bytes through the line splitter and the line
 * checks into a ParameterFileContent, which collects everything before anything outside it
 * changes. StopAtValueOutsideLimits may then shorten that content, and ApplyParameterFile puts it
 * into the table, g_DriverCode and g_DriveModel. Writing goes the other way: the table is
 * formatted into one string, which replaces the file whole. The reporting functions wrap both ways
 * and turn each result into a warning box and a bool.
 */
#include "params/ParameterFile.h"

#include "core/DriveState.h"
#include "core/Helpers.h"
#include "core/LanguageManager.h"
#include "core/TextFormat.h"
#include "params/ParamAddress.h"
#include "platform/Dialogs.h"
#include "platform/WholeFile.h"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <limits>

std::atomic<std::int32_t> g_DriverCode{0};

namespace {

// A whole text of hexadecimal digits (an "0x" in front allowed) that fits 32 bits.
bool ParseAttribute(std::string_view text, std::uint32_t* value) {
    // The prefix goes before the test for an empty text, so "0x" with no digit after it is
    // refused.
    if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        text.remove_prefix(2);
    if (text.empty())
        return false;
    std::uint32_t v = 0;
    int significant = 0;
    for (char c : text) {
        const int digit = HexDigitValue(c);
        if (digit < 0)
            return false;
        // Zeros in front do not count: "00000000001F" has two significant digits and gives 31. A
        // ninth significant digit is refused before it is added, so v cannot overflow its 32 bits.
        if (significant > 0 || digit != 0)
            ++significant;
        if (significant > 8)
            return false;
        v = v * 16 + static_cast<std::uint32_t>(digit);
    }
    *value = v;
    return true;
}

// std::to_chars writes lower-case letters while the file holds upper-case ones, so a to f are
// moved up here. A 32-bit value takes at most 8 digits, which the buffer holds; 0 gives "0".
void AppendHex(std::string& out, std::uint32_t v) {
    char buffer[16];
    auto r = std::to_chars(buffer, buffer + sizeof buffer, v, 16);
    for (char* p = buffer; p != r.ptr; ++p)
        out += (*p >= 'a' && *p <= 'f') ? static_cast<char>(*p - 'a' + 'A') : *p;
}

} // namespace

// `take` gets a view of one string that is reused for every line, so a caller that keeps a line
// must copy it. Searching byte by byte is enough in code page 936, because the second byte of its
// two-byte characters is 0x40 or higher and cannot look like CR, LF or 0.
void ForEachTextFileLine(std::string_view bytes, const std::function<bool(std::string_view)>& take) {
    std::string line;
    const std::size_t n = bytes.size();
    for (std::size_t i = 0; i < n; ++i) {
        const char b = bytes[i];
        if (b == '\r') {
            if (i + 1 < n && bytes[i + 1] == '\n') {
                if (!take(line))
                    return;
                line.clear();
                ++i;
            }
            continue;
        }
        // The 0 byte written after each CR LF arrives here as the first byte of the next line. If
        // it stayed, the address in front of the '=' would not parse as a number.
        if (b == '\0' || b == '\n')
            continue;
        line += b;
    }
}

// In UTF-8 a byte of the form 10xxxxxx continues a character. For the bytes C3 A9 the mask gives
// C0 and 80, so the pair counts as 1.
int TextCharCount(std::string_view text) {
    int n = 0;
    for (char c : text)
        n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

// `*value` is written on success alone; after false it holds what it held before.
bool ParseWholeDecimal(std::string_view text, std::int64_t low, std::int64_t high, std::int64_t* value,
                       bool leadingBlanks) {
    std::size_t i = 0;
    while (leadingBlanks && i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    // Refuses a text without digits: an empty one, blanks alone or a sign alone.
    if (i == text.size())
        return false;
    std::int64_t v = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        v = v * 10 + (text[i] - '0');
        // Tested after every digit, so v is at most 2^40 before the next multiplication by 10 and
        // stays far inside 64 bits however long the text is. Limits beyond 2^40 in either
        // direction could therefore not be reached.
        if (v > (std::int64_t{1} << 40))
            return false;
    }
    // The sign comes in before the range test, so "-2147483648" passes with the lowest 32-bit
    // number as `low`.
    if (negative)
        v = -v;
    if (v < low || v > high)
        return false;
    *value = v;
    return true;
}

std::string DeviceTypeForLine(const std::string& deviceType) {
    std::string text;
    for (char c : deviceType)
        if (c != '\r' && c != '\n' && c != '\0')
            text += c;
    const int keyChars = TextCharCount(DEVICE_TYPE_KEY);
    // Both limits must hold, each in its own unit: characters of the UTF-8 text and bytes after
    // conversion to code page 936. The key takes 11 of each, which leaves the device type 116
    // characters and 242 bytes.
    auto fits = [&] {
        if (keyChars + TextCharCount(text) > TEXT_LINE_MAX_CHARS)
            return false;
        const std::size_t bytes = WideToAnsi(text).size();
        return std::char_traits<char>::length(DEVICE_TYPE_KEY) + bytes <= TEXT_LINE_MAX_WRITTEN_BYTES;
    };
    while (!text.empty() && !fits()) {
        // Steps back over continuation bytes to the first byte of the last character, so that no
        // half character stays. With "A" followed by E4 B8 AD, `end` goes from 3 to 1 and "A" is
        // left. Each round removes at least one byte, so the loop ends.
        std::size_t end = text.size() - 1;
        while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
            --end;
        text.erase(end);
    }
    return text;
}

void AppendDecimal(std::string& out, std::int64_t v) {
    // The longest 64-bit number, -9223372036854775808, takes 20 characters, so the conversion has
    // room.
    char buffer[24];
    auto r = std::to_chars(buffer, buffer + sizeof buffer, v);
    out.append(buffer, r.ptr);
}

std::vector<std::string> SplitTextFileLines(std::string_view bytes) {
    std::vector<std::string> lines;
    ForEachTextFileLine(bytes, [&](std::string_view line) {
        // Copies the line, since the view is good for the length of this call.
        lines.emplace_back(line);
        return true;
    });
    return lines;
}

void AppendTextFileLine(std::string& bytes, std::string_view line) {
    bytes += WideToAnsi(std::string(line));
    // The length must be given: taken as a plain C string, the literal would end before its 0
    // byte.
    bytes.append("\r\n", 3); // with the 0 byte
}

// `name` and `value` are views into `line` and live no longer than its text. The first '=' divides
// the line, so a value may itself contain '='.
DriveFileLine ParseDriveFileLine(std::string_view line, int index, DriveFileContent& content,
                                 std::string_view& name, std::string_view& value) {
    const int chars = TextCharCount(line);
    const std::size_t eq = line.find('=');
    if (index < 0 || chars < 3 || chars > TEXT_LINE_MAX_CHARS || eq == std::string_view::npos || eq == 0)
        return DriveFileLine::Bad;
    name = line.substr(0, eq);
    value = line.substr(eq + 1);
    switch (index) {
    case 0:
        content.driverCode = ReadDecimalPrefix(value);
        return DriveFileLine::Header;
    case 1:
        content.deviceType = std::string(value);
        return DriveFileLine::Header;
    default:
        return DriveFileLine::Body;
    }
}

void ParseDriveFileLines(std::string_view bytes, DriveFileContent& content,
                         const std::function<bool(std::string_view line, int index)>& take) {
    int index = 0;
    ForEachTextFileLine(bytes, [&](std::string_view raw) {
        // The byte limit is tested on the line as it is on disk, before the conversion changes its
        // length. The converted text is a temporary that ends with this statement, so `take` must
        // copy what it keeps.
        if (raw.size() > TEXT_LINE_MAX_BYTES || !take(AnsiToWide(std::string(raw)), index)) {
            content.rejectedLine = index;
            return false;
        }
        content.linesTaken = ++index;
        return true;
    });
}

// The order of the two lines is fixed, because ParseDriveFileLine tells them apart by index and
// not by name.
void AppendDriveFileHeader(std::string& bytes, std::int32_t driverCode, const std::string& deviceType) {
    std::string line = "DriverCode=";
    AppendDecimal(line, driverCode);
    AppendTextFileLine(bytes, line);
    AppendTextFileLine(bytes, DEVICE_TYPE_KEY + DeviceTypeForLine(deviceType));
}

void ApplyDriveFileHeader(const DriveFileContent& content) {
    if (!content.recognised)
        return;
    // An optional that no line filled leaves its global as it is.
    if (content.driverCode)
        g_DriverCode = *content.driverCode;
    if (content.deviceType)
        g_DriveModel = *content.deviceType;
}

bool ParseParameterFileLine(std::string_view line, int index, ParameterFileContent& content) {
    std::string_view left, right;
    switch (ParseDriveFileLine(line, index, content, left, right)) {
    case DriveFileLine::Bad:
        return false;
    case DriveFileLine::Header:
        return true;
    case DriveFileLine::Body:
        break;
    }
    // No entry can precede this line, so a file refused here has no entries and stays
    // unrecognised, and applying its content changes nothing.
    if (index == 2) {
        if (ReadDecimalPrefix(right) != PARAMETER_FILE_CLASS)
            return false;
        content.recognised = true;
        return true;
    }
    const std::size_t colon = right.find(':');
    if (colon == std::string_view::npos)
        return false;
    std::int64_t address = 0, value = 0;
    std::uint32_t attribute = 0;
    // All three numbers are read into locals first, so a line with a good address and a bad
    // attribute leaves no half entry behind. "5=-12:1F" gives address 5, value -12 and attribute
    // 31.
    if (!ParseWholeDecimal(left, 0, PARAMETER_FILE_MAX_ADDRESS, &address, true) ||
        !ParseWholeDecimal(right.substr(0, colon), std::numeric_limits<std::int32_t>::min(),
                           std::numeric_limits<std::int32_t>::max(), &value, true) ||
        !ParseAttribute(right.substr(colon + 1), &attribute))
        return false;
    // An address that comes twice is kept twice; ApplyParameterFile goes through the entries in
    // order, so the later one wins.
    content.entries.push_back({static_cast<unsigned>(address), static_cast<std::int32_t>(value), attribute});
    return true;
}

ParameterFileContent ParseParameterFile(std::string_view bytes) {
    ParameterFileContent content;
    content.entries.reserve(PARAMETER_TABLE_SLOTS);
    ParseDriveFileLines(bytes, content, [&](std::string_view line, int index) {
        return ParseParameterFileLine(line, index, content);
    });
    return content;
}

std::string FormatParameterFile(const CParameterTable& table, std::int32_t driverCode,
                                const std::string& deviceType) {
    std::string out;
    // An estimate that saves reallocations; a longer text makes the string grow.
    out.reserve(64 + 24 * 512);
    AppendDriveFileHeader(out, driverCode, deviceType);
    std::string line = "ParameterClass=";
    AppendDecimal(line, PARAMETER_FILE_CLASS);
    AppendTextFileLine(out, line);
    // Steps through the odd addresses, which gives 511 lines whatever the table holds: an address
    // without a record still gets its line.
    for (unsigned a = PARAMETER_FILE_FIRST; a <= PARAMETER_FILE_LAST; a += 2) {
        const CParameterRecord* r = table.RecordOf(a);
        AppendDecimal(out, a);
        out += '=';
        AppendDecimal(out, r ? r->Value.Get() : 0);
        out += ':';
        AppendHex(out, r ? r->Attribute.Get() : 0);
        // An entry line is plain ASCII, the same in both encodings, so it goes in directly without
        // the conversion of AppendTextFileLine.
        out.append("\r\n", 3);
    }
    return out;
}

std::optional<ParameterFileValueOutsideLimits> StopAtValueOutsideLimits(ParameterFileContent& content,
                                                                        const CParameterTable& table) {
    // Line 3 holds the first entry; every later good line one more.
    constexpr int kFirstEntryLine = 3;
    for (std::size_t k = 0; k < content.entries.size(); ++k) {
        const ParameterFileEntry& e = content.entries[k];
        const CParameterRecord* r = table.RecordOf(e.address);
        // The right to write is judged by the attribute in the table, not by the one the file
        // brings. Addresses without a record are passed over here, as they are when the content is
        // applied.
        if (!r || !MayWriteParameter(r->Attribute.Get(), ParameterWrite::Download) ||
            !OutsideDriveLimits(*r, e.value))
            continue;
        // Copied before the resize below, which destroys the entry that `e` refers to.
        const ParameterFileValueOutsideLimits outside{e.address, e.value, r->MinValue.Get(),
                                                      r->MaxValue.Get()};
        content.entries.resize(k);
        // With k = 2 the bad line is 5, and the lines taken are 0 to 4: three header lines and two
        // entries. A bad line found earlier while parsing lies further down the file, so this stop
        // replaces it.
        content.rejectedLine = kFirstEntryLine + static_cast<int>(k);
        content.linesTaken = content.rejectedLine;
        return outside;
    }
    return std::nullopt;
}

void ApplyParameterFile(const ParameterFileContent& content, CParameterTable& table) {
    ApplyDriveFileHeader(content);
    for (const ParameterFileEntry& e : content.entries) {
        if (CParameterRecord* r = table.RecordOf(e.address)) {
            // The comparison must come before the new value is stored. A record known to hold 10
            // is marked by a 20 from the file; a 10 leaves its mark as it was, since nothing here
            // clears one.
            if (!r->ValueKnown || r->Value.Get() != e.value)
                r->Modified = 1;
            r->Value = e.value;
            r->Attribute = e.attribute;
            r->ValueKnown = 1;
        }
    }
}

TextFileRead ReadTextFileBytes(const std::string& path, std::string& bytes) {
    switch (platform::ReadWholeFile(path, bytes, TEXT_FILE_MAX_BYTES)) {
    case platform::WholeFileRead::Read:
        return TextFileRead::Read;
    case platform::WholeFileRead::NotOpened:
        return TextFileRead::NotOpened;
    case platform::WholeFileRead::TooLarge:
        return TextFileRead::TooLarge;
    case platform::WholeFileRead::Failed:
        break;
    }
    std::fputs("ReadFile error.\n", stdout);
    // Flushed at once, so that the message does not wait in a buffer.
    std::fflush(stdout);
    return TextFileRead::Failed;
}

TextFileWrite WriteTextFileReplacing(const std::string& path, std::string_view bytes) {
    switch (platform::WriteFileReplacing(path, bytes)) {
    case platform::WholeFileWrite::Written:
        return TextFileWrite::Written;
    case platform::WholeFileWrite::NotOpened:
        return TextFileWrite::NotOpened;
    case platform::WholeFileWrite::Failed:
        break;
    }
    // Reached for every result other than written or not opened.
    return TextFileWrite::Failed;
}

ParameterFileReadResult ReadParameterFile(const std::string& path, CParameterTable& table) {
    ParameterFileReadResult result;
    std::string bytes;
    result.status = ReadTextFileBytes(path, bytes);
    if (result.status != TextFileRead::Read)
        return result;
    ParameterFileContent content = ParseParameterFile(bytes);
    // A file with nothing but its header holds no values: not even its header is taken.
    if (content.entries.empty() && content.rejectedLine < 0)
        content.recognised = false;
    // Must run before the content is applied, while the table still holds its old values. It comes
    // after the test for a file without values, so a file whose first value is refused here stays
    // recognised and its header takes effect.
    result.outsideLimits = StopAtValueOutsideLimits(content, table);
    ApplyParameterFile(content, table);
    result.rejectedLine = content.rejectedLine;
    result.linesTaken = content.linesTaken;
    result.applied = content.recognised;
    return result;
}

TextFileWrite WriteParameterFile(const std::string& path, const CParameterTable& table) {
    return WriteTextFileReplacing(path, FormatParameterFile(table, g_DriverCode, g_DriveModel));
}

void FileReadWarning(HWND owner, const std::string& text) {
    MessageBoxExW(owner, text, GetLangText(39124), MB_ICONWARNING, GetLangId());
}

bool ReportTextFileRead(HWND owner, const std::string& path, TextFileRead status, int tooLargeTextId) {
    switch (status) {
    case TextFileRead::Read:
        return true;
    case TextFileRead::NotOpened:
    case TextFileRead::Failed:
        FileReadWarning(owner, Format(GetLangText(TEXT_FILE_NOT_READ), path));
        return false;
    case TextFileRead::TooLarge:
        // The shift by 20 turns the limit from bytes into MB: 4 << 20 bytes are shown as 4.
        FileReadWarning(
            owner, Format(GetLangText(tooLargeTextId), path, static_cast<int>(TEXT_FILE_MAX_BYTES >> 20)));
        return false;
    }
    return false;
}

bool ReportDriveFileRead(HWND owner, const std::string& path, const ParameterFileReadResult& result) {
    if (!ReportTextFileRead(owner, path, result.status))
        return false;
    if (result.rejectedLine >= 0) {
        // Lines are counted from 1 for the user.
        const int line = result.rejectedLine + 1;
        std::string text;
        if (const auto& o = result.outsideLimits)
            text = Format(GetLangText(TEXT_FILE_VALUE_OUTSIDE_LIMITS), path, line, o->value,
                          ParamLabel(o->address), o->minimum, o->maximum);
        else
            text = Format(GetLangText(TEXT_FILE_BAD_LINE), path, line);
        text += " ";
        text += result.applied ? Format(GetLangText(TEXT_FILE_LINES_BEFORE_READ), result.linesTaken)
                               : GetLangText(TEXT_FILE_NOTHING_TAKEN);
        FileReadWarning(owner, text);
    } else if (!result.applied) {
        FileReadWarning(owner, Format(GetLangText(TEXT_FILE_NO_VALUES), path));
    }
    // True may follow a warning box as well: a file applied up to its bad line has changed the
    // table, so the caller must refresh what it shows.
    return result.applied;
}

bool ReadParameterFileReporting(HWND owner, const std::string& path, CParameterTable& table) {
    return ReportDriveFileRead(owner, path, ReadParameterFile(path, table));
}

bool ReportTextFileWrite(HWND owner, TextFileWrite result) {
    switch (result) {
    case TextFileWrite::Written:
        return true;
    case TextFileWrite::NotOpened:
        MessageBoxExW(owner, GetLangText(39148), "", MB_ICONWARNING, GetLangId());
        return false;
    case TextFileWrite::Failed:
        MessageBoxExW(owner, GetLangText(39149), "", MB_ICONWARNING, GetLangId());
        return false;
    }
    return false;
}

bool WriteParameterFileReporting(HWND owner, const std::string& path, const CParameterTable& table) {
    return ReportTextFileWrite(owner, WriteParameterFile(path, table));
}

std::string AskDriveFilePath(HWND owner, bool save, const char* filter, const char* extension) {
    platform::FileDialogRequest request;
    request.owner = owner;
    request.save = save;
    request.title = GetLangText(save ? 43983 : 40537);
    request.filter = filter;
    std::string path = ShowFileDialog(request);
    // The test for an empty path keeps a cancelled dialog apart; with the extension added it would
    // look like a chosen name. "data" becomes "data.qvr", while "data.txt" stays.
    if (save && !path.empty() && !std::filesystem::path(path).has_extension())
        path += std::string(".") + extension;
    return path;
}

bool ReadParameterFileWithDialog(HWND owner, CParameterTable& table) {
    const std::string path = AskDriveFilePath(owner, false, PARAMETER_FILE_FILTER, PARAMETER_FILE_EXTENSION);
    // An empty path ends it here, so cancelling shows no warning.
    return !path.empty() && ReadParameterFileReporting(owner, path, table);
}

bool SaveParameterFileWithDialog(HWND owner, const CParameterTable& table) {
    const std::string path = AskDriveFilePath(owner, true, PARAMETER_FILE_FILTER, PARAMETER_FILE_EXTENSION);
    return !path.empty() && WriteParameterFileReporting(owner, path, table);
}
