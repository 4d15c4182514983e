// The scope file: the exact bytes written, the round trip, what the reader makes of files edited by
// hand or damaged (no 0 bytes, LF alone, short rows, too many rows and fields), and numbers in a
// locale with a decimal comma.
#include "scope/ScopeFile.h"

#include <gtest/gtest.h>

#include "common/TempDir.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::string Lines(std::initializer_list<std::string> lines) {
    std::string bytes;
    for (const std::string& line : lines)
        bytes += line + std::string("\r\n\0", 3);
    return bytes;
}

ScopeFileContent SingleFrameExample() {
    ScopeFileContent c;
    c.deviceType = "PQV2-0400";
    c.channels = {1, 0, 0, 0};
    c.framePoints = 3;
    c.intervalMs = 0.125f;
    c.receivePoints = 3;
    c.samples[0][0] = -12;
    c.samples[0][1] = -11;
    c.samples[0][2] = 16777217; // exact only in 32 bits
    return c;
}

TEST(ScopeFile, WritesEveryLineWithCrLfAndANulByte) {
    EXPECT_EQ(FormatScopeFile(SingleFrameExample()),
              Lines({"DeviceType,PQV2-0400", "CHN1,1", "CHN2,0", "CHN3,0", "CHN4,0", "FramePoints,3",
                     "SampleType,SingleFrameHighPercision", "SampleInterval(ms),0.125000", "ReceivePoints,3",
                     "Time(ms),CHN1,CHN2,CHN3,CHN4", "0.000000,-12.000000,0.000000,0.000000,0.000000",
                     "0.125000,-11.000000,0.000000,0.000000,0.000000",
                     "0.250000,16777217.000000,0.000000,0.000000,0.000000"}));
}

TEST(ScopeFile, MultiFrameFileWritesItsIntervalAsAWholeNumberAndTheModelInCodePage936) {
    ScopeFileContent c;
    c.deviceType = "伺服 A";
    c.sampleType = SCOPE_MULTI_FRAME;
    c.multiFrameInterval = 50;
    c.framePoints = 2;
    c.receivePoints = 2;
    c.samples[3] = std::vector<std::int32_t>(SCOPE_BUFFER_POINTS, -7);
    const std::string bytes = FormatScopeFile(c);
    EXPECT_EQ(bytes.substr(0, 20), Lines({"DeviceType,\xCB\xC5\xB7\xFE A"}));
    EXPECT_NE(bytes.find(Lines({"SampleType,MultiFrameLowPercision", "SampleInterval(ms),50.000000"})),
              std::string::npos);
    EXPECT_NE(bytes.find(Lines({"50.000000,0.000000,0.000000,0.000000,-7.000000"})), std::string::npos);
}

// A locale whose decimal point is a comma: an installed one, else one made for the test.
bool ChooseDecimalCommaLocale(const testutil::TempDir& dir) {
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "ru_RU.UTF-8"})
        if (std::setlocale(LC_ALL, name))
            return true;
    const std::string made = dir / "de_DE.UTF-8";
    if (std::system(("localedef -i de_DE -f UTF-8 '" + made + "' >/dev/null 2>&1").c_str()) != 0)
        return false;
    ::setenv("LOCPATH", dir.Path().c_str(), 1);
    const bool chosen = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    ::unsetenv("LOCPATH");
    return chosen;
}

TEST(ScopeFile, NumbersKeepTheDecimalPointInALocaleWithADecimalComma) {
    testutil::TempDir dir;
    if (!ChooseDecimalCommaLocale(dir))
        GTEST_SKIP() << "no locale with a decimal comma";
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.1f", 0.5);
    EXPECT_STREQ(probe, "0,5"); // the C library would write a comma here
    const std::string bytes = FormatScopeFile(SingleFrameExample());
    ScopeFileContent back;
    const bool parsed = ParseScopeFile(ReadCsvLines(bytes), back);
    std::setlocale(LC_ALL, "C");
    EXPECT_NE(bytes.find("SampleInterval(ms),0.125000"), std::string::npos);
    EXPECT_EQ(bytes.find("0,125"), std::string::npos);
    ASSERT_TRUE(parsed);
    EXPECT_FLOAT_EQ(back.intervalMs, 0.125f);
}

TEST(ScopeFile, RoundTripKeepsChannelsSettingsAndExactValues) {
    ScopeFileContent c = SingleFrameExample();
    c.channels = {1, 0x1F, 300, 0};
    ScopeFileContent back;
    ASSERT_TRUE(ParseScopeFile(ReadCsvLines(FormatScopeFile(c)), back));
    EXPECT_EQ(back.channels, c.channels);
    EXPECT_EQ(back.framePoints, 3);
    EXPECT_TRUE(back.SingleFrame());
    EXPECT_FLOAT_EQ(back.intervalMs, 0.125f);
    EXPECT_EQ(back.receivePoints, 3);
    for (int k = 0; k < SCOPE_CHANNELS; ++k)
        EXPECT_EQ(back.samples[k], c.samples[k]) << k;
}

