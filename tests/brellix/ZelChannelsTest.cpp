// The test page's rules without widgets: channel codes and names, the plot's range growth and
// group ranges, the number rules of the mode pages' fields, live positions, the points a buffer
// recording reads and how long its wait may last.
#include "brellix/ZelChannels.h"
#include "BrellixFolder.h"
#include "brellix/ZelSampling.h"

#include <gtest/gtest.h>

namespace {

using namespace brellix;

TEST(ZelChannels, CodesNameTheirTextsAndBack) {
    testutil::BrellixFolder folder(LANGUAGE_ENGLISH);
    struct Case {
        std::uint16_t code;
        // 40000 is the id for a code that names no single channel: 0, a mix of bits such as
        // 0x0003, or an unlisted bit such as 0x1000.
        int text;
    } cases[] = {{0x0001, 40001}, {0x0002, 40002}, {0x0200, 40010}, {0x0400, 40012},
                 {0x0800, 40013}, {0, 40000},      {0x0003, 40000}, {0x1000, 40000}};
    for (const Case& c : cases) {
        EXPECT_EQ(ChannelCodeTextId(c.code), c.text) << c.code;
        if (c.text != 40000) {
            EXPECT_EQ(ChannelTextToCode(GetLangText(c.text)), c.code);
            EXPECT_EQ(ChannelCodeToText(c.code), GetLangText(c.text));
        } else {
            // Such a code gives an empty string, not the text stored under 40000.
            EXPECT_EQ(ChannelCodeToText(c.code), "");
        }
    }
    EXPECT_EQ(GetLangText(40011), "");
    EXPECT_EQ(ChannelTextToCode(GetLangText(40000)), 0);
    EXPECT_EQ(ChannelTextToCode(""), 0); // the empty 40011
    // Whole text, exact, case-sensitive.
    std::string lower = GetLangText(40002);
    // This relies on the English text starting with a capital; otherwise the lookup would still
    // match and return 0x0002.
    lower[0] = static_cast<char>(std::tolower(lower[0]));
    EXPECT_EQ(ChannelTextToCode(lower), 0);
    EXPECT_EQ(ChannelTextToCode(GetLangText(40002) + " "), 0);
}

TEST(ZelChannels, RangeGrowsInTensUpToAHundredThenInHundreds) {
    struct Case {
        // The limits fit a fifth of headroom on the magnitude, then the next step strictly above:
        // 19 gives 22.8, so 30; 50 gives 60, so 70; 100 gives 120, so 200. Growth starts once the
        // headroom passes the current maximum: 4 gives 4.8 and stays within 5, while 4.2 gives
        // 5.04 and grows to 10.
        double currentMax, value, limit; // 0: no growth
    } cases[] = {{5, 19, 30}, {5, 50, 70},  {5, 100, 200}, {5, -19, 30},    {30, 19, 0},       {5, 0, 0},
                 {5, 4, 0},   {5, 4.2, 10}, {70, 60, 80},  {5, 1000, 1300}, {5, -32768, 39400}};
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(GrownYLimit(c.currentMax, c.value), c.limit) << c.currentMax << " " << c.value;

    CScopePlot plot;
    for (int k = 1; k <= 4; ++k)
        plot.SetYRange(k, -5, 5);
    // Channels are counted from 1 in the calls but from 0 in the arrays, so channel 2 is row 1.
    GrowYRange(plot, 2, 19);
    EXPECT_DOUBLE_EQ(plot.m_YMax[1][0], 30);
    EXPECT_DOUBLE_EQ(plot.m_YMin[1][0], -30);
    GrowYRange(plot, 2, -10); // within the range: kept
    EXPECT_DOUBLE_EQ(plot.m_YMax[1][0], 30);
    // Growing channel 2 leaves channel 1 at its own range.
    EXPECT_DOUBLE_EQ(plot.m_YMax[0][0], 5);
}

// A channel joins a group only when all bits of its code lie within the group's mask. So 0x0005
// shares with 0x0001, 0x0003 straddles two groups and keeps its 500, and 0 fits every mask.
TEST(ZelChannels, GroupsShareTheLargestRange) {
    struct Case {
        const char* what;
        std::array<int, 4> codes;
        std::array<double, 4> maxima, expected;
    } cases[] = {
        {"position error and feedback share",
         {0x0001, 0x0004, 0x0002, 0x0080},
         {30, 200, 70, 10},
         {200, 200, 70, 10}},
        {"speeds share, currents share",
         {0x0002, 0x0008, 0x0020, 0x0400},
         {30, 90, 1300, 400},
         {90, 90, 1300, 1300}},
        {"accelerations share", {0x0100, 0x0200, 0x0080, 0x0040}, {20, 40, 700, 60}, {40, 40, 700, 60}},
        // Code 0 is in every group: it ends with the last group's (0x0300) maximum, and adds its
        // own maximum to every group it was taken into before.
        {"no channel in every group", {0x0001, 0, 0x0100, 0x0080}, {30, 50, 20, 10}, {50, 50, 50, 50}},
        {"a code of several bits", {0x0005, 0x0001, 0x0003, 0x0002}, {90, 30, 500, 10}, {90, 90, 500, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CScopePlot plot;
        for (int k = 0; k < 4; ++k) {
            plot.m_ChannelNumber[k] = c.codes[k];
            plot.SetYRange(k + 1, -c.maxima[k], c.maxima[k]);
        }
        EqualiseGroupRanges(plot);
        for (int k = 0; k < 4; ++k) {
            EXPECT_DOUBLE_EQ(plot.m_YMax[k][0], c.expected[k]) << k;
            EXPECT_DOUBLE_EQ(plot.m_YMin[k][0], -c.expected[k]) << k;
        }
    }
}

TEST(ZelChannels, LivePositionsNeedTheirEightBytes) {
    // Builds a read answer: station, function, byte count, data, and two zero bytes in the place
    // of the checksum, which is not computed.
    auto answer = [](std::vector<unsigned char> data) {
        CByteArray bytes = {1, 3, static_cast<unsigned char>(data.size())};
        bytes.insert(bytes.end(), data.begin(), data.end());
        bytes.push_back(0);
        bytes.push_back(0);
        return CByteVariant(bytes);
    };
    std::int32_t command = 0, feedback = 0;
    // Each position is a signed 32-bit number, high byte first: 0x000186A0 is 100000 and all ones
    // is -1.
    ASSERT_TRUE(
        ParseLivePositions(answer({0x00, 0x01, 0x86, 0xA0, 0xFF, 0xFF, 0xFF, 0xFF}), command, feedback));
    EXPECT_EQ(command, 100000);
    EXPECT_EQ(feedback, -1);
    EXPECT_FALSE(ParseLivePositions(answer({0x00, 0x01, 0x86, 0xA0, 0xFF, 0xFF, 0xFF}), command, feedback));
    EXPECT_FALSE(ParseLivePositions(answer({}), command, feedback));
    EXPECT_FALSE(ParseLivePositions(CByteVariant(), command, feedback));
    EXPECT_EQ(command, 100000); // unchanged
}

// Channel k's words start at k times the point count, so unused channels before the last used one
// still take up room. The limit is 2048 divided by the last used position, remainder dropped: a
// lone third channel gets 2048 / 3 = 682, and codes in the first and fourth get at most 512.
TEST(ZelChannels, BufferPointsFitTheFrameAndWaitsCoverTheRecording) {
    using Codes = std::array<std::uint16_t, 4>;
    struct Case {
        int points;
        Codes codes;
        bool channel1Only;
        int expected;
    } cases[] = {
        {512, {1, 2, 4, 8}, false, 512},   {2048, {1, 2, 4, 8}, false, 512},
        {2048, {1, 0, 0, 0}, false, 2048}, {2048, {0, 0, 4, 0}, false, 682},
        {2048, {0, 2, 0, 0}, false, 1024}, {201, {1, 0, 0, 8}, false, 201},
        {512, {0, 0, 0, 0}, false, 0},     {2048, {0, 0, 0, 0}, true, 2048},
        {0, {1, 0, 0, 0}, false, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BufferPoints(c.points, c.codes, c.channel1Only), c.expected) << c.points;

    // Interval 1 x 100 µs x 1000 points: 100 ms, waited for up to 5100 ms; long recordings are
    // not cut short.
    EXPECT_EQ(BufferRecordingMs(1, 100, 1000), 100u);
    EXPECT_EQ(RecordingWaitMs(BufferRecordingMs(1, 100, 1000)), 5100u);
    // The product is 2198889039872 µs, far beyond 32 bits, so it must be formed in a wider type;
    // the rounded-up milliseconds fit only an unsigned 32-bit result.
    EXPECT_EQ(BufferRecordingMs(32767, 32767, 2048), 2198889040u);
    EXPECT_EQ(BufferRecordingMs(1, 100, 1), 1u); // rounded up
    // The wait stops at the largest value; adding the 5000 ms would wrap round to 4999.
    EXPECT_EQ(RecordingWaitMs(0xFFFFFFFFu), 0xFFFFFFFFu);
}

} // namespace
