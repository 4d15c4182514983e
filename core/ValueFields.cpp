/*
 * Keeps a hexadecimal and a decimal field showing the same 32 bits. Each mirror function reads the
 * changed field, compares it with what the other shows, and returns new text only when they
 * differ.
 */
#include "core/ValueFields.h"

#include <cstdio>

std::string HexValueText(std::int32_t value) {
    char text[16];
    // The cast prints a negative value as its two's complement bits: -1 gives FFFFFFFF.
    std::snprintf(text, sizeof text, "%X", static_cast<unsigned>(value));
    return text;
}

std::string DecimalValueText(std::int32_t value) {
    return std::to_string(value);
}

std::optional<std::string> MirrorHexToDecimal(const std::string& hexText, const std::string& decimalText,
                                              const ValueFieldReaders& read) {
    const auto hex = read.hex(hexText);
    if (!hex)
        return decimalText.empty() ? std::nullopt : std::optional<std::string>(std::string());
    const auto value = static_cast<std::int32_t>(*hex);
    const auto shown = read.decimal(decimalText);
    // Numbers are compared, not texts, so another spelling of the same value stays as typed.
    if (shown && *shown == value)
        return std::nullopt;
    return DecimalValueText(value);
}

std::optional<std::string> MirrorDecimalToHex(const std::string& decimalText, const std::string& hexText,
                                              const ValueFieldReaders& read) {
    const auto value = read.decimal(decimalText);
    if (!value)
        return std::nullopt;
    const auto shown = read.hex(hexText);
    if (shown && static_cast<std::int32_t>(*shown) == *value)
        return std::nullopt;
    return HexValueText(*value);
}
