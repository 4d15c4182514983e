// The scope file: the exact bytes written, the round trip, what the reader makes of files edited by
// hand or damaged (no 0 bytes, LF alone, short rows, too many rows and fields), the files it refuses
// naming their line, a file that ends before the rows it promises, and numbers in a locale with a
// decimal comma.
#include "scope/ScopeFile.h"

#include <gtest/gtest.h>

#include "common/TempDir.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Drives the formatter and the readers of the scope file against literal byte strings. One helper
// builds expected bytes, and contents come from a small single-frame example or a ten-line
// multi-frame header that tests then alter. The reading tests climb in layers: bytes are split
// into lines, one line is parsed by its index, a list of lines is checked as a whole, and finally
// raw bytes go through both steps. Line indexes count from zero, so the header takes 0 to 9 and
// rows start at 10. The process locale outlives a test, so the test that changes it sets "C"
// again.
std::string Lines(std::initializer_list<std::string> lines) {
    std::string bytes;
    // The length 3 is needed: built from the bare literal, the string would stop at the 0 byte and
    // lines would end in CR LF only.
    for (const std::string& line : lines)
        bytes += line + std::string("\r\n\0", 3);
    return bytes;
}

// Leaves the sample type at its default, which the tests expect to be single frame. Samples are
// assigned by index, so the content's buffers must already have their size when it is constructed.
ScopeFileContent SingleFrameExample() {
    ScopeFileContent c;
    c.deviceType = "PQV2-0400";
    c.channels = {1, 0, 0, 0};
    c.framePoints = 3;
    // 0.125 is exact in binary, so the times 0, 0.125 and 0.25 print in six decimals without a
    // rounding digit.
    c.intervalMs = 0.125f;
    c.receivePoints = 3;
    c.samples[0][0] = -12;
    c.samples[0][1] = -11;
    c.samples[0][2] = 16777217; // exact only in 32 bits
    return c;
}

TEST(ScopeFile, WritesEveryLineWithCrLfAndANulByte) {
    // The time column is row index times interval, so the third row reads 2 * 0.125 = 0.250000.
    // Channels with number 0 still get their column, filled with zeros.
    EXPECT_EQ(FormatScopeFile(SingleFrameExample()),
              Lines({"DeviceType,PQV2-0400", "CHN1,1", "CHN2,0", "CHN3,0", "CHN4,0", "FramePoints,3",
                     "SampleType,SingleFrameHighPercision", "SampleInterval(ms),0.125000", "ReceivePoints,3",
                     "Time(ms),CHN1,CHN2,CHN3,CHN4", "0.000000,-12.000000,0.000000,0.000000,0.000000",
                     "0.125000,-11.000000,0.000000,0.000000,0.000000",
                     "0.250000,16777217.000000,0.000000,0.000000,0.000000"}));
}

TEST(ScopeFile, MultiFrameFileWritesItsIntervalAsAWholeNumberAndTheModelInCodePage936) {
    ScopeFileContent c;
    // Two bytes per Chinese character in code page 936, CB C5 and B7 FE, where UTF-8 takes three.
    c.deviceType = "伺服 A";
    c.sampleType = SCOPE_MULTI_FRAME;
    c.multiFrameInterval = 50;
    c.framePoints = 2;
    c.receivePoints = 2;
    // The whole buffer holds -7, yet the number of rows comes from receivePoints, here 2.
    c.samples[3] = std::vector<std::int32_t>(SCOPE_BUFFER_POINTS, -7);
    const std::string bytes = FormatScopeFile(c);
    // 20 bytes are the entire first line: 11 for the key and comma, 4 for the two Chinese
    // characters, 2 for the blank and A, 3 for the line end. The blank also ends the escape \xFE;
    // an A directly behind it would be read as another hex digit.
    EXPECT_EQ(bytes.substr(0, 20), Lines({"DeviceType,\xCB\xC5\xB7\xFE A"}));
    EXPECT_NE(bytes.find(Lines({"SampleType,MultiFrameLowPercision", "SampleInterval(ms),50.000000"})),
              std::string::npos);
    // The second row: its time is 1 * 50 ms, and only channel 4 carries samples.
    EXPECT_NE(bytes.find(Lines({"50.000000,0.000000,0.000000,0.000000,-7.000000"})), std::string::npos);
}

