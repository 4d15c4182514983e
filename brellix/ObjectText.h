#pragma once
// The value fields of the object page's write area, without their widgets: the value to write as
// a hexadecimal number of 32 bits and the same value as a whole decimal number, read with the
// shared readers (FieldRules.h), and how the two fields follow each other.
#include "core/ValueFields.h"

#include <cstdint>
#include <optional>
#include <string>

namespace brellix {

// The value of the hexadecimal field: up to 32 bits; none for any other text.
std::optional<std::uint32_t> HexValueField(const std::string& text);
// The value of the decimal field: a whole number of 32 bits, signed; none for any other text.
std::optional<std::int32_t> DecimalValueField(const std::string& text);

// The value fields of the write area kept in agreement (MirrorHexToDecimal and MirrorDecimalToHex
// with these fields' readers): after the user changed one, the new text of the other, or none
// when it already shows the same 32 bits. A hexadecimal text that is no value empties the decimal
// field; a decimal text that is no number yet leaves the hexadecimal field as it is.
std::optional<std::string> DecimalMirrorOf(const std::string& hexText, const std::string& decimalText);
std::optional<std::string> HexMirrorOf(const std::string& decimalText, const std::string& hexText);

} // namespace brellix
