/*
 * Turns typed text into numbers and rejects whatever does not fit the form. The decimal reader
 * takes its value from ReadDecimalPrefix and makes a scan of its own only to classify the text, so
 * a value comes back even when the kind is not Whole. The hexadecimal and fraction readers trim
 * blanks at both ends first and return a number or none.
 */
#include "core/TypedNumbers.h"

#include "core/Helpers.h"

#include <limits>

namespace {

bool IsBlank(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

EditNumber ParseEditNumber(std::string_view text) {
    EditNumber n;
    n.value = ReadDecimalPrefix(text);
    std::size_t i = 0;
    while (i < text.size() && IsBlank(text[i]))
        ++i;
    const bool negative = i < text.size() && text[i] == '-';
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    // No blanks are skipped after the sign, so "+ 5" stops here with no digits.
    const std::size_t digits = i;
    std::int64_t magnitude = 0;
    bool tooLarge = false;
    for (; i < text.size() && IsDigit(text[i]); ++i) {
        magnitude = magnitude * 10 + (text[i] - '0');
        // Pinning the magnitude at 2147483649 keeps it too large whatever digits follow, and a
        // long run of digits cannot overflow the 64 bits.
        if (magnitude > std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1) {
            tooLarge = true;
            magnitude = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 2;
        }
    }
    if (i == digits) {
        n.kind = EditNumberKind::NoDigits;
        return n;
    }
    // The limits differ by sign: "-2147483648" passes, "2147483648" does not.
    if (tooLarge || (!negative && magnitude > std::numeric_limits<std::int32_t>::max())) {
        n.kind = EditNumberKind::OutOfRange;
        return n;
    }
    while (i < text.size() && IsBlank(text[i]))
        ++i;
    n.kind = i == text.size() ? EditNumberKind::Whole : EditNumberKind::TrailingText;
    return n;
}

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
        // Checked at each digit, so value is at most 32 bits wide before the next multiplication;
        // leading zeros may be of any number.
        if (value > maximum)
            return std::nullopt;
    }
    return static_cast<std::uint32_t>(value);
}

std::optional<double> ParseDecimalFraction(std::string_view text) {
    std::size_t first = 0, last = text.size();
    while (first < last && IsBlank(text[first]))
        ++first;
    while (last > first && IsBlank(text[last - 1]))
        --last;
    const std::string_view number = text.substr(first, last - first);
    std::size_t i = 0;
    if (i < number.size() && (number[i] == '+' || number[i] == '-'))
        ++i;
    bool digit = false, point = false;
    for (std::size_t k = i; k < number.size(); ++k) {
        if (IsDigit(number[k]))
            digit = true;
        else if (number[k] == '.' && !point)
            point = true;
        else
            return std::nullopt;
    }
    if (!digit)
        return std::nullopt;
    // Digit by digit: '.' is the point whatever the locale.
    double value = 0, place = 0;
    for (std::size_t k = i; k < number.size(); ++k) {
        if (number[k] == '.') {
            // A place of 0 means the point has not come yet. For "12.5" value reaches 12, place
            // goes from 1 to 0.1, and 5 * 0.1 is added.
            place = 1;
            continue;
        }
        const int d = number[k] - '0';
        if (place == 0) {
            value = value * 10 + d;
        } else {
            place /= 10;
            value += d * place;
        }
    }
    // The digit check above guarantees that number[0] exists.
    return number[0] == '-' ? -value : value;
}
