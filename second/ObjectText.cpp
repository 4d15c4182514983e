/*
 * Converts between the hexadecimal and decimal texts of a 32-bit value and works out the text one
 * needs to match the other. The mirror functions parse both texts and compare bits, returning
 * nothing when the other text can stay as it is.
 */
#include "second/ObjectText.h"

#include "second/NumberText.h"

#include <cctype>
#include <cstdio>

namespace brellix {

std::optional<std::uint32_t> HexFieldValue(std::string_view text, std::size_t maxDigits) {
    if (text.empty() || text.size() > maxDigits || !IsNumberText(text))
        return std::nullopt;
    for (const char c : text)
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return std::nullopt; // a sign or a point: a number, but not a hexadecimal one
    // Only hex digits are left here, so a -1 from HexTextToValue is the value FFFFFFFF and no
    // failure.
    return static_cast<std::uint32_t>(HexTextToValue(text));
}

std::optional<std::int32_t> DecimalFieldValue(std::string_view text) {
    std::size_t i = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (!text.empty() && (text[0] == '-' || text[0] == '+'))
        i = 1;
    if (i == text.size())
        return std::nullopt;
    std::int64_t value = 0;
    for (; i < text.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i])))
            return std::nullopt;
        value = value * 10 + (text[i] - '0');
        // Tested at each digit, so a long text cannot overflow the 64-bit sum.
        if (value > 0xFFFFFFFFll)
            return std::nullopt;
    }
    if (negative)
        value = -value;
    if (value < INT32_MIN)
        return std::nullopt;
    // Values above INT32_MAX keep their bits: 4294967295 becomes -1.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
}

std::string HexText(std::int32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%X", static_cast<unsigned>(value));
    return text;
}

std::string DecimalText(std::int32_t value) {
    return std::to_string(value);
}

std::optional<std::string> DecimalMirrorOf(const std::string& hexText, const std::string& decimalText) {
    const auto hex = HexFieldValue(hexText, kValueDigits);
    // Unreadable hex text blanks the decimal one, unless it is blank already.
    if (!hex)
        return decimalText.empty() ? std::nullopt : std::optional<std::string>(std::string());
    const auto shown = DecimalFieldValue(decimalText);
    // Values are compared, not texts: "1F" beside "+31" is left alone.
    if (shown && static_cast<std::uint32_t>(*shown) == *hex)
        return std::nullopt;
    return DecimalText(static_cast<std::int32_t>(*hex));
}

std::optional<std::string> HexMirrorOf(const std::string& decimalText, const std::string& hexText) {
    const auto value = DecimalFieldValue(decimalText);
    // Unreadable decimal text leaves the hex text untouched.
    if (!value)
        return std::nullopt;
    const auto shown = HexFieldValue(hexText, kValueDigits);
    if (shown && *shown == static_cast<std::uint32_t>(*value))
        return std::nullopt;
    return HexText(*value);
}

} // namespace brellix