// A locale whose decimal point is a comma: an installed one, else one made for the test.
bool ChooseDecimalCommaLocale(const testutil::TempDir& dir) {
    // setlocale returns null for a locale that is not installed and then leaves the current one in
    // force, so trying names in turn has no side effect until one succeeds.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "ru_RU.UTF-8"})
        if (std::setlocale(LC_ALL, name))
            return true;
    // The compiled locale must lie in a directory bearing the name passed to setlocale later,
    // because LOCPATH names only the parent directory.
    const std::string made = dir / "de_DE.UTF-8";
    if (std::system(("localedef -i de_DE -f UTF-8 '" + made + "' >/dev/null 2>&1").c_str()) != 0)
        return false;
    ::setenv("LOCPATH", dir.Path().c_str(), 1);
    // LOCPATH is read during this call, so it has to be set before it and can be removed right
    // after, whether or not the locale was found.
    const bool chosen = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    ::unsetenv("LOCPATH");
    return chosen;
}

TEST(ScopeFile, NumbersKeepTheDecimalPointInALocaleWithADecimalComma) {
    testutil::TempDir dir;
    // Skipping needs no reset: false means that no setlocale call succeeded, so the locale is
    // still the old one.
    if (!ChooseDecimalCommaLocale(dir))
        GTEST_SKIP() << "no locale with a decimal comma";
    // Proves that the locale is in force. Without this check the test could pass simply because
    // numbers were never printed with a comma.
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.1f", 0.5);
    EXPECT_STREQ(probe, "0,5"); // the C library would write a comma here
    const std::string bytes = FormatScopeFile(SingleFrameExample());
    ScopeFileContent back;
    // Reading runs under the comma locale too. A parser that follows the locale would stop at the
    // point in 0.125000 and see 0 with a tail.
    const bool parsed = ReadScopeFile(bytes, back).Plotted();
    // Comes before the ASSERT, which leaves the function on failure and would otherwise hand the
    // comma locale to the tests that follow.
    std::setlocale(LC_ALL, "C");
    EXPECT_NE(bytes.find("SampleInterval(ms),0.125000"), std::string::npos);
    EXPECT_EQ(bytes.find("0,125"), std::string::npos);
    ASSERT_TRUE(parsed);
    EXPECT_FLOAT_EQ(back.intervalMs, 0.125f);
}

TEST(ScopeFile, RoundTripKeepsChannelsSettingsAndExactValues) {
    ScopeFileContent c = SingleFrameExample();
    // Channels 2 and 3 are named but hold only zeros, and channel 4 stays unnamed. A file does not
    // bring back samples of an unnamed channel, so a nonzero sample there would break the
    // comparison below.
    c.channels = {1, 0x1F, 300, 0};
    ScopeFileContent back;
    ASSERT_TRUE(ReadScopeFile(FormatScopeFile(c), back).Plotted());
    EXPECT_EQ(back.channels, c.channels);
    EXPECT_EQ(back.framePoints, 3);
    EXPECT_TRUE(back.SingleFrame());
    EXPECT_FLOAT_EQ(back.intervalMs, 0.125f);
    EXPECT_EQ(back.receivePoints, 3);
    // Compares whole buffers, so the points behind the three rows must match as well.
    for (int k = 0; k < SCOPE_CHANNELS; ++k)
        EXPECT_EQ(back.samples[k], c.samples[k]) << k;
}

TEST(ScopeFile, ReaderSplitsOnlyAtCrLfAndSkipsNulBytes) {
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<std::string> lines;
    };
    // Literals with a 0 byte inside need their length spelled out. CR and LF must be neighbours in
    // the raw bytes to end a line: in the last case the 0 byte parts them, so CR, 0 and LF are all
    // dropped and "a" and "b" join.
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

