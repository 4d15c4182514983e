#pragma once
// What the object tool and the register tool take from their edits and how they show what the
// drive answered, kept apart from the pages.
//
// Index, subindex and addresses are hexadecimal: blanks around them are allowed, the rest must be
// hexadecimal digits only (no sign, no point, no "0x") and the number must fit its field, so that a
// mistyped text is refused with its message rather than sent as some other object or address. The
// value to write is a decimal number.
#include "core/TypedNumbers.h"
#include "core/ValueFields.h"

#include <cstdint>
#include <optional>
#include <string>

// Messages of the tools.
constexpr int TEXT_TOOL_BAD_ADDRESS = 39103;
constexpr int TEXT_TOOL_BAD_LENGTH = 39104;
constexpr int TEXT_TOOL_BAD_VALUE = 39105;
constexpr int TEXT_TOOL_BAD_INDEX = 39106;
constexpr int TEXT_TOOL_BAD_SUBINDEX = 39107;

// The largest number each hexadecimal field takes.
constexpr std::uint32_t OD_INDEX_MAX = 0xFFFF;
constexpr std::uint32_t OD_SUBINDEX_MAX = 0xFF;
constexpr std::uint32_t PEEK_ADDRESS_MAX = 0xFFFF;
constexpr std::uint32_t RAM_ADDRESS_MAX = 0xFFFFFFFF;
// The number of bytes a memory read takes.
constexpr int RAM_LENGTH_MIN = 1;
constexpr int RAM_LENGTH_MAX = 4;

// A hexadecimal field's number: ParseHexField (core/TypedNumbers.h).

// The key by which the drive names an object: index in the high half, subindex in the low half.
std::int32_t ObjectKey(std::uint16_t index, std::uint8_t subIndex);

// An object key from the index and subindex texts, or the message that refuses them (index first).
struct KeyInput {
    std::optional<std::int32_t> key;
    int refusal = 0; // TEXT_TOOL_BAD_INDEX or TEXT_TOOL_BAD_SUBINDEX when no key
};
KeyInput ParseObjectKey(const std::string& indexText, const std::string& subIndexText);

// The value to write: a whole decimal number of 32 bits.
std::optional<std::int32_t> ParseDecimalValue(const std::string& text);
// The number of bytes of a memory read: a whole decimal number 1..4.
std::optional<int> ParseRamLength(const std::string& text);

// How a value shows: "%X" of its 32 bits and "%d" (HexValueText, DecimalValueText).

// The two value fields of the write area kept in agreement. After the user changed one field,
// the new text of the other, or none when it already agrees (or, for the decimal field, while
// the user's text is no whole number yet, so that nothing is overwritten under the user's
// typing). A hexadecimal text that is no number empties the decimal field, so a write refuses it
// instead of sending another value.
std::optional<std::string> MirrorHexToDecimal(const std::string& hexText, const std::string& decimalText);
std::optional<std::string> MirrorDecimalToHex(const std::string& decimalText, const std::string& hexText);
