// What the diagnostic pages show of drive values, without the pages: alarm keys, snapshot values,
// the layout of the monitor block and the rows that show it, pin states.
#include "monitor/MonitorText.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// The key keeps the low twelve bits as three uppercase, zero-padded hex digits, so 0x12345 becomes
// Err345 and different codes can share a key: 0 and 0x1000 both give Err000. In -1 every bit is
// set, hence ErrFFF.
TEST(AlarmKey, LastThreeHexDigitsOfTheCode) {
    const std::pair<int, const char*> cases[] = {{0x1A, "Err01A"},  {0x0123, "Err123"},    {0x1000, "Err000"},
                                                 {0, "Err000"},     {0x12345, "Err345"},   {-1, "ErrFFF"},
                                                 {0xabc, "ErrABC"}, {0x7FFFFFFF, "ErrFFF"}};
    for (const auto& [code, key] : cases)
        EXPECT_EQ(AlarmKey(code), key) << std::hex << code;
}

TEST(AlarmSnapshot, NineteenBigEndianValuesOnlyFromAWholeAnswer) {
    // Larger than the 76 bytes of a whole answer, so the oversized counts tried below still lie
    // within the array.
    unsigned char bytes[80] = {};
    bytes[3] = 7;                                                       // value 0 = 7
    bytes[4] = 0xFF, bytes[5] = 0xFF, bytes[6] = 0xFF, bytes[7] = 0xFE; // value 1 = -2
    // Value 18 starts at byte 18 * 4 = 72 and ends the answer at 76.
    bytes[72] = 0x12, bytes[73] = 0x34, bytes[74] = 0x56, bytes[75] = 0x78;
    const auto values = UnpackAlarmSnapshot(bytes, 76);
    ASSERT_TRUE(values);
    EXPECT_EQ((*values)[0], 7);
    EXPECT_EQ((*values)[1], -2);
    EXPECT_EQ((*values)[18], 0x12345678);
    for (int received : {0, 2, 74, 75, 77, 80, -1})
        EXPECT_FALSE(UnpackAlarmSnapshot(bytes, received)) << received;

    // Values up to index 15 are signed decimal; from 16 on they are hex, where -1 shows its 32-bit
    // pattern.
    EXPECT_EQ(SnapshotValueText(15, -2), "-2");
    EXPECT_EQ(SnapshotValueText(16, 0x1F), "0x1F");
    EXPECT_EQ(SnapshotValueText(18, -1), "0xFFFFFFFF");
    EXPECT_EQ(GetCurrentUnitText(0x6000), "(0.001A)");
    EXPECT_EQ(GetCurrentUnitText(0x4000), "(0.001A)");
    EXPECT_EQ(GetCurrentUnitText(0x1000), "(0.1%)");
    EXPECT_EQ(GetCurrentUnitText(static_cast<std::int16_t>(0x8000)), "(0.1%)");
}

TEST(MonitorBlock, ThreePartsCoverTheHundredAndTwentyEightValues) {
    const auto parts = MonitorBlockParts();
    EXPECT_EQ(parts[0].first, 0x7100);
    EXPECT_EQ(parts[0].registers, 100);
    // A value takes two 16-bit registers, so 100 registers carry 50 values and the next part
    // starts at 0x7100 + 100 = 0x7164.
    EXPECT_EQ(parts[1].first, 0x7164);
    EXPECT_EQ(parts[1].registers, 100);
    EXPECT_EQ(parts[2].first, 0x71C8);
    EXPECT_EQ(parts[2].registers, 56);
    EXPECT_EQ(parts[2].firstValue + parts[2].registers / 2, 128);
}

TEST(MonitorBlock, APartNotAnsweredWholeLeavesItsValuesUnknown) {
    const auto parts = MonitorBlockParts();
    unsigned char bytes[256] = {};
    bytes[3] = 5;   // first value of the part: 5
    // The 50th value occupies bytes 196 to 199, low byte last.
    bytes[199] = 9; // last value of a 100-register part: 9
    MonitorValues values;
    // Part 1 begins at value 50, so bytes 0 to 3 land in values[50]; its neighbours 49 and 100
    // belong to the other parts and must stay unset.
    ASSERT_TRUE(UnpackMonitorPart(parts[1], bytes, 200, values));
    EXPECT_EQ(values[50], 5);
    EXPECT_EQ(values[99], 9);
    EXPECT_FALSE(values[49]);
    EXPECT_FALSE(values[100]);
    // A short answer forgets what an earlier refresh left in the part.
    EXPECT_FALSE(UnpackMonitorPart(parts[1], bytes, 198, values));
    // All fifty go, although 198 bytes would still hold 49 complete values.
    for (int k = 50; k < 100; ++k)
        EXPECT_FALSE(values[static_cast<std::size_t>(k)]) << k;
    EXPECT_FALSE(UnpackMonitorPart(parts[2], bytes, 0, values));
}

TEST(StateRows, RowsShowValuesZeroToSeventeenThenNinetyToHundredThirteen) {
    std::set<int> shown;
    for (int row = 0; row < STATE_ROWS; ++row) {
        const StateRow& r = StateRows()[static_cast<std::size_t>(row)];
        // The jump of 72 skips values 18 to 89: row 18 shows 90, row 41 shows 113.
        EXPECT_EQ(r.value, row < 18 ? row : row + 72) << row;
        shown.insert(r.value);
    }
    EXPECT_EQ(shown.size(), static_cast<std::size_t>(STATE_ROWS));
    // Rows 12 and 15 have no prefix; the rows without a text have no blank after their prefix.
    EXPECT_STREQ(StateRows()[12].prefix, "");
    EXPECT_STREQ(StateRows()[15].prefix, "");
    for (int row : {26, 29, 30, 31, 36, 37, 40, 41}) {
        EXPECT_EQ(StateRows()[static_cast<std::size_t>(row)].textId, 0) << row;
        // back() needs a non-empty string, so a row listed here must have a prefix.
        EXPECT_EQ(std::string(StateRows()[static_cast<std::size_t>(row)].prefix).back() != ' ', true) << row;
    }
    EXPECT_STREQ(StateRows()[11].prefix, "D30 ");
    EXPECT_STREQ(StateRows()[37].prefix, "D30");
}

TEST(PinStates, OnOffByBitOrNothingWhenUnknown) {
    EXPECT_EQ(PinOnOffText(0b101, 0), "ON");
    EXPECT_EQ(PinOnOffText(0b101, 1), "OFF");
    EXPECT_EQ(PinOnOffText(0b101, 2), "ON");
    // Bit 31 is the sign bit, which must count like the others.
    EXPECT_EQ(PinOnOffText(-1, 31), "ON");
    // An unknown state stays blank, since OFF would claim a reading.
    EXPECT_EQ(PinOnOffText(std::nullopt, 0), "");
}

} // namespace
