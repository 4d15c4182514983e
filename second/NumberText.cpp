/*
 * Reads hexadecimal text into 32 bits and checks the characters of number text; both build on
 * HexDigit, whose -1 marks a character that is no hex digit.
 */
#include "second/NumberText.h"

namespace brellix {
namespace {

int HexDigit(unsigned char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

} // namespace

std::int32_t HexTextToValue(std::string_view text) {
    std::uint32_t value = 0;
    for (const char c : text) {
        const int digit = HexDigit(static_cast<unsigned char>(c));
        if (digit < 0)
            return -1;
        // Digits beyond eight push the oldest ones out of the top; "1F" gives 1 * 16 + 15 = 31.
        value = (value << 4) | static_cast<std::uint32_t>(digit);
    }
    return static_cast<std::int32_t>(value);
}

// An empty text passes, so callers must test for it.
bool IsNumberText(std::string_view text) {
    bool pointSeen = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (HexDigit(c) >= 0)
            continue;
        if ((c == '+' || c == '-') && i == 0)
            continue;
        if (c == '.' && !pointSeen) {
            pointSeen = true;
            continue;
        }
        return false;
    }
    return true;
}

} // namespace brellix
