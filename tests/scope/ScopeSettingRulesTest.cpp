// The rules of the scope settings: the interval list from the base period and the entry the
// interval register selects, the interval written back, the multi-frame list, the trigger word and
// the offered sources, and the [Sample] keys as the settings file spells them.
#include "scope/ScopeSettingRules.h"

#include "common/TempDir.h"
#include "platform/Paths.h"
#include "platform/Profile.h"
#include "scope/ScopeRegisters.h"

#include <gtest/gtest.h>

namespace {

// The base period is in microseconds. The multipliers are 1 to 9, then 10 to 90 in tens, then 100
// to 900 in hundreds, which makes 27 entries; the last is 900 x 125 us = 112.500 ms.
TEST(ScopeIntervalList, EntriesAreMultiplesOfTheBasePeriodInMilliseconds) {
    const std::vector<std::string> entries = ScopeIntervalEntries(125);
    ASSERT_EQ(entries.size(), 27u);
    const std::vector<std::string> expected = {
        "0.125",  "0.250",  "0.375",  "0.500",  "0.625",  "0.750",  "0.875",  "1.000",   "1.125",
        "1.250",  "2.500",  "3.750",  "5.000",  "6.250",  "7.500",  "8.750",  "10.000",  "11.250",
        "12.500", "25.000", "37.500", "50.000", "62.500", "75.000", "87.500", "100.000", "112.500"};
    EXPECT_EQ(entries, expected);
    // A base of 0 keeps the length of the list, so an entry's index still stands for the same
    // multiplier.
    EXPECT_EQ(ScopeIntervalEntries(0), std::vector<std::string>(27, "0.000"));
}

// Index 12 is multiplier 40: nine entries for 1 to 9, then 10, 20, 30 and 40. An interval with no
// entry selects the first one, so applying it writes 1 in place of 11.
TEST(ScopeIntervalList, TheRegisterSelectsItsEntryAndApplyingWritesItsMultiplier) {
    struct Case {
        const char* what;
        int base, interval;
        int selected;
        // Empty when no multiplier can be worked out, as for a base of 0 or below; the caller then
        // must leave the register alone.
        std::optional<std::uint16_t> written;
    };
    const Case cases[] = {
        {"register 40", 125, 40, 12, 40},
        {"11 x base matches none", 125, 11, 0, 1},
        {"register 1", 125, 1, 0, 1},
        {"register 900", 125, 900, 26, 900},
        {"base 3", 3, 70, 15, 70},
        {"base 0: nothing written", 0, 40, 0, std::nullopt},
        {"base unreadable: nothing written", -1, 40, 12, std::nullopt},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> entries = ScopeIntervalEntries(c.base);
        const int selected = FindScopeIntervalEntry(entries, c.base, c.interval);
        EXPECT_EQ(selected, c.selected) << c.what;
        EXPECT_EQ(ScopeIntervalRegisterValue(entries[selected], c.base), c.written) << c.what;
    }
    // Every entry of every base period writes its own multiplier back (no rounding down).
    for (int base : {1, 3, 7, 62, 125, 333, 1000})
        for (int i = 0; i < 27; ++i)
            EXPECT_EQ(ScopeIntervalRegisterValue(ScopeIntervalEntries(base)[i], base),
                      ScopeIntervalMultiplier(i))
                << base << " " << i;
}

TEST(ScopeSettingRules, MultiFrameListTriggerWordAndSources) {
    const std::vector<std::string> entries = MultiFrameIntervalEntries();
    // 50 to 1000 ms in steps of 50. Entry 5 is 300, as the index is the interval / 50 - 1.
    ASSERT_EQ(entries.size(), 20u);
    EXPECT_EQ(entries.front(), "50");
    EXPECT_EQ(entries.back(), "1000");
    EXPECT_EQ(FindMultiFrameIntervalEntry("300"), 5);
    EXPECT_EQ(FindMultiFrameIntervalEntry("75"), 0); // not a multiple of 50
    // The mode is the high byte and the source the low byte. A source of 0x1FF does not carry into
    // the mode: the result is 0x01FF and not 0x02FF.
    EXPECT_EQ(ScopeTriggerWord(1, 2), 0x0102);
    EXPECT_EQ(ScopeTriggerWord(1, 0x1FF), 0x01FF);
    // Each bit of the mask offers the source of the same number: 0x0005 has bits 0 and 2.
    EXPECT_TRUE(ScopeSourceOffered(0x0005, 0));
    EXPECT_FALSE(ScopeSourceOffered(0x0005, 1));
    EXPECT_TRUE(ScopeSourceOffered(0x0005, 2));
    EXPECT_TRUE(ScopeSourceOffered(0, 10)); // 0 offers all
}

TEST(ScopeSampleSettings, KeysAsTheSettingsFileSpellsThem) {
    testutil::TempDir dir;
    // Moves the settings file into the temporary folder, so the test starts without any keys and
    // leaves the real settings alone.
    platform::OverrideExeDir(dir.Path());
    std::filesystem::create_directories(dir / "Init");
    EXPECT_TRUE(ReadScopeSampleSettings().singleFrame); // missing key
    EXPECT_EQ(ReadScopeSampleSettings().MultiFrameIntervalMs(), 100);

    WriteScopeSampleSettings(false, "250");
    const std::string ini = platform::GetSettingsFilePath();
    // The value is part of the file format exactly as spelled here; writing it differently would
    // no longer match the files already saved.
    EXPECT_EQ(platform::GetProfileString("Sample", "Frame", "", ini), "MultiFrameLowhPercision");
    EXPECT_EQ(platform::GetProfileString("Sample", "MultiFrameSampleInterval", "", ini), "250");
    EXPECT_FALSE(ReadScopeSampleSettings().singleFrame);
    EXPECT_EQ(ReadScopeSampleSettings().MultiFrameIntervalMs(), 250);

    // An interval of 0 reads back as the default of 100, the same as a missing key.
    WriteScopeSampleSettings(true, "0");
    EXPECT_EQ(platform::GetProfileString("Sample", "Frame", "", ini), SCOPE_SINGLE_FRAME);
    EXPECT_TRUE(ReadScopeSampleSettings().singleFrame);
    EXPECT_EQ(ReadScopeSampleSettings().MultiFrameIntervalMs(), 100); // no interval of 0 ms

    // Without saved keys the four selections are 1 to 4. Saved ones come back in their own order,
    // 0 included.
    EXPECT_EQ(ReadScopeChannelSelections(), (std::vector<int>{1, 2, 3, 4}));
    WriteScopeChannelSelections({0, 5, 2, 7});
    EXPECT_EQ(ReadScopeChannelSelections(), (std::vector<int>{0, 5, 2, 7}));
    platform::OverrideExeDir("");
}

} // namespace