// The index alone selects the field: 1 is channel 1, 5 the frame points, 7 the interval, 8 the
// receive points. The key is not compared at this level; ParseScopeFile does that.
TEST(ScopeFile, LinesAreRecognisedByTheirPlaceAndRefusedWhenTheirValueCannotBePlotted) {
    struct Case {
        const char* what;
        int index;
        std::string line;
        bool taken;
        // What a line does not set must keep the default of a fresh content, so these initial
        // values mirror those defaults, the interval of 0.125 included.
        int channel1 = 0, framePoints = 0, receivePoints = 0;
        float interval = 0.125f;
    };
    // Character positions count from zero: in "C,H,5" the comma at 1 is passed over and the one at
    // 3 separates the value, while "CH,7" has its only comma at 2. An interval of 0.0000001 would
    // be written back as 0.000000, a value the reader refuses.
    const Case cases[] = {
        {"channel", 1, "CHN1,31", true, 31},
        {"any key", 1, "XYZ,7", true, 7},
        {"blanks around the number", 1, "CHN1, 7\t", true, 7},
        {"the first comma from character 3 on", 1, "C,H,5", true, 5},
        {"comma before character 3", 1, "CH,7", false},
        {"shorter than 4 characters", 1, "C,7", false},
        {"channel beyond 16 bits", 1, "CHN1,65537", false},
        {"negative channel", 1, "CHN1,-1", false},
        {"channel that is no number", 1, "CHN1,abc", false},
        {"channel with a tail", 1, "CHN1,7x", false},
        {"frame points", 5, "FramePoints,600", true, 0, 600},
        {"frame points without comma", 5, "FramePoints600", false},
        {"frame points beyond the buffers", 5, "FramePoints,20000", false},
        {"frame points beyond 16 bits", 5, "FramePoints,99999999", false},
        {"no frame points", 5, "FramePoints,0", false},
        {"negative frame points", 5, "FramePoints,-5", false},
        {"receive points", 8, "ReceivePoints,12", true, 0, 0, 12},
        {"receive points beyond the buffers", 8, "ReceivePoints,30000", false},
        {"receive points that are no number", 8, "ReceivePoints,abc", false},
        {"no receive points", 8, "ReceivePoints,0", false},
        {"interval", 7, "SampleInterval(ms),0.250000", true, 0, 0, 0, 0.25f},
        {"interval with an exponent", 7, "SampleInterval(ms),2.5e-1", true, 0, 0, 0, 0.25f},
        {"no interval", 7, "SampleInterval(ms),0.000000", false},
        {"interval below what six decimals write", 7, "SampleInterval(ms),0.0000001", false},
        {"negative interval", 7, "SampleInterval(ms),-1", false},
        {"interval that is no number", 7, "SampleInterval(ms),abc", false},
        {"interval beyond a float", 7, "SampleInterval(ms),1e39", false},
    };
    for (const Case& c : cases) {
        // A fresh content for each case, so a value left by an earlier line cannot pass for this
        // one's result.
        ScopeFileContent content;
        EXPECT_EQ(ParseCsvLine(c.line, c.index, content), c.taken) << c.what;
        if (!c.taken)
            continue;
        EXPECT_EQ(content.channels[0], c.channel1) << c.what;
        EXPECT_EQ(content.framePoints, c.framePoints) << c.what;
        EXPECT_EQ(content.receivePoints, c.receivePoints) << c.what;
        EXPECT_FLOAT_EQ(content.intervalMs, c.interval) << c.what;
    }
    // A multi-frame file's interval is whole milliseconds, at least one.
    ScopeFileContent multi;
    multi.sampleType = SCOPE_MULTI_FRAME;
    EXPECT_TRUE(ParseCsvLine("SampleInterval(ms),99.7", 7, multi));
    EXPECT_EQ(multi.multiFrameInterval, 99);
    EXPECT_FALSE(ParseCsvLine("SampleInterval(ms),0.5", 7, multi));
}

