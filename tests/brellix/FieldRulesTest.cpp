// What brellix's number fields take: the same typed texts in every kind of field.
#include "brellix/FieldRules.h"
#include "BrellixFolder.h"

#include <gtest/gtest.h>

namespace brellix {
namespace {

// One-letter names keep each row of the case tables below on one line. They are ordinary
// constants, so the loops compare against them and the calls to FieldRefusal pass them on.
constexpr FieldOutcome T = FieldOutcome::Taken, N = FieldOutcome::NotANumber, R = FieldOutcome::OutOfRange,
                       P = FieldOutcome::TooManyPlaces;

// Each text runs through six rules, because the same digits mean different things to each: "70000"
// is beyond both 16-bit decimal fields, yet the 32-bit hexadecimal field takes it as 0x70000.
// Hexadecimal fields want bare digits, so "0x1F" is refused everywhere.
TEST(BrellixFieldRules, TypedTextsInEveryKindOfField) {
    // The row's range text sets the limits, so 65535 is refused here although the unsigned 16-bit
    // field takes it.
    const FieldSpec gain = ParameterRowField("0~5000");
    // Three places multiply the typed number by 1000, and the signed 16-bit limits apply to the
    // product: "-32.768" gives -32768, the lowest value that still fits.
    const FieldSpec current = ScaledInt16Field(3); // A typed, mA written
    const struct {
        const char* text;
        FieldValue int16, uint16, row, hex16, hex32, fraction;
    } cases[] = {
        // text      signed 16   unsigned 16  row 0~5000   hex 16        hex 32         A -> mA
        {"12ab", {N, 0}, {N, 0}, {N, 0}, {T, 0x12AB}, {T, 0x12AB}, {N, 0}},
        {"abc", {N, 0}, {N, 0}, {N, 0}, {T, 0xABC}, {T, 0xABC}, {N, 0}},
        {"1.5", {N, 0}, {N, 0}, {N, 0}, {N, 0}, {N, 0}, {T, 1500}},
        {" 7", {T, 7}, {T, 7}, {T, 7}, {T, 7}, {T, 7}, {T, 7000}},
        {"-0", {T, 0}, {T, 0}, {T, 0}, {N, 0}, {N, 0}, {T, 0}},
        {"70000", {R, 70000}, {R, 70000}, {R, 70000}, {R, 0x70000}, {T, 0x70000}, {R, 70000000}},
        {"0x1F", {N, 0}, {N, 0}, {N, 0}, {N, 0}, {N, 0}, {N, 0}},
        {"", {N, 0}, {N, 0}, {N, 0}, {N, 0}, {N, 0}, {N, 0}},
        {"-1", {T, -1}, {R, -1}, {R, -1}, {N, 0}, {N, 0}, {T, -1000}},
        {"65535", {R, 65535}, {T, 65535}, {R, 65535}, {R, 0x65535}, {T, 0x65535}, {R, 65535000}},
        {"99999999999", {R, 0}, {R, 0}, {R, 0}, {N, 0}, {N, 0}, {R, 0}},
        {"0.29", {N, 0}, {N, 0}, {N, 0}, {N, 0}, {N, 0}, {T, 290}},
        {"-32.768", {N, 0}, {N, 0}, {N, 0}, {N, 0}, {N, 0}, {T, -32768}},
        {"1,5", {N, 0}, {N, 0}, {N, 0}, {N, 0}, {N, 0}, {N, 0}},
    };
    for (const auto& c : cases) {
        // The quotes make the empty text and the leading blank of " 7" visible in a failure
        // message.
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        // The pairs stand in the order of the table's columns; the kind number in a failure
        // message is the position here, from 0 for kInt16Field to 5 for the scaled current.
        const std::pair<FieldSpec, FieldValue> fields[] = {{kInt16Field, c.int16}, {kUInt16Field, c.uint16},
                                                           {gain, c.row},          {kHex16Field, c.hex16},
                                                           {kHex32Field, c.hex32}, {current, c.fraction}};
        int kind = 0;
        for (const auto& [rule, expected] : fields) {
            const FieldValue got = ReadField(c.text, rule);
            EXPECT_EQ(got.outcome, expected.outcome) << "field kind " << kind;
            // The value is compared only for a text that is taken. The numbers beside a refusal in
            // the table, such as 70000 next to R, are not checked.
            if (expected.outcome == T) {
                EXPECT_EQ(got.value, expected.value) << "field kind " << kind;
            }
            ++kind;
        }
    }
}

// The acceleration (two places, r/s² to hundredths) and the test current (three, A to mA): the
// digits typed, exactly; a text with more places than the register holds is refused, never cut
// (zeros beyond them change nothing and are taken).
TEST(BrellixFieldRules, FractionsScaleExactlyAndFitOneRegister) {
    const struct {
        const char* text;
        int places;
        // Surplus places are judged before the range: "400.001" with two places is also too large,
        // but must come back as P, while "400" scales to 40000, above 32767, and gives R.
        FieldOutcome outcome;
        std::int64_t value;
    } cases[] = {
        {"0.0015", 3, P, 0}, {"-0.5", 3, T, -500}, {"12.5", 2, T, 1250}, {"32.5", 3, T, 32500},
        {"12.345", 2, P, 0}, {"+15", 3, T, 15000}, {".5", 2, T, 50},     {"5.", 2, T, 500},
        {"1.505", 2, P, 0},  {"1.500", 2, T, 150}, {"1.50 ", 2, T, 150}, {"0.0010", 3, T, 1},
        {"-1.001", 2, P, 0}, {"400.001", 2, P, 0}, {"400", 2, R, 0},     {"1e9", 2, N, 0},
        {".", 2, N, 0},      {"1.2.3", 2, N, 0},   {"- 1", 2, N, 0},
    };
    for (const auto& c : cases) {
        const FieldValue got = ReadField(c.text, ScaledInt16Field(c.places));
        EXPECT_EQ(got.outcome, c.outcome) << c.text;
        if (c.outcome == T) {
            EXPECT_EQ(got.value, c.value) << c.text;
        }
    }
}

// A single number is the upper limit with 0 below it, and an empty text leaves only 0. Limits
// outside what 16 bits can hold, signed or unsigned, are clipped: 99999 becomes 65535 and -70000
// becomes -32768.
TEST(BrellixFieldRules, ARowTakesItsRangeWithinOneRegister) {
    const struct {
        const char* range;
        std::int64_t min, max;
    } cases[] = {
        {"10~20", 10, 20}, {"-1000~5000", -1000, 5000}, {"100", 0, 100},
        {"", 0, 0},        {"0~99999", 0, 65535},       {"-70000~0", -32768, 0},
    };
    for (const auto& c : cases) {
        const FieldSpec rule = ParameterRowField(c.range);
        EXPECT_EQ(rule.min, c.min) << c.range;
        EXPECT_EQ(rule.max, c.max) << c.range;
    }
}

TEST(BrellixFieldRules, EveryRefusalNamesItsField) {
    // The expected messages are English, so the folder is set up for that language before the
    // first one is built.
    testutil::BrellixFolder folder(LANGUAGE_ENGLISH);
    EXPECT_EQ(FieldRefusal("Speed (rpm)", kInt16Field, N),
              "Speed (rpm): the text entered is not a whole decimal number. Nothing was written.");
    EXPECT_EQ(FieldRefusal("Jog speed", ParameterRowField("-1000~5000"), R),
              "Jog speed: the value must lie between -1000 and 5000. Nothing was written.");
    // The limits are shown in the unit the user types, not as register values: -32768 with two
    // places reads -327.68.
    EXPECT_EQ(FieldRefusal("Acceleration (r/s²)", ScaledInt16Field(2), R),
              "Acceleration (r/s²): the value must lie between -327.68 and 327.67. Nothing was written.");
    EXPECT_EQ(FieldRefusal("Test current(A)", ScaledInt16Field(3), N),
              "Test current(A): the text entered is not a decimal number. Nothing was written.");
    EXPECT_EQ(FieldRefusal("Acceleration (r/s²)", ScaledInt16Field(2), P),
              "Acceleration (r/s²): enter at most 2 decimal places. Nothing was written.");
    EXPECT_EQ(FieldRefusalCaption(P), 39128);
    // A hexadecimal field states its limit in the digits the user types, FFFF rather than 65535.
    EXPECT_EQ(FieldRefusal("SI1 input function", kHex16Field, N),
              "SI1 input function: enter a hexadecimal number from 0 to FFFF. Nothing was written.");
}

} // namespace
} // namespace brellix