TEST(ScopeFile, ReaderSplitsOnlyAtCrLfAndSkipsNulBytes) {
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"written lines", Lines({"a", "b"}), {"a", "b"}},
        {"without the 0 bytes", "a\r\nb\r\n", {"a", "b"}},
        {"LF alone ends no line", "a\nb\r\n", {"ab"}},
        {"CR alone ends no line", "a\rb\r\n", {"ab"}},
        {"bytes after the last CR LF", "a\r\nb", {"a"}},
        {"0 bytes anywhere", std::string("\0a\0b\r\n\0", 7), {"ab"}},
        {"a 0 byte between CR and LF", std::string("a\r\0\nb\r\n", 8), {"ab"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadCsvLines(c.bytes), c.lines) << c.what;
}

TEST(ScopeFile, LinesAreRecognisedByTheirPlace) {
    struct Case {
        const char* what;
        int index;
        std::string line;
        int channel1, framePoints, receivePoints;
    };
    const Case cases[] = {
        {"channel", 1, "CHN1,31", 31, 0, 0},
        {"any key", 1, "XYZ,7", 7, 0, 0},
        {"comma before character 3", 1, "CH,7", 0, 0, 0},
        {"the first comma from character 3 on", 1, "C,H,5", 5, 0, 0},
        {"shorter than 4 characters", 1, "C,7", 0, 0, 0},
        {"16 bits", 1, "CHN1,65537", 1, 0, 0},
        {"frame points", 5, "FramePoints,600", 0, 600, 0},
        {"frame points without comma", 5, "FramePoints600", 0, 0, 0},
        {"frame points cut to the buffers", 5, "FramePoints,20000", 0, SCOPE_BUFFER_POINTS, 0},
        {"negative frame points", 5, "FramePoints,-5", 0, 0, 0},
        {"receive points", 8, "ReceivePoints,12", 0, 0, 12},
        {"receive points cut to the buffers", 8, "ReceivePoints,30000", 0, 0, SCOPE_BUFFER_POINTS},
    };
    for (const Case& c : cases) {
        ScopeFileContent content;
        ParseCsvLine(c.line, c.index, content);
        EXPECT_EQ(content.channels[0], c.channel1) << c.what;
        EXPECT_EQ(content.framePoints, c.framePoints) << c.what;
        EXPECT_EQ(content.receivePoints, c.receivePoints) << c.what;
    }
}

TEST(ScopeFile, RowsDropFractionsAndMissingFieldsRowsAndExtraFieldsReadZeroOrAreCut) {
    const std::string bytes =
        Lines({"DeviceType,X", "CHN1,1", "CHN2,2", "CHN3,3", "CHN4,4", "FramePoints,5", "SampleType,whatever",
               "SampleInterval(ms),99.7", "ReceivePoints,5", "Time(ms),CHN1,CHN2,CHN3,CHN4",
               "0,12.500000,-3.9,7,8", "1,5", "2,1,2,3,4,99,100", "3,,x,4"});
    ScopeFileContent c;
    ASSERT_TRUE(ParseScopeFile(ReadCsvLines(bytes), c));
    EXPECT_FALSE(c.SingleFrame()); // any other sample type is a multi-frame file
    EXPECT_EQ(c.multiFrameInterval, 99);
    const std::vector<std::array<int, 4>> rows = {
        {12, -3, 7, 8}, {5, 0, 0, 0}, {1, 2, 3, 4}, {0, 0, 4, 0}, {0, 0, 0, 0}};
    for (std::size_t i = 0; i < rows.size(); ++i)
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(c.samples[k][i], rows[i][k]) << "row " << i << " channel " << k + 1;
}

TEST(ScopeFile, TenLinesOrFewerAreNoFileAndLongFilesAndLinesAreCut) {
    ScopeFileContent c;
    c.framePoints = 77;
    EXPECT_FALSE(ParseScopeFile(ReadCsvLines(Lines({"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"})), c));
    EXPECT_EQ(c.framePoints, 77);

    // Lines enough, but the header is not a scope file's: a name changed, or a comma missing.
    const std::vector<std::string> header = {"DeviceType,X",    "CHN1,1",
                                             "CHN2,0",          "CHN3,0",
                                             "CHN4,0",          "FramePoints,1",
                                             "SampleType,x",    "SampleInterval(ms),1",
                                             "ReceivePoints,1", "Time(ms),CHN1,CHN2,CHN3,CHN4"};
    std::vector<std::string> good = header;
    good.push_back("0,1,2,3,4");
    EXPECT_TRUE(ParseScopeFile(good, c));
    for (std::size_t i = 0; i < header.size(); ++i) {
        std::vector<std::string> lines = good;
        lines[i] = i == 0 ? "DriverCode=7" : lines[i].substr(0, lines[i].find(','));
        c.framePoints = 77;
        EXPECT_FALSE(ParseScopeFile(lines, c)) << "line " << i;
        EXPECT_EQ(c.framePoints, 77);
    }

    std::string many;
    for (int i = 0; i < 10 + SCOPE_BUFFER_POINTS + 50; ++i)
        many += "1,2,3,4,5\r\n";
    EXPECT_EQ(ReadCsvLines(many).size(), static_cast<std::size_t>(10 + SCOPE_BUFFER_POINTS));

    const std::vector<std::string> lines =
        ReadCsvLines(std::string(600, '7') + "\r\n" + std::string(200, '\xB7') + "\r\n");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], std::string(127, '7'));
    EXPECT_LE(lines[1].size(), 3u * 127);
}

} // namespace