// The ten header lines of a file whose channels 1, 2 and 4 are named.
std::vector<std::string> Header(int receivePoints = 3) {
    // The position in this list is the line index the parser works by, so the order is fixed.
    // FramePoints may differ from the number of rows.
    return {"DeviceType,X",
            "CHN1,1",
            "CHN2,2",
            "CHN3,0",
            "CHN4,4",
            "FramePoints,5",
            "SampleType,x",
            "SampleInterval(ms),10",
            "ReceivePoints," + std::to_string(receivePoints),
            "Time(ms),CHN1,CHN2,CHN3,CHN4"};
}

TEST(ScopeFile, RowsDropFractionsAndTheFieldsOfChannelsTheFileDoesNotNameReadZero) {
    std::vector<std::string> lines = Header();
    // Fractions are cut toward zero, so -3.9 gives -3. Channel 3 has number 0, so its field may be
    // 7, empty or "abc" and still reads 0. Fields after the fifth are ignored, and blanks and
    // exponents are accepted: " 1e3 " is 1000.
    for (const char* row : {"0,12.500000,-3.9,7,8", "10,1,2,,4,99,100", "20, 1e3 ,-7,abc,-2147483648"})
        lines.push_back(row);
    ScopeFileContent c;
    const ScopeFileCheck check = ParseScopeFile(lines, c);
    ASSERT_TRUE(check.Plotted());
    EXPECT_FALSE(c.SingleFrame()); // any other sample type is a multi-frame file
    EXPECT_EQ(c.multiFrameInterval, 10);
    EXPECT_EQ(c.receivePoints, 3);
    const std::vector<std::array<int, 4>> rows = {{12, -3, 0, 8}, {1, 2, 0, 4}, {1000, -7, 0, INT32_MIN}};
    for (std::size_t i = 0; i < rows.size(); ++i)
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(c.samples[k][i], rows[i][k]) << "row " << i << " channel " << k + 1;
}

TEST(ScopeFile, AFileThatCannotBePlottedIsRefusedAtItsLineAndChangesNothing) {
    struct Case {
        const char* what;
        int index; // the line replaced (the header's, or a row's from 10 on)
        std::string line;
        ScopeFileFault fault;
        int at;
    };
    // BadLine means the right key with a value that cannot be used; NotScopeFile means the key or
    // its comma is wrong. "ReceivePoints," is thus a bad line, while "Points,5" marks a foreign
    // file.
    const Case cases[] = {
        {"frame points beyond 16 bits", 5, "FramePoints,99999999", ScopeFileFault::BadLine, 5},
        {"a channel that is no number", 2, "CHN2,abc", ScopeFileFault::BadLine, 2},
        {"a row of letters", 11, "abc", ScopeFileFault::BadLine, 11},
        {"a sample that is no number", 10, "0,abc,0,0,0", ScopeFileFault::BadLine, 10},
        {"a sample beyond 32 bits", 12, "20,1,2,0,3000000000", ScopeFileFault::BadLine, 12},
        {"a time that is no number", 10, "x,1,2,0,4", ScopeFileFault::BadLine, 10},
        {"the field of a named channel missing", 10, "0,1,2", ScopeFileFault::BadLine, 10},
        {"an empty field of a named channel", 10, "0,1,,0,4", ScopeFileFault::BadLine, 10},
        {"an empty row", 11, "", ScopeFileFault::BadLine, 11},
        {"no interval", 7, "SampleInterval(ms),0", ScopeFileFault::BadLine, 7},
        {"an axis beyond whole milliseconds", 7, "SampleInterval(ms),1e9", ScopeFileFault::BadLine, 7},
        {"receive points that are no number", 8, "ReceivePoints,", ScopeFileFault::BadLine, 8},
        {"a name changed", 5, "Points,5", ScopeFileFault::NotScopeFile, 5},
        {"a comma missing", 9, "Time(ms)", ScopeFileFault::NotScopeFile, 9},
        {"a parameter file", 0, "DriverCode=7", ScopeFileFault::NotScopeFile, 0},
    };
    std::vector<std::string> good = Header();
    for (const char* row : {"0,1,2,0,4", "10,1,2,0,4", "20,1,2,0,4"})
        good.push_back(row);
    ScopeFileContent c;
    // The unchanged lines must plot first, so that each refusal below can come only from the one
    // line replaced.
    ASSERT_TRUE(ParseScopeFile(good, c).Plotted());
    for (const Case& k : cases) {
        std::vector<std::string> lines = good;
        lines[static_cast<std::size_t>(k.index)] = k.line;
        // A marker that no line here contains: the header says 5, so a parser that stored fields
        // before it had checked the whole file would overwrite the 77.
        c.framePoints = 77;
        const ScopeFileCheck check = ParseScopeFile(lines, c);
        EXPECT_EQ(check.fault, k.fault) << k.what;
        EXPECT_EQ(check.line, k.at) << k.what;
        EXPECT_EQ(c.framePoints, 77) << k.what;
    }

    // Ten lines or fewer hold no row to plot; a file without lines is no file either.
    for (std::size_t n : {0u, 4u, 10u}) {
        const ScopeFileCheck check =
            ParseScopeFile(std::vector<std::string>(good.begin(), good.begin() + n), c);
        EXPECT_EQ(check.fault, ScopeFileFault::TooShort) << n;
        EXPECT_EQ(check.lines, static_cast<int>(n));
    }

    // A row longer than a line may be is not cut into another value: it is refused.
    std::string bytes;
    for (const std::string& line : good)
        bytes += line + "\r\n";
    // 159 characters, above the 127 a line may keep. This file still promises three rows, so the
    // long one at index 13 lies beyond them; the variant below promises four and has to read it.
    bytes += "30,1,2,0," + std::string(150, '4') + "\r\n";
    std::vector<std::string> more = good;
    more[8] = "ReceivePoints,4";
    std::string four;
    for (const std::string& line : more)
        four += line + "\r\n";
    four += "30,1,2,0," + std::string(150, '4') + "\r\n";
    const ScopeFileCheck check = ReadScopeFile(four, c);
    EXPECT_EQ(check.fault, ScopeFileFault::BadLine);
    EXPECT_EQ(check.line, 13);
    // Beyond the promised rows a line is not looked at.
    EXPECT_TRUE(ReadScopeFile(bytes, c).Plotted());
}

