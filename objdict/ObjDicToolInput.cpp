#include "objdict/ObjDicToolInput.h"

#include "core/Helpers.h"
#include "core/SettingField.h"

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

} // namespace

std::optional<std::uint32_t> ParseHexField(const std::string& text, std::uint32_t maximum) {
    std::size_t first = 0, last = text.size();
    while (first < last && IsBlank(text[first]))
        ++first;
    while (last > first && IsBlank(text[last - 1]))
        --last;
    if (first == last)
        return std::nullopt;
    std::uint64_t value = 0;
    for (std::size_t i = first; i < last; ++i) {
        const int digit = HexDigitValue(text[i]);
        if (digit < 0)
            return std::nullopt;
        value = value * 16 + static_cast<std::uint64_t>(digit);
        if (value > maximum)
            return std::nullopt;
    }
    return static_cast<std::uint32_t>(value);
}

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
