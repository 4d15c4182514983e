// The parameter list's rules without widgets: the value texts, register 255,
// the I/O function value, and the parameter file's bytes.
#include "brellix/ParameterValues.h"
#include "brellix/ZelParameterFile.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>

namespace brellix {
namespace {

// The words stand in the order edge, mode, direction, which is not the order of their bits: the
// cases below put mode in bit 0, edge in bit 1 and direction in bit 2 of register 255.
const SharedBitKeys kChinese{"边沿", "模式", "方向"};

// For address 255 the name selects which bit is shown, by the English word in either case or by
// the language's own word. So 0x5 (binary 101) shows "0" for an edge, as bit 1 is clear, and
// 0xFFFF shows "1" for a direction. A name with none of the words falls back to the whole register
// as a signed number, hence "-1" for "Other".
TEST(ParameterValues, ValueTexts) {
    const struct {
        std::uint16_t address;
        const char* name;
        std::uint16_t value;
        // Signedness changes the text of the same 16 bits: 0xFFFF is "65535" when unsigned and
        // "-1" when not.
        bool isUnsigned, isBits;
        const char* text;
    } cases[] = {
        {14, "Station range", 0xFFFF, true, false, "65535"},
        {165, "Pulse frequency limit", 50000, true, false, "50000"},
        {256, "Gain", 0xFFFF, false, false, "-1"},
        {256, "Gain", 32768, false, false, "-32768"},
        {255, "Pulse EDGE", 0x2, false, true, "1"},
        {255, "pulse edge", 0x5, false, true, "0"},
        {255, "Pulse MODE", 0x1, false, true, "1"},
        {255, "Motor DIRECTION", 0x4, false, true, "1"},
        {255, "Motor direction", 0xFFFF, false, true, "1"},
        {255, "电机方向", 0x4, false, true, "1"},
        {255, "脉冲边沿", 0x1, false, true, "0"},
        {255, "Other", 0xFFFF, false, true, "-1"},
        // Edge is looked for first: a name with both words shows bit 1.
        {255, "EDGE MODE", 0x1, false, true, "0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatParameterValue(c.address, c.name, c.value, c.isUnsigned, c.isBits, kChinese), c.text)
            << c.name << " " << c.value;
}

// The last row of each kind decides its value, which is shifted to its bit, and the shifted values
// are then combined. In the first case edge 1 gives 0x2 and direction 1 gives 0x4, together 0x6. A
// mode of 2 therefore lands on bit 1, and an edge row of 0 after it does not clear that bit again.
TEST(ParameterValues, ComposeSharedBits) {
    using Rows = std::vector<std::pair<std::string, std::string>>;
    const struct {
        const char* what;
        Rows rows;
        // The register's present value, from which every bit without a row is taken: with 0x7 and
        // only an edge of 0 listed, bits 0 and 2 survive as 0x5.
        std::uint16_t drive;
        std::uint16_t value;
    } cases[] = {
        {"all three", {{"Pulse EDGE", "1"}, {"Pulse MODE", "0"}, {"Motor DIRECTION", "1"}}, 0, 0x6},
        {"unlisted bits keep the drive's", {{"Pulse EDGE", "0"}}, 0x7, 0x5},
        {"only mode listed", {{"脉冲模式", "1"}}, 0x6, 0x7},
        {"bits above 2 stay", {{"Pulse MODE", "0"}}, 0xF8, 0xF8},
        {"a later row overrides", {{"Pulse MODE", "1"}, {"Pulse MODE", "0"}}, 0, 0},
        {"2 in mode reaches bit 1", {{"Pulse MODE", "2"}, {"Pulse EDGE", "0"}}, 0, 0x2},
        {"a row without a key changes nothing", {{"Other", "1"}}, 0x5, 0x5},
        {"letters count as 0", {{"Pulse EDGE", "x"}}, 0x2, 0x0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ComposeSharedBits(c.rows, kChinese, c.drive), c.value) << c.what;
}

// A language whose text for one of the three words is empty names no row by it: each row still
// finds its own bit by the English word, and none falls back to the edge.
TEST(ParameterValues, AnEmptyKeyTextMatchesNoName) {
    const SharedBitKeys missing[] = {
        {"", "模式", "方向"}, {"边沿", "", "方向"}, {"边沿", "模式", ""}, {"", "", ""}};
    // A plain substring search finds an empty word in every name, so the lookup has to pass over
    // empty words. Otherwise an empty edge word, looked for first, would claim the mode and
    // direction rows too.
    for (const SharedBitKeys& keys : missing) {
        EXPECT_EQ(SharedBitOfName("Pulse EDGE", keys), 1);
        EXPECT_EQ(SharedBitOfName("Pulse MODE", keys), 0);
        EXPECT_EQ(SharedBitOfName("Motor DIRECTION", keys), 2);
        // A name without a key must still give -1, since that result is what keeps unrelated rows
        // from changing a bit.
        EXPECT_EQ(SharedBitOfName("Other", keys), -1);
        EXPECT_EQ(FormatParameterValue(255, "Pulse MODE", 0x1, false, true, keys), "1");
        EXPECT_EQ(ComposeSharedBits({{"Motor DIRECTION", "1"}}, keys, 0), 0x4);
    }
}

TEST(ParameterValues, IoFunctionParametersAndTheirLists) {
    // Both ends of the address range 101 to 120 belong to it, for each of these three drive codes.
    for (std::int16_t code : {0x100, 0x101, 0x102}) {
        EXPECT_TRUE(IsIoFunctionParameter(code, 101));
        EXPECT_TRUE(IsIoFunctionParameter(code, 120));
        EXPECT_FALSE(IsIoFunctionParameter(code, 100));
        EXPECT_FALSE(IsIoFunctionParameter(code, 121));
    }
    // Address 105 lies inside the range, so here it is the drive code alone that rules the
    // parameter out.
    EXPECT_FALSE(IsIoFunctionParameter(0x120, 105));
    EXPECT_FALSE(IsIoFunctionParameter(0, 105));
    EXPECT_EQ(IoPinOfName("SI5 input function"), IoPin::Input);
    EXPECT_EQ(IoPinOfName("so1 output"), IoPin::Output);
    // Input is looked for first, so a name holding both words counts as an input.
    EXPECT_EQ(IoPinOfName("SI and SO"), IoPin::Input);
    EXPECT_EQ(IoPinOfName("Gain"), IoPin::None);
    EXPECT_EQ(IoFunctionTextIds(0x101, IoPin::Input), (std::pair{40020, 40028}));
    EXPECT_EQ(IoFunctionTextIds(0x100, IoPin::Output), (std::pair{40030, 40033}));
    EXPECT_EQ(IoFunctionTextIds(0x102, IoPin::Input), (std::pair{40040, 40054}));
    EXPECT_EQ(IoFunctionTextIds(0x102, IoPin::Output), (std::pair{40060, 40066}));
    // A drive code without function lists gives a pair of zeros instead of another drive's list.
    EXPECT_EQ(IoFunctionTextIds(0x120, IoPin::Input), (std::pair{0, 0}));
}

// An item's prefix has two kinds of failure: no value when nothing stands before a colon, and -1
// when something does but is not hexadecimal. ComposeIoValue treats both alike and leaves the
// function bits as they were.
TEST(ParameterValues, IoFunctionValue) {
    EXPECT_EQ(ItemHexPrefix("14:EMG"), 0x14);
    EXPECT_EQ(ItemHexPrefix("2A:Path"), 0x2A);
    EXPECT_EQ(ItemHexPrefix(":x"), std::nullopt);
    EXPECT_EQ(ItemHexPrefix("no colon"), std::nullopt);
    EXPECT_EQ(ItemHexPrefix("G1:bad"), -1);
    // Read as decimal, unlike the function prefix: as hexadecimal the same text would give 21.
    EXPECT_EQ(ItemDecimalPrefix("15:500ms"), 15);

    // 0x314: function 0x14, A connection, filter 3; B connection makes it 0x394.
    EXPECT_EQ(ComposeIoValue(0x314, 0x14, true, 3), 0x394);
    // An output keeps bits 8-11 and bit 6; a new function keeps 0xF80 in bits 7-11.
    EXPECT_EQ(ComposeIoValue(0xF80, 0x2, true, 15), 0xF82);
    // Without a filter choice bits 8-11 stay as they are, and so do bits 6 and 12; only the
    // function in bits 0-5 changes, from 0 to 5.
    EXPECT_EQ(ComposeIoValue(0x1F40, 0x5, false, std::nullopt), 0x1F45);
    // No function list, or a code that is no function code: bits 0-5 stay.
    EXPECT_EQ(ComposeIoValue(0x314, std::nullopt, false, 3), 0x314);
    EXPECT_EQ(ComposeIoValue(0x314, -1, false, 3), 0x314);
    // 0x40 is one more than six bits hold. Cut to six bits it would become function 0 and turn
    // 0x314 into 0x300, so the code is ignored as a whole.
    EXPECT_EQ(ComposeIoValue(0x314, 0x40, false, 3), 0x314);

    // The text is hexadecimal without a prefix, which is why "0x10" is refused further down.
    EXPECT_EQ(IoValueOfText("394"), 0x394);
    EXPECT_EQ(IoValueOfText("0314"), 0x314);
    // An empty text is the value 0, not a refusal; callers can tell it from a text that is no
    // number.
    EXPECT_EQ(IoValueOfText(""), 0);
    EXPECT_EQ(IoValueOfText(" 1A "), 0x1A);
    // More than 32 bits is no value of the register: the value stays rather than being cut.
    for (const char* text : {"-", "+1", "1.5", "G", "0x10", "123456789"})
        EXPECT_EQ(IoValueOfText(text), std::nullopt) << text;
}

// Lets the cases below be written as ordinary UTF-8 literals while the parser gets the two-byte
// little-endian characters it expects.
std::string Utf16(const std::string& utf8) {
    return Utf8ToUtf16Le(utf8);
}

TEST(ZelParameterFileFormat, WrittenByteForByte) {
    const std::vector<ParameterRow> rows = {
        {"14", "1", "通讯站号范围", "1000", "0~65535", "", "无符号数"},
        {"255", "4", "Pulse EDGE", "1", "0~1", "", "0: rising"},
    };
    // The drive code goes in as 0x101 and is written in decimal, 257.
    const std::string bytes = FormatZelParameterFile(0x101, "ZEL3-0101", rows);
    const std::string expected = "DriverCode|257\r\nDriverType|ZEL3-0101\r\n"
                                 "14|1|通讯站号范围|1000|0~65535||无符号数\r\n"
                                 "255|4|Pulse EDGE|1|0~1||0: rising\r\n";
    ASSERT_EQ(bytes.size() % 2, 0u);
    // The length is passed explicitly because the literal holds zero bytes, at which a plain C
    // string would end.
    EXPECT_EQ(bytes.substr(0, 6), std::string("D\0r\0i\0", 6)); // no byte-order mark
    std::string back;
    ASSERT_TRUE(Utf16LeToUtf8(bytes, back));
    EXPECT_EQ(back, expected);
    EXPECT_EQ(bytes.substr(bytes.size() - 4), std::string("\r\0\n\0", 4));
    // 通 is U+901A.
    EXPECT_NE(bytes.find(std::string("\x1A\x90", 2)), std::string::npos);
    // A negative drive code as signed 16 bits.
    std::string negative;
    Utf16LeToUtf8(FormatZelParameterFile(-2, "", {}), negative);
    EXPECT_EQ(negative, "DriverCode|-2\r\nDriverType|\r\n");

    ZelParameterFile file;
    ASSERT_EQ(ParseZelParameterFile(bytes, file), ZelFileParse::Ok);
    EXPECT_EQ(file.driverCode, 0x101);
    EXPECT_EQ(file.driverType, "ZEL3-0101");
    EXPECT_EQ(file.rows, rows);
    EXPECT_TRUE(file.skippedLines.empty());
    EXPECT_TRUE(file.badValues.empty());
    // Writing what was read must give the same bytes, so loading and saving a file unchanged does
    // not alter it.
    EXPECT_EQ(FormatZelParameterFile(0x101, *file.driverType, file.rows), bytes);
}

// The two header lines are known by their position, not their words, so "DC|1" serves as well as
// "DriverCode|1". The text after the first '|' counts, provided that '|' is not at position 1;
// otherwise the code stays 0 and the type has no value.
TEST(ZelParameterFileFormat, ReadingOddLines) {
    const struct {
        const char* what;
        std::string text;
        std::int32_t code;
        std::optional<std::string> type;
        std::vector<ParameterRow> rows;
        std::vector<int> skipped;
    } cases[] = {
        {"headers without '|'", "DriverCode257\r\nDriverType\r\n", 0, std::nullopt, {}, {}},
        {"'|' at position 1", "D|257\r\nT|x\r\n", 0, std::nullopt, {}, {}},
        {"code with letters after", "DriverCode|257abc\r\nDriverType|A|B\r\n", 257, "A|B", {}, {}},
        {"short row repeats its last field",
         "DC|1\r\nDT|x\r\n20|2|7\r\n",
         1,
         "x",
         {{"20", "2", "7", "7", "7", "7", "7"}},
         {}},
        {"'|' in a remark stays in it",
         "DC|1\r\nDT|x\r\n20|2|N|3|0~9|mm|a|b|c\r\n",
         1,
         "x",
         {{"20", "2", "N", "3", "0~9", "mm", "a|b|c"}},
         {}},
        {"LF only", "DC|1\nDT|x\n20|2|N|3|0~9|mm|r\n", 1, "x", {{"20", "2", "N", "3", "0~9", "mm", "r"}}, {}},
        {"no end on the last line",
         "DC|1\r\nDT|x\r\n20|2|N|3|0~9||r",
         1,
         "x",
         {{"20", "2", "N", "3", "0~9", "", "r"}},
         {}},
        {"empty row and bad addresses skipped",
         "DC|1\r\nDT|x\r\n\r\nabc|1|N|0|||\r\n70000|1|N|0|||\r\n-1|1|N|0|||\r\n"
         " 5|1|N|0|||\r\n65535|1|N|0|||\r\n",
         1,
         "x",
         {{"65535", "1", "N", "0", "", "", ""}},
         {3, 4, 5, 6, 7}},
        {"only the headers", "DC|1\r\nDT|x\r\n", 1, "x", {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ZelParameterFile file;
        ASSERT_EQ(ParseZelParameterFile(Utf16(c.text), file), ZelFileParse::Ok);
        EXPECT_EQ(file.driverCode, c.code);
        EXPECT_EQ(file.driverType, c.type);
        EXPECT_EQ(file.rows, c.rows);
        EXPECT_EQ(file.skippedLines, c.skipped);
        // An empty range text sets no limit: the value 0 of address 65535 passes without one.
        EXPECT_TRUE(file.badValues.empty());
    }
}

// A value that is no whole number, lies outside its row's range or beyond 16 bits is a bad line:
// the row is listed without it, and the line is named.
TEST(ZelParameterFileFormat, ValuesThatAreNoNumberOrOutsideTheirRangeAreNotLoaded) {
    const std::string text = "DC|1\r\nDT|x\r\n"
                             "256|1|Gain|x9|0~5000||\r\n"        // line 3: no number
                             "257|2|Time|5001|0~5000||\r\n"      // line 4: beyond the range
                             "258|3|Speed| -7 |-1000~5000||\r\n" // blanks around a number
                             "14|4|Lines|70000|0~99999||\r\n"    // line 6: beyond 16 bits
                             "18|5|Count|1.5|0~65535||\r\n"      // line 7: a fraction
                             "165|6|Limit|65535|0~65535||\r\n";
    ZelParameterFile file;
    ASSERT_EQ(ParseZelParameterFile(Utf16(text), file), ZelFileParse::Ok);
    ASSERT_EQ(file.rows.size(), 6u);
    std::vector<std::string> values;
    for (const ParameterRow& row : file.rows)
        values.push_back(row[kValueColumn]);
    // A refused value becomes empty while its row stays, and an accepted one keeps its text,
    // blanks included. The last row shows that the upper limit itself is allowed.
    EXPECT_EQ(values, (std::vector<std::string>{"", "", " -7 ", "", "", "65535"}));
    std::vector<std::tuple<int, std::size_t, std::string, std::string>> bad;
    // The line counts from 1 within the file and the row from 0 within the list. They differ by 3
    // here only because no line was skipped.
    for (const ZelBadValue& b : file.badValues)
        bad.emplace_back(b.line, b.row, b.name, b.text);
    EXPECT_EQ(
        bad,
        (std::vector<std::tuple<int, std::size_t, std::string, std::string>>{
            {3, 0, "Gain", "x9"}, {4, 1, "Time", "5001"}, {6, 3, "Lines", "70000"}, {7, 4, "Count", "1.5"}}));
    EXPECT_TRUE(file.skippedLines.empty());
}

// Two results are kept apart: bytes that cannot be UTF-16 text, and well-formed text without a
// line. The 8-bit text has 42 bytes, an even number, and its pairs form valid characters, but none
// of them is a line feed, so it counts as having no lines.
TEST(ZelParameterFileFormat, BytesThatAreNoParameterFile) {
    ZelParameterFile file;
    const std::string good = Utf16("DC|1\r\nDT|x\r\n1|1|N|1|||\r\n");
    // One byte less makes the length odd, so the last character is only half there.
    EXPECT_EQ(ParseZelParameterFile(good.substr(0, good.size() - 1), file), ZelFileParse::NotUtf16);
    // The same text in 8-bit characters.
    EXPECT_EQ(ParseZelParameterFile("DriverCode|257\r\nDriverType|x\r\n1|1|N|1|||\r\n", file),
              ZelFileParse::NoLines);
    // A zero character inside the text is refused, although it is a valid code unit.
    EXPECT_EQ(ParseZelParameterFile(std::string("C\0|\0\0\0\n\0", 8), file), ZelFileParse::NotUtf16);
    // A high surrogate followed by a line feed instead of its low half; the next case is a low
    // surrogate with no high one before it.
    EXPECT_EQ(ParseZelParameterFile(std::string("\x00\xD8\n\0", 4), file), ZelFileParse::NotUtf16);
    EXPECT_EQ(ParseZelParameterFile(std::string("\x00\xDC\n\0", 4), file), ZelFileParse::NotUtf16);
    EXPECT_EQ(ParseZelParameterFile("", file), ZelFileParse::NoLines);
    // A character beyond the basic plane goes as a surrogate pair and comes back.
    std::string back;
    // The four UTF-8 bytes are U+1F600, which becomes the pair D83D DE00, again four bytes.
    ASSERT_TRUE(Utf16LeToUtf8(Utf16("\xF0\x9F\x98\x80"), back));
    EXPECT_EQ(back, "\xF0\x9F\x98\x80");
}

} // namespace
} // namespace brellix
