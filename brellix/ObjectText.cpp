#include "brellix/ObjectText.h"

#include "brellix/NumberText.h"

#include <cctype>

namespace brellix {

std::optional<std::uint32_t> HexFieldValue(std::string_view text, std::size_t maxDigits) {
    if (text.empty() || text.size() > maxDigits || !IsNumberText(text))
        return std::nullopt;
    for (const char c : text)
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return std::nullopt; // a sign or a point: a number, but not a hexadecimal one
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
        if (value > 0xFFFFFFFFll)
            return std::nullopt;
    }
    if (negative)
        value = -value;
    if (value < INT32_MIN)
        return std::nullopt;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
}

namespace {

const ValueFieldReaders kValueFields{
    [](const std::string& text) { return HexFieldValue(text, kValueDigits); },
    [](const std::string& text) { return DecimalFieldValue(text); }};

} // namespace

std::optional<std::string> DecimalMirrorOf(const std::string& hexText, const std::string& decimalText) {
    return MirrorHexToDecimal(hexText, decimalText, kValueFields);
}

std::optional<std::string> HexMirrorOf(const std::string& decimalText, const std::string& hexText) {
    return MirrorDecimalToHex(decimalText, hexText, kValueFields);
}

} // namespace brellix
