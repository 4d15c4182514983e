#include "pr/PrParameter.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct PairCase {
    unsigned reg;
    int value;
    std::uint16_t high, low;
};

// Set32 through either register of a pair writes the same two words, and Get32 through either
// register reads the value back, whatever its sign or size.
TEST(PrParameter, Set32AndGet32WorkOnThePairOfEitherRegister) {
    const PairCase cases[] = {
        {0xA002, -2, 0xFFFF, 0xFFFE},        {0xA003, -2, 0xFFFF, 0xFFFE},
        {0xA105, 70000, 0x0001, 0x1170},     {0xA104, 70000, 0x0001, 0x1170},
        {0xA001, INT32_MIN, 0x8000, 0x0000}, {0xA1FF, INT32_MAX, 0x7FFF, 0xFFFF},
        {0xA1FE, -1, 0xFFFF, 0xFFFF},
    };
    for (const PairCase& c : cases) {
        CPrParameter image;
        image.Init();
        image.Set32(c.reg, c.value);
        const unsigned even = c.reg & ~1u;
        EXPECT_EQ(image.Value(even), c.high) << std::hex << c.reg;
        EXPECT_EQ(image.Value(even + 1), c.low) << std::hex << c.reg;
        EXPECT_EQ(image.Get32(even), c.value);
        EXPECT_EQ(image.Get32(even + 1), c.value);
        // The neighbours of the pair are untouched.
        EXPECT_EQ(image.Value(even - 1), 0);
        EXPECT_EQ(image.Value(even + 2), 0);
    }
}

TEST(PrParameter, RegistersOutsideTheAreaReadZeroAndAreNotKept) {
    CPrParameter image;
    image.Init();
    EXPECT_FALSE(image.SetValue(0x9FFF, 7));
    EXPECT_FALSE(image.SetValue(0xA200, 7));
    EXPECT_FALSE(image.SetValue(0, 7));
    EXPECT_EQ(image.Value(0x9FFF), 0);
    EXPECT_EQ(image.Value(0xA200), 0);
    // A pair that straddles the area's end keeps the half inside.
    image.Set32(0xA200, 0x12345678);
    EXPECT_EQ(image.Get32(0xA201), 0);
    CPrParameter untouched;
    EXPECT_EQ(image, untouched);
}

TEST(PrParameter, BlocksLoadAndReturnBigEndianWordsPerPlane) {
    CPrParameter image;
    image.Init();
    const unsigned char words[] = {0x12, 0x34, 0xAB, 0xCD};
    image.LoadBlock(PR_PLANE_VALUE, words, 0xA000, 2);
    EXPECT_EQ(image.Value(0xA000), 0x1234);
    EXPECT_EQ(image.Value(0xA001), 0xABCD);
    unsigned char back[4] = {};
    EXPECT_EQ(image.GetBlock(back, 0xA000, 2), 2);
    EXPECT_EQ(std::vector<unsigned char>(back, back + 4), std::vector<unsigned char>(words, words + 4));

    // The planes are keyed by the value register and stay apart from the values and each other.
    const unsigned char max[] = {0x00, 0x00, 0x00, 0x10};
    const unsigned char attr[] = {0x00, 0x00, 0x00, 0x41};
    image.LoadBlock(PR_PLANE_MAX, max, 0xA002, 2);
    image.LoadBlock(PR_PLANE_ATTRIBUTE, attr, 0xA002, 2);
    EXPECT_EQ(image.GetMax32(0xA003), 16);
    EXPECT_EQ(image.GetMin32(0xA003), 0);
    EXPECT_EQ(image.GetDefault32(0xA003), 0);
    EXPECT_EQ(image.Get32(0xA003), 0);
    EXPECT_TRUE(image.IsVisible(0xA003));
    EXPECT_TRUE(image.IsVisible(0xA002)); // the pair's odd register carries the bits
    EXPECT_TRUE(image.IsHex(0xA003));
    EXPECT_FALSE(image.IsVisible(0xA005));

    // A block reaching beyond the area keeps the words inside and reads 0 beyond it.
    const unsigned char tail[] = {0x00, 0x05, 0x00, 0x06};
    image.LoadBlock(PR_PLANE_VALUE, tail, 0xA1FF, 2);
    EXPECT_EQ(image.Value(0xA1FF), 5);
    unsigned char out[4] = {0xEE, 0xEE, 0xEE, 0xEE};
    image.GetBlock(out, 0xA1FF, 2);
    EXPECT_EQ(out[1], 5);
    EXPECT_EQ(out[2], 0);
    EXPECT_EQ(out[3], 0);
}

TEST(PrParameter, InitKeepsWordsAndClearEmptiesEveryPlane) {
    CPrParameter image;
    EXPECT_EQ(image.Init(), 512);
    for (unsigned r = REG_PR_AREA; r <= REG_PR_AREA_LAST; ++r)
        for (int p = 0; p < PR_PLANES; ++p)
            ASSERT_EQ(image.Word(static_cast<PrPlane>(p), r), 0);
    EXPECT_FALSE(image.IsVisible(0xA003));
    EXPECT_FALSE(image.IsHex(0xA003));
    EXPECT_FALSE(image.HasLimits());

    image.Set32(0xA003, 9);
    image.SetWord(PR_PLANE_DEFAULT, 0xA1F0, 3);
    image.Init();
    EXPECT_EQ(image.Get32(0xA003), 9);
    image.SetHasLimits(PR_BLOCKS - 1, true);
    image.Clear();
    EXPECT_EQ(image, CPrParameter());
    EXPECT_FALSE(image.HasLimits(PR_BLOCKS - 1));
}

TEST(PrParameter, AValueIsJudgedByItsLimitsOnlyOnceItsBlocksPlanesCame) {
    CPrParameter image;
    const unsigned speed = PrPathRegister(0, PR_PATH_SPEED); // block 5
    image.SetWord(PR_PLANE_MAX, speed, 6000);
    image.SetWord(PR_PLANE_MIN, speed - 1, 0xFFFF);
    image.SetWord(PR_PLANE_MIN, speed, static_cast<std::uint16_t>(-6000));
    EXPECT_FALSE(image.BeyondLimits(speed, 7000)); // the planes of block 5 are not known yet
    image.SetHasLimits(PrBlockOf(speed), true);
    EXPECT_FALSE(image.HasLimits());
    for (auto [value, beyond] : {std::pair{6000, false}, {-6000, false}, {6001, true}, {-6001, true}}) {
        EXPECT_EQ(image.BeyondLimits(speed, value), beyond) << value;
        EXPECT_EQ(image.BeyondLimits(speed - 1, value), beyond) << value; // either register of the pair
    }
}

TEST(PrParameter, BlocksCoverTheAreaInElevenTransactions) {
    int total = 0;
    for (int k = 0; k < PR_BLOCKS; ++k) {
        EXPECT_EQ(PrBlockFirst(k), REG_PR_AREA + total);
        total += PrBlockRegisters(k);
    }
    EXPECT_EQ(PrBlockFirst(10), 0xA1F4);
    EXPECT_EQ(PrBlockRegisters(10), 12);
    EXPECT_EQ(total, PR_AREA_REGISTERS);
}

} // namespace
