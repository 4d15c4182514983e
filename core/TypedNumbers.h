#pragma once
// The numbers a user types into a field, read the same way on every page of both programs: a text
// is taken as a number only when it is one and nothing else ("12ab", "1.5" or "0x1F" is no whole
// decimal number), so that nothing but what was typed can reach a drive.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// How the text of an edit reads as a decimal number. Edits hold decimal numbers ("%d"); the value
// is the text's leading integer (blanks, an optional sign, the digits up to the first other
// character), but only a text that is a number and nothing else is taken as the user's entry.
enum class EditNumberKind {
    Whole,        // blanks, an optional sign, decimal digits, blanks
    TrailingText, // a number followed by other characters: "12ab", "0x1F", "1.5", "1 2"
    NoDigits,     // no number at the start: "", "abc", "-", "+ 5"
    OutOfRange,   // digits beyond the 32-bit signed range
};

struct EditNumber {
    int value = 0; // the leading integer; 0 without digits, the nearest 32-bit value beyond the range
    EditNumberKind kind = EditNumberKind::NoDigits;
    bool IsWhole() const { return kind == EditNumberKind::Whole; }
};

EditNumber ParseEditNumber(std::string_view text);

// A hexadecimal field's number: blanks around it, hexadecimal digits of either case and nothing
// else (no sign, no point, no "0x"); none for an empty text, any other character, or a number
// above `maximum`.
std::optional<std::uint32_t> ParseHexField(const std::string& text, std::uint32_t maximum);

// A decimal number that may have a fraction, '.' its point whatever the locale: blanks, an
// optional sign, digits with at most one point among or after them (at least one digit), blanks.
// None for anything else ("12ab", "1,5", "1e3", "", ".").
std::optional<double> ParseDecimalFraction(std::string_view text);
