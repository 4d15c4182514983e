#pragma once
// The value shown in two fields, hexadecimal and decimal, as the object tools of both programs
// show and take it: how a 32-bit value shows in each, and how the two fields of a write area are
// kept in agreement. Which texts a field takes is the caller's (its readers).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

// "%X" of the value's 32 bits, and "%d".
std::string HexValueText(std::int32_t value);
std::string DecimalValueText(std::int32_t value);

struct ValueFieldReaders {
    // The 32 bits of a hexadecimal text, or none when the field does not take it.
    std::function<std::optional<std::uint32_t>(const std::string&)> hex;
    // The value of a decimal text, or none when the field does not take it (yet).
    std::function<std::optional<std::int32_t>(const std::string&)> decimal;
};

// After the user changed one field, the new text of the other, or none when it already shows the
// same 32 bits. A hexadecimal text the field does not take empties the decimal field (which would
// otherwise keep showing a value the write refuses); a decimal text it does not take leaves the
// hexadecimal field as it is, so that nothing is overwritten under the user's typing.
std::optional<std::string> MirrorHexToDecimal(const std::string& hexText, const std::string& decimalText,
                                              const ValueFieldReaders& read);
std::optional<std::string> MirrorDecimalToHex(const std::string& decimalText, const std::string& hexText,
                                              const ValueFieldReaders& read);
