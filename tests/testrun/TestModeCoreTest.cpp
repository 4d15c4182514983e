// Position texts, the jog parameters of each series and the servo button's refusal states.
#include "testrun/TestModeCore.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>

namespace {

// Checks the pure helpers behind the test-run pages with fixed tables, so no drive or link is
// needed. Positions are integers in ten-thousandths: parsing yields no value for text it refuses,
// and formatting must parse back to the same integer. The remaining tests pin which register
// addresses a drive type selects and which status bits block the servo button.
TEST(PositionText, ConvertsExactlyTruncatingTowardZero) {
    const struct {
        const char* text;
        std::optional<int> value;
    } cases[] = {
        {"1.23456", 12345},
        {"0.0003", 3},
        {"-2.5", -25000},
        {"abc", std::nullopt},
        {"", std::nullopt},
        {" 7 ", 70000},
        {"-0.00009", 0},
        {"+.5", 5000},
        {"5.", 50000},
        {"1.2.3", std::nullopt},
        {"1e3", std::nullopt},
        {"-", std::nullopt},
        {".", std::nullopt},
        {"0.1", 1000},
        {"214748.3647", INT_MAX},
        {"-214748.3648", INT_MIN},
        {"214748.3648", std::nullopt},
        {"99999999999", std::nullopt},
        {"1,5", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParsePosition(c.text), c.value) << c.text;
}

TEST(PositionText, ShowsFourDecimalsOfTheRegisterValue) {
    const struct {
        int value;
        const char* text;
    } cases[] = {{12345, "1.2345"},         {-1, "-0.0001"},          {0, "0.0000"},    {-25000, "-2.5000"},
                 {INT_MIN, "-214748.3648"}, {INT_MAX, "214748.3647"}, {10000, "1.0000"}};
    for (const auto& c : cases) {
        EXPECT_EQ(PositionText(c.value), c.text) << c.value;
        // The round trip includes INT_MIN, whose magnitude does not fit an int, so plain negation
        // while formatting would overflow.
        EXPECT_EQ(ParsePosition(PositionText(c.value)), c.value) << c.value;
    }
}

TEST(JogParameters, SeriesXkAndYbKeepTheirOwnAndHaveNoInertiaRatio) {
    for (std::int16_t type : {DRIVE_TYPE_XK, DRIVE_TYPE_YB}) {
        const JogParameters p = JogParametersFor(type);
        // Addresses are 128 * group + 2 * number + 1, the low word of the pair: Pr3.48 gives 384 +
        // 96 + 1 = 481.
        EXPECT_EQ(p.speed, 481);
        EXPECT_EQ(p.acceleration, 487);
        // 0 stands for no such parameter.
        EXPECT_EQ(p.inertiaRatio, 0);
        EXPECT_EQ(p.wait, 483);
        EXPECT_EQ(p.runs, 485);
        EXPECT_EQ(p.speedText, 60600);
        EXPECT_EQ(p.accelerationText, 60603);
        EXPECT_TRUE(HasOwnJogParameters(type));
    }
    for (std::int16_t type : {DRIVE_TYPE_PQV, DRIVE_TYPE_NRT, DRIVE_TYPE_NRG}) {
        const JogParameters p = JogParametersFor(type);
        // By the same rule Pr6.04 gives 768 + 8 + 1 = 777.
        EXPECT_EQ(p.speed, 777);
        EXPECT_EQ(p.acceleration, 819);
        EXPECT_EQ(p.inertiaRatio, 9);
        EXPECT_EQ(p.wait, 811);
        EXPECT_EQ(p.runs, 813);
        EXPECT_EQ(p.waitText, 60621);
        EXPECT_FALSE(HasOwnJogParameters(type));
    }
}

TEST(ServoRefusal, FirstRefusalBitNamesTheMessage) {
    EXPECT_EQ(ServoRefusalText(0x0000), 0);
    EXPECT_EQ(ServoRefusalText(0x0200), 0);
    EXPECT_EQ(ServoRefusalText(0x0100), 39118);
    // With 0x0100 and 0x0800 both set, the lower bit decides the message.
    EXPECT_EQ(ServoRefusalText(0x0900), 39118);
    EXPECT_EQ(ServoRefusalText(0x0800), 39119);
    EXPECT_EQ(ServoRefusalText(0x1800), 39119);
    EXPECT_EQ(ServoRefusalText(0x1000), 39120);
    // A status word that could not be read counts as test mode off.
    EXPECT_FALSE(IsTestModeOn(std::nullopt));
    EXPECT_TRUE(IsTestModeOn(std::uint16_t{0x0201}));
}

} // namespace
