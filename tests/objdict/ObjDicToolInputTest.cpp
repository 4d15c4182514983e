// What the object and register tools take from their edits: hexadecimal fields of hexadecimal
// digits only within their range, object keys, decimal values, memory lengths, how values show,
// and the two value fields of the write area kept in agreement without overwriting the user.
#include "objdict/ObjDicToolInput.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

TEST(ObjDicToolInput, HexFieldsTakeHexadecimalDigitsWithinTheirRangeOnly) {
    struct Case {
        const char* text;
        std::uint32_t maximum;
        std::optional<std::uint32_t> value;
    };
    const Case cases[] = {
        {"6060", 0xFFFF, 0x6060},
        {" 6041 ", 0xFFFF, 0x6041},
        {"ffff", 0xFFFF, 0xFFFF},
        {"0000FFFF", 0xFFFF, 0xFFFF},
        {"10000", 0xFFFF, std::nullopt},
        {"FF", 0xFF, 0xFF},
        {"100", 0xFF, std::nullopt},
        {"8000", 0xFF, std::nullopt},
        {"", 0xFFFF, std::nullopt},
        {"  ", 0xFFFF, std::nullopt},
        {"-1", 0xFFFF, std::nullopt},
        {"+5", 0xFFFF, std::nullopt},
        {"0x10", 0xFFFF, std::nullopt},
        {"1.5", 0xFFFF, std::nullopt},
        {"60 60", 0xFFFF, std::nullopt},
        {"12G4", 0xFFFF, std::nullopt},
        {"FFFFFFFF", 0xFFFFFFFF, 0xFFFFFFFF},
        {"100000000", 0xFFFFFFFF, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseHexField(c.text, c.maximum), c.value) << '"' << c.text << '"';
}

TEST(ObjDicToolInput, ObjectKeysHoldIndexAboveSubindexAndNameTheFieldRefused) {
    struct Case {
        const char *index, *sub;
        std::optional<std::int32_t> key;
        int refusal;
    };
    const Case cases[] = {
        {"6060", "00", 0x60600000, 0},
        {"6041", "0", 0x60410000, 0},
        {"607D", "2", 0x607D0002, 0},
        {"FFFF", "FF", static_cast<std::int32_t>(0xFFFF00FF), 0},
        // A subindex is one byte: 8000 would have spilled into the index half.
        {"6060", "8000", std::nullopt, TEXT_TOOL_BAD_SUBINDEX},
        {"6060", "", std::nullopt, TEXT_TOOL_BAD_SUBINDEX},
        {"6060", "-1", std::nullopt, TEXT_TOOL_BAD_SUBINDEX},
        {"10000", "00", std::nullopt, TEXT_TOOL_BAD_INDEX},
        {"", "00", std::nullopt, TEXT_TOOL_BAD_INDEX},
        {"60.6", "zz", std::nullopt, TEXT_TOOL_BAD_INDEX}, // the index is named first
    };
    for (const Case& c : cases) {
        const KeyInput k = ParseObjectKey(c.index, c.sub);
        EXPECT_EQ(k.key, c.key) << c.index << '/' << c.sub;
        EXPECT_EQ(k.refusal, c.refusal) << c.index << '/' << c.sub;
    }
}

TEST(ObjDicToolInput, ValuesAreWholeDecimalNumbersAndLengthsOneToFour) {
    struct Case {
        const char* text;
        std::optional<std::int32_t> value;
    };
    const Case values[] = {{"255", 255},
                           {"-1", -1},
                           {" 12 ", 12},
                           {"2147483647", 2147483647},
                           {"-2147483648", INT32_MIN},
                           {"2147483648", std::nullopt},
                           {"12ab", std::nullopt},
                           {"0x1F", std::nullopt},
                           {"FF", std::nullopt},
                           {"", std::nullopt},
                           {"-", std::nullopt}};
    for (const Case& c : values)
        EXPECT_EQ(ParseDecimalValue(c.text), c.value) << '"' << c.text << '"';
    const Case lengths[] = {
        {"0", std::nullopt},  {"1", 1},          {"4", 4}, {"5", std::nullopt}, {"-1", std::nullopt},
        {"2x", std::nullopt}, {"", std::nullopt}};
    for (const Case& c : lengths)
        EXPECT_EQ(ParseRamLength(c.text), c.value) << '"' << c.text << '"';
}

TEST(ObjDicToolInput, ValuesShowAsTheirThirtyTwoBitsAndSignedNumber) {
    // A 16-bit register holding 0x8001 is shown widened with its sign.
    const std::int32_t peek = static_cast<std::int16_t>(0x8001);
    EXPECT_EQ(HexValueText(peek), "FFFF8001");
    EXPECT_EQ(DecimalValueText(peek), "-32767");
    EXPECT_EQ(HexValueText(-1), "FFFFFFFF");
    EXPECT_EQ(HexValueText(0x60600000), "60600000");
    EXPECT_EQ(HexValueText(INT32_MIN), "80000000");
    EXPECT_EQ(DecimalValueText(INT32_MIN), "-2147483648");
}

TEST(ObjDicToolInput, ValueFieldsFollowEachOtherWithoutOverwritingTheUser) {
    struct Case {
        const char *changed, *other;
        std::optional<std::string> newOther;
    };
    const Case hexToDecimal[] = {
        {"FF", "0", "255"},
        {"FF", "255", std::nullopt}, // already agrees: left as the user sees it
        {"FFFFFFFF", "-1", std::nullopt},
        {"FFFFFFFF", "4", "-1"},
        {"80000000", "", "-2147483648"},
        {"G", "255", ""}, // no number: the decimal field empties, a write refuses
        {"G", "", std::nullopt},
        {"", "5", ""},
        {"100000000", "0", ""}, // beyond 32 bits
    };
    for (const Case& c : hexToDecimal)
        EXPECT_EQ(MirrorHexToDecimal(c.changed, c.other), c.newOther) << c.changed << " / " << c.other;
    const Case decimalToHex[] = {
        {"-1", "0", "FFFFFFFF"},
        {"-1", "FFFFFFFF", std::nullopt},
        {"16", "10", std::nullopt},
        {"16", "0010", std::nullopt},
        {"255", "G", "FF"},
        {"-", "FF", std::nullopt}, // the user is still typing
        {"", "FF", std::nullopt},
        {"abc", "FF", std::nullopt},
        {"2147483648", "FF", std::nullopt},
    };
    for (const Case& c : decimalToHex)
        EXPECT_EQ(MirrorDecimalToHex(c.changed, c.other), c.newOther) << c.changed << " / " << c.other;
}

} // namespace
