// Auto scale by channel class.
#include "scope/ScopeScale.h"

#include <gtest/gtest.h>

namespace {

// Rows as a channel table gives them: two speed channels share a class; 0x30 is listed twice.
CScopeClassScale Table() {
    CScopeClassScale s;
    s.SetChannelClass(0x10, "speed");
    s.SetChannelClass(0x11, "speed");
    s.SetChannelClass(0x20, "current");
    s.SetChannelClass(0x30, "speed");
    s.SetChannelClass(0x30, "position"); // the later row wins
    return s;
}

// The range is 1.2 times the largest magnitude seen in the channel's class, or 6 while nothing was
// seen. 0x10 and 0x11 share 250, so 250 * 1.2 = 300.
TEST(ScopeClassScale, ChannelsOfAClassShareTheLargestMagnitudeAndNegativeOnlySignalsScaleByTheirs) {
    struct Sample {
        int number;
        double value;
    };
    struct Case {
        const char* name;
        std::vector<Sample> samples;
        int asked;
        double range;
    };
    // In the case of the later row, 0x30 has left "speed" for "position": its range is 10 * 1.2 =
    // 12 and not the 600 that the 500 of 0x10 would give.
    const Case cases[] = {
        {"nothing seen: +-6", {}, 0x10, 6},
        {"shared by the class", {{0x10, 100}, {0x11, 250}, {0x10, 50}}, 0x10, 300},
        {"negative only: by magnitude", {{0x20, -1000}, {0x20, -900}}, 0x20, 1200},
        {"32-bit extreme", {{0x20, -2147483648.0}}, 0x20, 2147483648.0 * 1.2},
        {"later row's class", {{0x30, 10}, {0x10, 500}}, 0x30, 12},
        {"no row: +-6 whatever it carries", {{0x55, 100000}, {0x55, -7}}, 0x55, 6},
    };
    for (const Case& c : cases) {
        // A new table for each case, as maxima only grow until they are cleared.
        CScopeClassScale s = Table();
        for (const Sample& v : c.samples)
            s.UpdateClassMax(v.number, v.value);
        EXPECT_DOUBLE_EQ(s.RangeOf(c.asked), c.range) << c.name;
    }
}

// Samples of an unlisted channel are dropped and must not create a class on the way.
TEST(ScopeClassScale, ChannelWithoutARowMakesNoClassHoweverManySamples) {
    CScopeClassScale s = Table();
    for (int i = 0; i < 10000; ++i)
        s.UpdateClassMax(0x55, i);
    EXPECT_EQ(s.GetChannelClass(0x55), "");
    EXPECT_FALSE(s.HasClass(0x55));
    EXPECT_EQ(s.GetClassMax(0x55), CScopeClassScale::kEmptyClassMax);
    s.UpdateClassMax(0x10, 40);
    // Clears what was seen, here the 40, and returns the class to its empty value.
    s.ClearMaxima();
    EXPECT_EQ(s.GetClassMax(0x10), CScopeClassScale::kEmptyClassMax);
}

} // namespace
