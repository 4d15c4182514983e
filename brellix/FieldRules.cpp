/*
 * Checks typed field texts against a FieldSpec and words the refusal when one fails. ReadField
 * parses by kind, and each parsed number ends in InRange. Fractions are handled as scaled
 * integers, so limits are compared exactly and the value returned is already multiplied by
 * 10^places. FieldRefusal and FieldRefusalCaption turn the outcome into message and caption texts,
 * while ParameterRowField builds a spec from a range text such as "0~100".
 */
#include "brellix/FieldRules.h"

#include "brellix/ParameterValues.h"
#include "core/LanguageManager.h"
#include "core/TextFormat.h"
#include "core/TypedNumbers.h"

#include <algorithm>

namespace brellix {

namespace {

constexpr int TEXT_NOT_A_WHOLE_NUMBER = 97162; // %s: not a whole decimal number
constexpr int TEXT_OUT_OF_LIMITS = 97163;      // %s: between %d and %d
constexpr int TEXT_NOT_A_DECIMAL = 40570;      // %s: not a decimal number
constexpr int TEXT_OUT_OF_LIMITS_TEXT = 40571; // %s: between %s and %s
constexpr int TEXT_NOT_HEX = 40572;            // %s: a hexadecimal number from 0 to %X
constexpr int TEXT_TOO_MANY_PLACES = 40578;    // %s: at most %d decimal places

// Both limits are allowed values. A refused value is still returned, so callers must look at the
// outcome first.
FieldValue InRange(std::int64_t v, const FieldSpec& rule) {
    if (v < rule.min || v > rule.max)
        return {FieldOutcome::OutOfRange, v};
    return {FieldOutcome::Taken, v};
}

// A scaled value as the user types it: -32768 of a field with two places reads "-327.68".
std::string Unscaled(std::int64_t v, int places) {
    std::int64_t scale = 1;
    for (int i = 0; i < places; ++i)
        scale *= 10;
    const std::int64_t magnitude = v < 0 ? -v : v;
    std::string text = std::to_string(magnitude / scale);
    if (places > 0) {
        std::string fraction = std::to_string(magnitude % scale);
        // The fraction is padded on the left: 5 with two places gives "0" and "05", so "0.05" and
        // not "0.5".
        text += "." + std::string(static_cast<std::size_t>(places) - fraction.size(), '0') + fraction;
    }
    // The sign is added last because the whole part can be 0: -5 with two places must read
    // "-0.05".
    return v < 0 ? "-" + text : text;
}

// A text that ParseDecimalFraction takes, times 10^places, truncated toward zero; exact, digit by
// digit (0.29 x 100 is 29, not the 28.999... of a binary fraction). None beyond 15 digits.
std::optional<std::int64_t> ScaledDecimal(std::string_view text, int places) {
    // The text must already have passed ParseDecimalFraction; a blank one would find no first
    // character and leave nothing for front() to read.
    const std::size_t first = text.find_first_not_of(" \t\n\v\f\r");
    const std::size_t last = text.find_last_not_of(" \t\n\v\f\r");
    std::string_view n = text.substr(first, last - first + 1);
    const bool negative = n.front() == '-';
    if (n.front() == '-' || n.front() == '+')
        n.remove_prefix(1);
    const std::size_t point = n.find('.');
    const std::string_view whole = n.substr(0, point);
    std::string_view fraction = point == std::string_view::npos ? std::string_view() : n.substr(point + 1);
    std::int64_t v = 0;
    int digits = 0;
    // Leading zeros are not counted, so "000123" uses three digits. The sixteenth significant
    // digit stops the conversion, well before 64 bits could overflow.
    auto add = [&](char c) {
        v = v * 10 + (c - '0');
        return v == 0 || ++digits <= 15;
    };
    for (const char c : whole)
        if (!add(c))
            return std::nullopt;
    // Missing places are filled with zeros: "1.5" with three places adds 5, 0, 0 to the 1 and
    // gives 1500. These zeros count toward the 15 digits as well.
    for (int i = 0; i < places; ++i)
        if (!add(i < static_cast<int>(fraction.size()) ? fraction[static_cast<std::size_t>(i)] : '0'))
            return std::nullopt;
    return negative ? -v : v;
}

// Whether a number text that ParseDecimalFraction takes has a digit other than 0 beyond `places`
// after its point.
bool HasPlacesBeyond(std::string_view text, int places) {
    const std::size_t point = text.find('.');
    if (point == std::string_view::npos)
        return false;
    const std::size_t last = text.find_last_not_of(" \t\n\v\f\r");
    // Trailing blanks are cut off first. With two places "1.500 " gives "500", whose third digit
    // is 0, so it passes; "1.505" does not.
    const std::string_view fraction = text.substr(point + 1, last - point);
    return fraction.size() > static_cast<std::size_t>(places) &&
           fraction.find_first_not_of('0', static_cast<std::size_t>(places)) != std::string_view::npos;
}

} // namespace

FieldValue ReadField(std::string_view text, const FieldSpec& rule) {
    switch (rule.kind) {
    case FieldKind::Decimal: {
        const EditNumber n = ParseEditNumber(text);
        // Tested before IsWhole, so that a number beyond the parser's reach gets the message with
        // the limits.
        if (n.kind == EditNumberKind::OutOfRange)
            return {FieldOutcome::OutOfRange, n.value};
        if (!n.IsWhole())
            return {FieldOutcome::NotANumber, 0};
        return InRange(n.value, rule);
    }
    case FieldKind::Fraction: {
        // This test must stay first, since both helpers below rely on a text that parses.
        if (!ParseDecimalFraction(text))
            return {FieldOutcome::NotANumber, 0};
        if (HasPlacesBeyond(text, rule.places))
            return {FieldOutcome::TooManyPlaces, 0}; // what was typed, or nothing
        const std::optional<std::int64_t> v = ScaledDecimal(text, rule.places);
        // More than 15 digits is reported as out of range; the 0 is only a filler, not the typed
        // value.
        if (!v)
            return {FieldOutcome::OutOfRange, 0};
        return InRange(*v, rule);
    }
    case FieldKind::Hex: {
        const std::string t(text);
        // The parser is given the full 32 bits, so the field's own limits are applied by InRange.
        if (const std::optional<std::uint32_t> v = ParseHexField(t, 0xFFFFFFFFu))
            return InRange(*v, rule);
        return {FieldOutcome::NotANumber, 0}; // the message gives the range either way
    }
    }
    return {};
}

// Expects an outcome other than Taken, since it has no empty answer for an accepted value. For Hex
// the outcome makes no difference.
std::string FieldRefusal(const std::string& field, const FieldSpec& rule, FieldOutcome outcome) {
    switch (rule.kind) {
    case FieldKind::Decimal:
        if (outcome == FieldOutcome::NotANumber)
            return Format(GetLangText(TEXT_NOT_A_WHOLE_NUMBER), field);
        return Format(GetLangText(TEXT_OUT_OF_LIMITS), field, rule.min, rule.max);
    case FieldKind::Fraction:
        if (outcome == FieldOutcome::NotANumber)
            return Format(GetLangText(TEXT_NOT_A_DECIMAL), field);
        if (outcome == FieldOutcome::TooManyPlaces)
            return Format(GetLangText(TEXT_TOO_MANY_PLACES), field, rule.places);
        return Format(GetLangText(TEXT_OUT_OF_LIMITS_TEXT), field, Unscaled(rule.min, rule.places),
                      Unscaled(rule.max, rule.places));
    case FieldKind::Hex:
        return Format(GetLangText(TEXT_NOT_HEX), field, rule.max);
    }
    return {};
}

int FieldRefusalCaption(FieldOutcome outcome) {
    return outcome == FieldOutcome::OutOfRange ? 39130 : 39128;
}

FieldSpec ParameterRowField(std::string_view range) {
    const std::size_t tilde = range.find('~');
    // "10~500" is split into 10 and 500; a lone "500" is taken as the maximum, with 0 as the
    // minimum.
    std::int64_t lo = tilde == std::string_view::npos ? 0 : CellNumber(range.substr(0, tilde));
    std::int64_t hi = CellNumber(tilde == std::string_view::npos ? range : range.substr(tilde + 1));
    // The limits are narrowed to those of a 16-bit word, whatever the range text claims.
    lo = std::max(lo, kWord16Field.min);
    hi = std::min(hi, kWord16Field.max);
    return DecimalField(lo, hi);
}

bool RangeIsUnsigned(std::string_view range) {
    const FieldSpec field = ParameterRowField(range);
    // A negative minimum makes the range signed however large its maximum; "0~100" is not unsigned
    // either, as its maximum fits a signed word.
    return field.min >= 0 && field.max > kInt16Field.max;
}

} // namespace brellix
