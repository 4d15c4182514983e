/*
 * Scans typed text one character at a time through HexDigitValue, either building a value or only
 * judging the form, and stops at the first character that does not fit.
 */
#include "brellix/NumberText.h"

#include "core/Helpers.h"

namespace brellix {

std::int32_t HexTextToValue(std::string_view text) {
    std::uint32_t value = 0;
    for (const char c : text) {
        const int digit = HexDigitValue(c);
        if (digit < 0)
            return -1;
        // Unsigned, so losing high bits is well defined; "1A" gives 1, then 16 + 10 = 26.
        value = (value << 4) | static_cast<std::uint32_t>(digit);
    }
    // Eight digits can set the sign bit: "FFFFFFFF" also comes back as -1.
    return static_cast<std::int32_t>(value);
}

bool IsNumberText(std::string_view text) {
    bool pointSeen = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (HexDigitValue(text[i]) >= 0)
            continue;
        if ((c == '+' || c == '-') && i == 0)
            continue;
        // A second point falls through to the refusal, so "1.2.3" fails at its fourth character.
        if (c == '.' && !pointSeen) {
            pointSeen = true;
            continue;
        }
        return false;
    }
    return true;
}

} // namespace brellix