TEST(ScopeFile, AFileThatEndsBeforeThePromisedRowsGivesTheRowsItHolds) {
    std::string bytes;
    for (const std::string& line : Header(600))
        bytes += Lines({line});
    // The remainder has no CR LF, so it never becomes a line. Two whole rows are left, and the 9
    // must not reach samples[0][2].
    bytes += Lines({"0,1,2,0,4", "10,5,6,0,8"}) + "20,9,"; // cut short within its third row
    ScopeFileContent c;
    const ScopeFileCheck check = ReadScopeFile(bytes, c);
    ASSERT_TRUE(check.Plotted());
    EXPECT_EQ(check.rowsPromised, 600);
    EXPECT_EQ(check.rowsRead, 2);
    EXPECT_EQ(c.receivePoints, 2);
    EXPECT_EQ(c.samples[0][1], 5);
    EXPECT_EQ(c.samples[0][2], 0);
}

TEST(ScopeFile, LongFilesAndLinesAreCutToTheBuffers) {
    std::string many;
    // Ten header lines plus one row per buffer point are kept; the 50 lines beyond that are
    // dropped.
    for (int i = 0; i < 10 + SCOPE_BUFFER_POINTS + 50; ++i)
        many += "1,2,3,4,5\r\n";
    EXPECT_EQ(ReadCsvLines(many).size(), static_cast<std::size_t>(10 + SCOPE_BUFFER_POINTS));

    // Receives the zero-based indexes of the lines that were shortened; "short", at index 2, must
    // not appear.
    std::vector<int> cut;
    const std::vector<std::string> lines =
        ReadCsvLines(std::string(600, '7') + "\r\n" + std::string(300, '\xB7') + "\r\n" + "short\r\n", &cut);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], std::string(127, '7'));
    // The bytes are in code page 936, and a two-byte character can take three in UTF-8, so the
    // text may end up longer than the 127 bytes kept. 127 is odd, so the cut also falls inside a
    // pair.
    EXPECT_LE(lines[1].size(), 3u * 127);
    EXPECT_EQ(cut, (std::vector<int>{0, 1}));
}

} // namespace
