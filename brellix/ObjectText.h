#pragma once
// The fields of the object page and the register monitor, without their widgets: which texts are
// numbers the drive's registers can take, and how values show.
//
// Index, subindex and register address are hexadecimal numbers of one to four digits (one
// register each), the value to write one of one to eight digits (two registers). A text that
// IsNumberText lets pass but that is no hexadecimal number (a sign, a point) or that has more
// digits than its registers hold fails, so that neither -1 nor a cut number reaches the drive.
#include "core/ValueFields.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace brellix {

constexpr std::size_t kRegisterDigits = 4;
constexpr std::size_t kValueDigits = 8;

// The number of a hexadecimal field of at most `maxDigits` digits; none when the text fails.
std::optional<std::uint32_t> HexFieldValue(std::string_view text, std::size_t maxDigits);

// A whole decimal number of 32 bits: -2147483648 to 4294967295 (the upper half taken as the same
// 32 bits as the negative numbers); none for anything else.
std::optional<std::int32_t> DecimalFieldValue(std::string_view text);

// The value fields of the write area kept in agreement (MirrorHexToDecimal and MirrorDecimalToHex
// with these fields' readers): after the user changed one, the new text of the other, or none
// when it already shows the same 32 bits. A hexadecimal text that is no value empties the decimal
// field; a decimal text that is no number yet leaves the hexadecimal field as it is.
std::optional<std::string> DecimalMirrorOf(const std::string& hexText, const std::string& decimalText);
std::optional<std::string> HexMirrorOf(const std::string& decimalText, const std::string& hexText);

} // namespace brellix
