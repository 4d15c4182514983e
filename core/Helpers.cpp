/*
 * Turns text into numbers, moves text between GBK and UTF-8, and reports the program folder,
 * kernel version and program version. The functions keep no state between calls. HexDigitValue
 * decodes the digits for ParseHex, which HexToInt wraps, and IsNumericText is the strict form of
 * IsNumberCharacters. Both code page directions share Convert, which they reach only for text that
 * IsAsciiText rejects.
 */
#include "core/Helpers.h"

#include "platform/Dialogs.h"
#include "platform/Paths.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <iconv.h>
#include <limits>
#include <sys/utsname.h>

#ifndef QV_FILE_VERSION
#define QV_FILE_VERSION ""
#endif

std::string GetExeDir() {
    std::string dir = platform::GetExeDir();
    // The size test keeps a lone "/" as it is, since stripping it would leave an empty path;
    // "/opt/app//" becomes "/opt/app".
    while (dir.size() > 1 && dir.back() == '/')
        dir.pop_back();
    return dir;
}

bool ParseHex(const std::string& text, std::uint32_t* value) {
    std::string upper = text;
    for (char& c : upper)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    if (upper.find("0X") != std::string::npos)
        upper.erase(0, 2);
    // Each digit moves the result four bits up in unsigned arithmetic: "1F" gives 1 * 16 + 15 =
    // 31. *value is written only on success.
    std::uint32_t result = 0;
    for (char c : upper) {
        const int digit = HexDigitValue(c);
        if (digit < 0)
            return false;
        result = result * 16 + static_cast<std::uint32_t>(digit);
    }
    *value = result;
    return true;
}

int HexToInt(const std::string& text) {
    // Needs no starting value, because it is read only after ParseHex has returned true and set
    // it.
    std::uint32_t value;
    return ParseHex(text, &value) ? static_cast<int>(value) : -1;
}

int ReadDecimalPrefix(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r')))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    std::int64_t v = 0;
    // Past 2^32 further digits are read but no longer added, which keeps v far inside 64 bits yet
    // beyond the 32-bit limits: "99999999999" stops at 9999999999 and is clamped to 2147483647.
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        if (v <= std::int64_t{1} << 32)
            v = v * 10 + (text[i] - '0');
    if (negative)
        v = -v;
    if (v > std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    if (v < std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(v);
}

bool IsNumberCharacters(const std::string& text, bool xOnlySecond) {
    bool dotSeen = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'))
            continue;
        if ((c == '+' || c == '-') && i == 0)
            continue;
        if (c == '.' && !dotSeen) {
            dotSeen = true;
            continue;
        }
        // With xOnlySecond "0x1F" passes, but "-0x1F" fails because its x stands at index 2.
        if ((c == 'x' || c == 'X') && (!xOnlySecond || i == 1))
            continue;
        return false;
    }
    return true;
}

bool IsNumericText(const std::string& text) {
    return IsNumberCharacters(text, true);
}

int GetOsMajorVersion() {
    utsname u{};
    if (uname(&u) != 0)
        return 0;
    // atoi stops at the first dot, so a release of "6.8.0" gives 6.
    return std::atoi(u.release);
}

namespace {

// Converts between code pages; a byte sequence that does not convert becomes `replacement` and
// the conversion goes on after it.
std::string Convert(const std::string& in, const char* to, const char* from, const std::string& replacement) {
    iconv_t cd = iconv_open(to, from);
    // Without a converter for this pair the text goes back unconverted.
    if (cd == reinterpret_cast<iconv_t>(-1))
        return in;
    std::string out;
    char buffer[1024];
    char* src = const_cast<char*>(in.data());
    std::size_t left = in.size();
    while (left > 0) {
        char* dst = buffer;
        std::size_t room = sizeof buffer;
        std::size_t rc = iconv(cd, &src, &left, &dst, &room);
        out.append(buffer, static_cast<std::size_t>(dst - buffer));
        // E2BIG only means that the buffer is full: its content is already appended and iconv has
        // moved src and left on, so the next round continues from there.
        if (rc == static_cast<std::size_t>(-1) && errno != E2BIG) {
            // EILSEQ or EINVAL: skip one byte (from the code page) or one character (from UTF-8).
            std::size_t skip = 1;
            if (std::string(from) == "UTF-8") {
                // A whole character the code page lacks is skipped; a broken sequence one byte.
                unsigned char lead = static_cast<unsigned char>(*src);
                // The lead byte tells the length: F0 9F 98 80 is skipped as four bytes and yields
                // one replacement, while a sequence cut off by the end of the text is skipped byte
                // by byte.
                std::size_t n = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
                bool whole = n > 1 && n <= left;
                for (std::size_t k = 1; whole && k < n; ++k)
                    whole = (static_cast<unsigned char>(src[k]) & 0xC0) == 0x80;
                skip = whole ? n : 1;
            }
            out += replacement;
            src += skip;
            left -= skip;
            // Puts the converter back into its initial state before it resumes behind the skipped
            // bytes.
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
    }
    iconv_close(cd);
    return out;
}

} // namespace

// ASCII reads the same in both, so most texts need no conversion at all.
bool IsAsciiText(std::string_view text) {
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

std::string AnsiToWide(const std::string& ansi) {
    return IsAsciiText(ansi) ? ansi : Convert(ansi, "UTF-8", "GBK", "\xEF\xBF\xBD");
}

std::string WideToAnsi(const std::string& utf8) {
    return IsAsciiText(utf8) ? utf8 : Convert(utf8, "GBK", "UTF-8", "?");
}

int HexDigitValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

std::string GetFileVersionText(bool full) {
    std::string version = QV_FILE_VERSION;
    if (version.empty()) {
        MessageBoxExW(nullptr, "None VerSion Supprot.", "", MB_OK, 0);
        return {};
    }
    if (full)
        return version;
    // A version without a dot has no shorter form and gives the empty text.
    std::size_t dot = version.rfind('.');
    return dot == std::string::npos ? std::string() : version.substr(0, dot);
}
