/*
 * Turns the tools' edit texts into checked numbers before a page sends anything. Each parser
 * returns an empty optional for a text it refuses, and ParseObjectKey adds the message to show.
 * The mirror functions hand this file's field readers to the shared ones of the same name.
 */
#include "objdict/ObjDicToolInput.h"

#include "core/Helpers.h"
#include "core/SettingField.h"

// Index 6041 with subindex 02 gives 60410002. The index is widened to unsigned first, because
// shifting one of 8000 or more as an int would reach the sign bit; such keys come out negative.
std::int32_t ObjectKey(std::uint16_t index, std::uint8_t subIndex) {
    return static_cast<std::int32_t>((static_cast<std::uint32_t>(index) << 16) | subIndex);
}

KeyInput ParseObjectKey(const std::string& indexText, const std::string& subIndexText) {
    const auto index = ParseHexField(indexText, OD_INDEX_MAX);
    if (!index)
        return {std::nullopt, TEXT_TOOL_BAD_INDEX};
    const auto subIndex = ParseHexField(subIndexText, OD_SUBINDEX_MAX);
    if (!subIndex)
        return {std::nullopt, TEXT_TOOL_BAD_SUBINDEX};
    // The limits passed above make both narrowing casts lossless.
    return {ObjectKey(static_cast<std::uint16_t>(*index), static_cast<std::uint8_t>(*subIndex)), 0};
}

std::optional<std::int32_t> ParseDecimalValue(const std::string& text) {
    const EditNumber number = ParseEditNumber(text);
    if (!number.IsWhole())
        return std::nullopt;
    return number.value;
}

std::optional<int> ParseRamLength(const std::string& text) {
    const auto length = ParseDecimalValue(text);
    if (!length || *length < RAM_LENGTH_MIN || *length > RAM_LENGTH_MAX)
        return std::nullopt;
    return *length;
}

namespace {

// The tools' fields: any hexadecimal number of 32 bits, a whole decimal number.
const ValueFieldReaders kToolFields{[](const std::string& text) { return ParseHexField(text, 0xFFFFFFFF); },
                                    ParseDecimalValue};

} // namespace

std::optional<std::string> MirrorHexToDecimal(const std::string& hexText, const std::string& decimalText) {
    return MirrorHexToDecimal(hexText, decimalText, kToolFields);
}

std::optional<std::string> MirrorDecimalToHex(const std::string& decimalText, const std::string& hexText) {
    return MirrorDecimalToHex(decimalText, hexText, kToolFields);
}
