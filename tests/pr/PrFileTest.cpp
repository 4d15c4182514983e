#include "pr/PrFile.h"

#include "common/TempDir.h"
#include "core/DriveState.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>

namespace {

std::string Line(const std::string& text) {
    return text + std::string("\r\n\0", 3);
}

struct LineCase {
    const char* line;
    int index;
    bool accepted;
    int reg = -1; // register set, when accepted from index 2 on
    int word = 0;
};

TEST(PrFile, ParsePrLineTable) {
    const LineCase cases[] = {
        {"40961=5", 2, true, 0xA001, 5},
        {"40961=-1", 2, true, 0xA001, 0xFFFF},
        {"40961=65535", 2, true, 0xA001, 0xFFFF},
        {"40961=-32768", 2, true, 0xA001, 0x8000},
        {"41471=+7", 2, true, 0xA1FF, 7},
        // A value beyond 16 bits is no word of the area, not a truncated one.
        {"40961=70000", 2, false},
        {"40961=-32769", 2, false},
        {"=5", 2, false},
        {"ab", 2, false},
        {"", 2, false},
        {"40961=", 2, false},
        {"40961=12abc", 2, false},
        {"40961", 2, false},
        // Registers outside the PR area, and a parameter file's class line.
        {"40959=1", 2, false},
        {"41472=1", 2, false},
        {"0=1", 2, false},
        {"ParameterClass=1000", 2, false},
        {" 40961=1", 2, false},
        // Header lines: the name before '=' is not compared.
        {"DriverCode=12", 0, true},
        {"X=ABC", 1, true},
        {"=12", 0, false},
    };
    for (const LineCase& c : cases) {
        PrFileContent content;
        EXPECT_EQ(ParsePrLine(c.line, c.index, content), c.accepted) << '"' << c.line << '"';
        if (c.accepted && c.reg >= 0) {
            ASSERT_EQ(content.words.size(), 1u) << c.line;
            EXPECT_EQ(content.words[0].first, c.reg) << c.line;
            EXPECT_EQ(content.words[0].second, c.word) << c.line;
        } else if (!c.accepted) {
            EXPECT_TRUE(content.words.empty());
            EXPECT_FALSE(content.driverCode || content.deviceType);
        }
    }
    PrFileContent content;
    ASSERT_TRUE(ParsePrLine("DriverCode=-12x", 0, content));
    EXPECT_EQ(*content.driverCode, -12);
    // A line longer than 127 characters is bad, also when it would otherwise be a good one.
    const std::string longLine = "40961=" + std::string(121, '0') + "1";
    ASSERT_EQ(longLine.size(), 128u);
    EXPECT_FALSE(ParsePrLine(longLine, 2, content));
    EXPECT_TRUE(ParsePrLine("40961=" + std::string(120, '0') + "1", 2, content));
}

TEST(PrFile, FileBytesAreTheImageLineByLine) {
    CPrParameter image;
    image.Init();
    image.SetValue(0xA003, 16);
    image.SetValue(0xA001, 0xFFFF);
    const std::string bytes = FormatPrFile(image, 0, "ABC");
    const std::string head = Line("DriverCode=0") + Line("DeviceType=ABC") + Line("40960=0") +
                             Line("40961=-1") + Line("40962=0") + Line("40963=16");
    EXPECT_EQ(bytes.substr(0, head.size()), head);
    EXPECT_TRUE(bytes.ends_with(Line("41471=0")));
    std::size_t lines = 0;
    for (std::size_t at = 0; (at = bytes.find(std::string("\r\n\0", 3), at)) != std::string::npos; at += 3)
        ++lines;
    EXPECT_EQ(lines, 514u);
    EXPECT_EQ(bytes.find('\n', bytes.find("41471=0")), bytes.size() - 2);

    // A device type in Chinese is written in code page 936; CR and LF in it are dropped.
    const std::string chinese = FormatPrFile(image, -3, "伺服\r\nA");
    const std::string chineseHead = Line("DriverCode=-3") + Line("DeviceType=\xCB\xC5\xB7\xFE"
                                                                 "A");
    EXPECT_EQ(chinese.substr(0, chineseHead.size()), chineseHead);
}

TEST(PrFile, WrittenFileReadsBackToTheSameImageAndReplacesTheOldFile) {
    testutil::TempDir dir;
    const std::string path = dir / "paths.Pr";
    {
        std::ofstream old(path, std::ios::binary);
        old << std::string(40000, 'x');
    }
    CPrParameter image;
    image.Init();
    std::mt19937 random(7);
    for (unsigned r = REG_PR_AREA; r <= REG_PR_AREA_LAST; ++r)
        image.SetValue(r, static_cast<std::uint16_t>(random()));
    image.SetValue(REG_PR_AREA, 0x8000);
    image.SetValue(REG_PR_AREA_LAST, 0x7FFF);
    g_DriverCode = 42;
    g_DriveModel = "PQV2-0400";
    ASSERT_EQ(WritePrFile(path, image), TextFileWrite::Written);
    EXPECT_EQ(testutil::ReadBytes(path), FormatPrFile(image, 42, "PQV2-0400"));

    g_DriverCode = 0;
    g_DriveModel = "";
    CPrParameter back;
    back.Init();
    const PrFileReadResult result = ReadPrFile(path, back);
    EXPECT_EQ(result.status, TextFileRead::Read);
    EXPECT_EQ(result.rejectedLine, -1);
    EXPECT_EQ(result.linesTaken, 514);
    EXPECT_EQ(back, image);
    EXPECT_EQ(g_DriverCode, 42);
    EXPECT_EQ(g_DriveModel, "PQV2-0400");
}

TEST(PrFile, ReadingStopsAtTheFirstBadLineKeepingTheLinesBefore) {
    struct Case {
        std::string bytes;
        int rejected, taken;
        int a001; // word of 0xA001 afterwards (it starts at 9)
    };
    const Case cases[] = {
        // Only the header: driver code and model, no register.
        {Line("DriverCode=5") + Line("DeviceType=XK3"), -1, 2, 9},
        {Line("DriverCode=5") + Line("DeviceType=XK3") + Line("40961=3") + Line("40962=70000") +
             Line("40963=4"),
         3, 3, 3},
        // An empty line (CR LF CR LF) is a bad line.
        {Line("DriverCode=5") + "\r\n\r\n" + Line("40961=3"), 1, 1, 9},
        // A last line without CR LF is no line; a lone CR or LF and 0 bytes are dropped.
        {Line("DriverCode=5") + Line("DeviceType=XK3") + "409\n61=\r1\r\n" + "40961=2", -1, 3, 1},
        // A parameter file read as a PR file stops at its class line.
        {Line("DriverCode=5") + Line("DeviceType=XK3") + Line("ParameterClass=1000") + Line("1=5:41"), 2, 2,
         9},
    };
    for (const Case& c : cases) {
        const PrFileContent content = ParsePrFile(c.bytes);
        EXPECT_EQ(content.rejectedLine, c.rejected);
        EXPECT_EQ(content.linesTaken, c.taken);
        CPrParameter image;
        image.SetValue(0xA001, 9);
        ApplyPrFile(content, image);
        EXPECT_EQ(image.Value(0xA001), c.a001);
        EXPECT_EQ(g_DriverCode, 5);
    }
    EXPECT_EQ(g_DriveModel, "XK3");
}

TEST(PrFile, ABlockIsWholeOnlyWhenTheFileSetsEveryRegisterOfIt) {
    std::string bytes = Line("DriverCode=5") + Line("DeviceType=XK3");
    // Block 0 whole; block 10 (12 registers) but its last; block 5 whole though in another order
    // and with a register twice.
    for (unsigned r = PrBlockFirst(0); r < PrBlockFirst(1); ++r)
        bytes += Line(std::to_string(r) + "=1");
    for (unsigned r = PrBlockFirst(10); r < REG_PR_AREA_LAST; ++r)
        bytes += Line(std::to_string(r) + "=1");
    for (unsigned r = PrBlockFirst(6) - 1; r >= PrBlockFirst(5); --r)
        bytes += Line(std::to_string(r) + "=1");
    bytes += Line(std::to_string(PrBlockFirst(5)) + "=2");
    const PrFileContent content = ParsePrFile(bytes);
    ASSERT_EQ(content.rejectedLine, -1);
    std::array<bool, PR_BLOCKS> expected{};
    expected[0] = expected[5] = true;
    EXPECT_EQ(WholePrBlocks(content), expected);
    EXPECT_EQ(PrRegistersSet(content), 50 + 11 + 50);

    // What a read says of a file that stops at a bad line: the line, and what the lines before set.
    testutil::TempDir dir;
    testutil::WriteBytes(dir / "bad.Pr", bytes + Line("40961=" + std::string(60, '7')));
    CPrParameter image;
    const PrFileReadResult result = ReadPrFile(dir / "bad.Pr", image);
    EXPECT_TRUE(result.applied);
    EXPECT_EQ(result.rejectedLine, content.linesTaken);
    EXPECT_EQ(result.rejectedText, "40961=" + std::string(34, '7') + "...");
    EXPECT_EQ(result.wholeBlocks, expected);
    // A file of another kind sets no block.
    testutil::WriteBytes(dir / "other.Pr",
                         Line("DriverCode=5") + Line("DeviceType=XK3") + Line("ParameterClass=1000"));
    const PrFileReadResult other = ReadPrFile(dir / "other.Pr", image);
    EXPECT_FALSE(other.applied);
    EXPECT_EQ(other.wholeBlocks, (std::array<bool, PR_BLOCKS>{}));
    EXPECT_EQ(other.rejectedText, "ParameterClass=1000");
}

TEST(PrFile, FilesThatCannotBeReadOrWrittenChangeNothing) {
    testutil::TempDir dir;
    CPrParameter image;
    image.SetValue(0xA001, 9);
    EXPECT_EQ(ReadPrFile(dir / "missing.Pr", image).status, TextFileRead::NotOpened);
    EXPECT_EQ(image.Value(0xA001), 9);
    EXPECT_EQ(WritePrFile(dir / "no/such/folder.Pr", image), TextFileWrite::NotOpened);
}

} // namespace
