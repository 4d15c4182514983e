/*
 * Reads and writes single values of a profile file; the object keeps nothing but the path. Reads
 * go through GetStringAlloc, the one place that asks the platform layer for a value; GetString
 * cuts its result, and GetInt, GetLangCode and GetBool interpret that cut text. SetPathName must
 * come first, otherwise reads give their defaults and WriteInt returns FALSE.
 */
#include "core/Ini.h"

#include "core/Helpers.h"
#include "platform/Profile.h"

#include <cctype>
#include <cstdint>

namespace {

// Leading decimal number with an optional sign, read as a 32-bit unsigned number: out of range
// gives all bits set, a minus sign negates modulo 2^32. No digits give 0.
std::uint32_t ParseUnsigned32(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    std::uint64_t value = 0;
    bool overflow = false;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        value = value * 10 + static_cast<std::uint64_t>(text[i] - '0');
        // Holding the value at the 32-bit maximum keeps the next multiplication inside 64 bits,
        // however many digits follow.
        if (value > 0xFFFFFFFFull)
            overflow = true, value = 0xFFFFFFFFull;
    }
    if (overflow)
        return 0xFFFFFFFFu;
    std::uint32_t v = static_cast<std::uint32_t>(value);
    // For "-5" this is 0 - 5 = 0xFFFFFFFB, which GetInt returns as -5.
    return negative ? 0u - v : v;
}

// Cuts a UTF-8 text after `limit` characters.
std::string FirstCharacters(const std::string& text, int limit, int* count) {
    int n = 0;
    std::size_t i = 0;
    while (i < text.size() && n < limit) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        i += c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        ++n;
    }
    *count = n;
    // A character cut short at the end of the text can carry i past the size.
    return text.substr(0, std::min(i, text.size()));
}

// Only `a` is lowered, so `b` must be given in lower case.
bool EqualsNoCase(const std::string& a, const char* b) {
    std::size_t n = 0;
    for (; b[n]; ++n)
        if (n >= a.size() || std::tolower(static_cast<unsigned char>(a[n])) != b[n])
            return false;
    return n == a.size();
}

} // namespace

std::string CIni::DefaultPath() {
    return GetExeDir() + "/Init/EnvSetting.ini";
}

void CIni::SetPathName(const char* path) {
    if (path)
        m_pszPathName = path;
    else
        m_pszPathName.clear();
}

std::string CIni::GetStringAlloc(const char* section, const char* key, const char* def) {
    std::string fallback = def ? def : "";
    if (!section || !key || m_pszPathName.empty())
        return fallback;
    return platform::GetProfileString(section, key, fallback, m_pszPathName);
}

int CIni::GetString(const char* section, const char* key, std::string* buffer) {
    if (buffer)
        buffer->clear();
    int length = 0;
    // A missing key and an empty value both come out as length 0, which is how the callers below
    // choose their default.
    std::string cut = FirstCharacters(GetStringAlloc(section, key, nullptr), kMaxValueLength, &length);
    if (buffer)
        *buffer = cut;
    return length;
}

int CIni::GetInt(const char* section, const char* key, int def) {
    std::string value;
    if (GetString(section, key, &value) == 0)
        return def;
    return static_cast<int>(ParseUnsigned32(value));
}

BOOL CIni::WriteInt(const char* section, const char* key, int value) {
    if (!section || !key || m_pszPathName.empty())
        return FALSE;
    return platform::WriteProfileString(section, key, std::to_string(value), m_pszPathName) ? TRUE : FALSE;
}

std::string CIni::GetCaption() {
    return GetStringAlloc("Display", "Caption", "ZELExt");
}

int CIni::GetLangCode(int def) {
    std::string value;
    if (GetString("Language", "LangCode", &value) == 0)
        return def;
    std::uint32_t n = 0;
    for (char c : value) {
        if (c < '0' || c > '9')
            break;
        // Signs are not accepted here as they are in GetInt: "-9" gives 0. The sum wraps at 32
        // bits, so "4294967305" reads as 9.
        n = n * 10 + static_cast<std::uint32_t>(c - '0');
    }
    return static_cast<int>(n);
}

BOOL CIni::GetBool(const char* section, const char* key) {
    std::string value;
    if (GetString(section, key, &value) == 0)
        return FALSE;
    if (EqualsNoCase(value, "true") || EqualsNoCase(value, "yes"))
        return TRUE;
    // Other words such as "on" hold no digits and read as 0, thus FALSE, while "-1" is TRUE.
    return ParseUnsigned32(value) != 0 ? TRUE : FALSE;
}
