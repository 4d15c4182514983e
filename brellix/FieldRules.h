#pragma once
// What brellix's number fields take, without their widgets. Every field reads its text with the
// shared readers (core/TypedNumbers.h): a whole decimal number, a decimal number with a fraction
// scaled to the register's unit, or a hexadecimal number; a text that is none of these, or a value
// outside the field's range, is refused with a message that names the field, and nothing is sent.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace brellix {

enum class FieldKind {
    Decimal,  // a whole decimal number: "12", " -7 "
    Fraction, // a decimal number with a fraction, times the field's scale, truncated toward zero
    Hex,      // hexadecimal digits only, no sign, point or "0x"
};

struct FieldSpec {
    FieldKind kind = FieldKind::Decimal;
    std::int64_t min = 0, max = 0; // the range of the value (Fraction: of the scaled value)
    int places = 0; // Fraction: the register counts 10^places per typed unit ("1.5" A is 1500 mA)
};

// The fields of one 16-bit register: signed, unsigned, or either (the same 16 bits typed as a
// signed or an unsigned number); hexadecimal ones of 16 and 32 bits.
constexpr FieldSpec kInt16Field{FieldKind::Decimal, -32768, 32767};
constexpr FieldSpec kUInt16Field{FieldKind::Decimal, 0, 65535};
constexpr FieldSpec kWord16Field{FieldKind::Decimal, -32768, 65535};
constexpr FieldSpec kHex16Field{FieldKind::Hex, 0, 0xFFFF};
constexpr FieldSpec kHex32Field{FieldKind::Hex, 0, 0xFFFFFFFF};
// A decimal number with up to `places` digits after the point, times 10^places in a signed 16-bit
// register ("12.5" r/s² is 1250 with two places). A text with a further digit other than 0 holds
// more than the register does and is refused ("1.505" with two places), never cut to fit.
constexpr FieldSpec ScaledInt16Field(int places) {
    return {FieldKind::Fraction, -32768, 32767, places};
}
// A whole decimal number from `min` to `max`.
constexpr FieldSpec DecimalField(std::int64_t min, std::int64_t max) {
    return {FieldKind::Decimal, min, max};
}

enum class FieldOutcome { Taken, NotANumber, OutOfRange, TooManyPlaces };

struct FieldValue {
    FieldOutcome outcome = FieldOutcome::NotANumber;
    std::int64_t value = 0; // when taken: the number (Fraction: scaled); Hex: the unsigned value
    bool Taken() const { return outcome == FieldOutcome::Taken; }
};

FieldValue ReadField(std::string_view text, const FieldSpec& rule);

// The message that refuses a text of the field named `field` (outcome not Taken): not a number
// of the field's kind, the range the value must lie in, or the decimal places the field holds.
std::string FieldRefusal(const std::string& field, const FieldSpec& rule, FieldOutcome outcome);

// The caption of that message: "Out of range" or "Invalid input".
int FieldRefusalCaption(FieldOutcome outcome);

// A number field of a page: its control, what it takes, and the name its refusal gives it.
struct NamedField {
    int id = 0;
    FieldSpec rule;
    std::string name;
};

// A row of the parameter list: its range text ("lowest~highest"; without '~' "0~highest", empty
// "0~0") within what one 16-bit register holds.
FieldSpec ParameterRowField(std::string_view range);

// Whether a row of that range holds an unsigned number: no value below 0 and some above 32767, so
// that a register with bit 15 set is a number within the range, never a negative one.
bool RangeIsUnsigned(std::string_view range);

} // namespace brellix
