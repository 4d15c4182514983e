#pragma once
// The rules of brellix's parameter list without widgets: the number a cell text stands for, the
// value texts of column 3, the three one-bit parameters that share register 255, and the I/O
// function parameters with their value layout. A typed value is checked by FieldRules.h.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace brellix {

// The texts of one list row by column: 0 address (decimal), 1 number, 2 name, 3 value, 4 range,
// 5 units, 6 remark.
using ParameterRow = std::array<std::string, 7>;
constexpr int kAddressColumn = 0;
constexpr int kNameColumn = 2;
constexpr int kValueColumn = 3;
constexpr int kRangeColumn = 4;

// The number a cell text stands for: its leading decimal integer (blanks and a sign first, 0
// without digits, up to the first other character).
int CellNumber(std::string_view text);
// A register address or value: the low 16 bits of the cell number.
std::uint16_t CellRegister(std::string_view text);

// The words that name the three parameters of register 255 in a row's name: the language's own
// (texts 40521..40523) or the English ones.
struct SharedBitKeys {
    std::string edge, mode, direction;
};
// The bit of register 255 a row of that name shows (1 edge, 0 mode, 2 direction), -1 for none.
// The name is upper-cased; the keys are searched as they are, then the English words.
int SharedBitOfName(std::string_view name, const SharedBitKeys& keys);

// The value text of a register read from `address` for a row named `name`: unsigned for the
// unsigned registers, the row's own bit for register 255, signed otherwise.
std::string FormatParameterValue(std::uint16_t address, std::string_view name, std::uint16_t value,
                                 bool isUnsigned, bool isSharedBits, const SharedBitKeys& keys);

// Register 255 from the rows at 255 (name and value text): mode in bit 0, edge in bit 1,
// direction in bit 2, each the number of its row (a later row of a kind overrides an earlier
// one; a number above 1 reaches into the bits above its own). A bit whose row is not listed keeps
// its value in `drive`, the register as the drive holds it; so do bits 3..15.
std::uint16_t ComposeSharedBits(const std::vector<std::pair<std::string, std::string>>& rows,
                                const SharedBitKeys& keys, std::uint16_t drive);

// ---- I/O function parameters ----

// Register 101..120 of a drive whose code is 0x100, 0x101 or 0x102.
bool IsIoFunctionParameter(std::int16_t driverCode, std::uint16_t address);

enum class IoPin { None, Input, Output };
// An input when the upper-cased name holds "SI", else an output when it holds "SO".
IoPin IoPinOfName(std::string_view name);
// The language texts of the function list: the first and last id, or {0, 0} for a drive code
// without a list of its own.
std::pair<int, int> IoFunctionTextIds(std::int16_t driverCode, IoPin pin);

// ZEL_IO_FUNCTION_VALUE: bits 0-5 function code, bit 7 B connection, bits 8-11 filter-time index.
constexpr std::int32_t kIoFunctionMask = 0x3F;
constexpr std::int32_t kIoConnectionB = 0x80;
constexpr std::int32_t kIoFilterMask = 0xF00;
constexpr int kIoFilterShift = 8;
// The 16 filter times of inputs, "index:time".
const std::vector<std::string>& IoFilterTimeItems();

// The hexadecimal number before the first colon of a list item ("14:EMG" gives 0x14); none when
// the colon is missing or first, -1 when the prefix is no hexadecimal number.
std::optional<std::int32_t> ItemHexPrefix(std::string_view item);
// The decimal number before the first colon of a list item; none when the colon is missing or first.
std::optional<std::int32_t> ItemDecimalPrefix(std::string_view item);

// The value with its controls' choices: a function code (none, or one outside 0..0x3F: bits 0-5
// stay), the connection, a filter index (none: bits 8-11 stay). Bit 6 and bits 12-31 stay.
std::int32_t ComposeIoValue(std::int32_t value, std::optional<std::int32_t> function, bool connectionB,
                            std::optional<std::int32_t> filter);

// The value an edited hexadecimal text gives (the shared hexadecimal reader, blanks around it
// allowed): none when the text is no hexadecimal number of at most 32 bits, so that the value
// stays; the empty text gives 0.
std::optional<std::int32_t> IoValueOfText(std::string_view text);

} // namespace brellix
