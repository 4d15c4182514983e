// The pages' rules without widgets: the mode word's text and fields, the checks of the path table
// and the control settings, the words the control page stores, the hand page's record and pins.
#include "pr/PrPageRules.h"

#include <gtest/gtest.h>

#include <map>

// Each part of the text comes from its own bits. In 0x4521 the low nibble 1 gives P, clear bit 4
// gives "_", bits 6-7 at 0 give ABS, set bit 14 adds a jump, which set bit 5 makes CJ rather than
// SJ, and the bits from 8 up give its target 5. With bit 14 clear the text ends in END, except for
// HOME, which shows neither a command nor END.
TEST(PrModeWordText, ShowsEveryFieldOfTheWord) {
    const struct {
        int word;
        const char* text;
    } cases[] = {
        {0x4521, "4521H:_,P,ABS,CJ 5"},
        {0x0013, "0013H:!,HOME"},
        {0x0042, "0042H:_,V,INC,END"},
        {0, "0000H:_,END"},
        {0x4F81, "4F81H:_,P,REL,SJ15"},
        {0x00C2, "00C2H:_,V,CAP,END"},
        // Sign-extended words show their low 16 bits.
        {static_cast<int>(0xFFFFC5D1u), "C5D1H:!,P,CAP,SJ 5"},
        // Types 4..15 carry no type: the command part alone.
        {0x0004, "0004H:_,ABS,END"},
        {0x4A5F, "4A5FH:!,INC,SJ10"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatPrModeWord(c.word), c.text) << std::hex << c.word;
}

// Only the hexadecimal digits at the start count; the words after "H:" are not needed, as the bare
// "0" shows. The result is signed, so C5D1H comes back as -14895, the same int that a
// sign-extended register word holds.
TEST(PrModeWordText, ReadsBackTheWordAsSigned16Bits) {
    EXPECT_EQ(ReadPrModeText("4521H:_,P,ABS,CJ 5"), 0x4521);
    EXPECT_EQ(ReadPrModeText("C5D1H:!,P,CAP,SJ 5"), static_cast<int>(0xFFFFC5D1u));
    EXPECT_EQ(ReadPrModeText("0"), 0); // a deleted row
    // No text and no digits give no value at all, so a caller can tell them from a real word 0.
    EXPECT_EQ(ReadPrModeText(""), std::nullopt);
    EXPECT_EQ(ReadPrModeText("zzH:"), std::nullopt);
    // Five digits do not fit in 16 bits; the text is refused, not cut to 2345H.
    EXPECT_EQ(ReadPrModeText("12345H:"), std::nullopt);
}

TEST(PrModeWordFields, FieldsWithoutAnEntryKeepTheirBitsOnComposing) {
    // Every field that has an entry: composing gives the word back.
    for (int word : {0x4521, 0x0013, 0x0042, 0, 0x4F81, 0x00C2, 0x7FF3 & ~0x2000})
        EXPECT_EQ(JoinPrModeWord(SplitPrModeWord(word), word), word) << std::hex << word;

    // Type 5 and target 0x2A have no entry: they stay while the other fields change.
    const int odd = 0x8000 | 0x4000 | (0x2A << 8) | 0x05;
    // The word is 0xEA05. Splitting marks a field without an entry as -1, and joining takes that
    // -1 as "keep the bits of the old word", which is why JoinPrModeWord needs the old word as
    // well.
    PrModeFields f = SplitPrModeWord(odd);
    EXPECT_EQ(f.type, -1);
    EXPECT_EQ(f.target, -1);
    f.interrupt = true;
    f.command = 2;
    // Interrupt sets bit 4 and command 2 goes to bits 6-7 as 0x80, so 0xEA05 becomes 0xEA95 with
    // type 5 and target 0x2A untouched.
    EXPECT_EQ(JoinPrModeWord(f, odd), odd | 0x10 | 0x80);

    // A target picked replaces the whole field, bit 13 included.
    f.target = 3;
    // Type 1 over the old 5 shows that the old bits are cleared first: merely or-ing them would
    // leave 5. The same holds for the target, where 0x2A or-ed with 3 would give 0x2B. The result
    // is 0xC391, bits 14 and 15 still coming from the old word.
    f.type = 1;
    EXPECT_EQ(JoinPrModeWord(f, odd), 0x8000 | 0x4000 | 0x0300 | 0x10 | 0x80 | 0x01);
}

namespace {

// The leading "0" fills column 0, so mode is column 1 and byte is column 7. The column numbers in
// the expected faults count this way.
PrPathRowText Row(const char* mode, const char* pos, const char* speed, const char* acc, const char* dec,
                  const char* delay, const char* byte) {
    return {"0", mode, pos, speed, acc, dec, delay, byte};
}

const PrPathRowText kGood = Row("0001H:_,P,ABS,END", "1000", "300", "50", "60", "0", "0x00");

} // namespace

// A number that fits in 32 bits but not in its column is OutOfRange, such as 32768 for dec; one
// that does not fit in 32 bits, such as 99999999999, is NotANumber. The rows at both ends of the
// ranges are accepted, speed from -6000 to 6000 for instance.
TEST(PrPathValidate, RefusesTheFirstCellOutOfRangeOrNoNumber) {
    using Kind = PrPathFault::Kind;
    const struct {
        PrPathRowText row2; // the third row; rows 0, 1 and 3 are good
        std::optional<PrPathFault> fault;
    } cases[] = {
        {kGood, std::nullopt},
        {Row("0", "-2147483648", "-6000", "0", "32767", "2147483647", "FF"), std::nullopt},
        {Row("0", "0", "6000", "32767", "0", "0", "0x1F"), std::nullopt},
        {Row("0", "0", "6001", "0", "0", "0", "0"), PrPathFault{2, 3, Kind::OutOfRange}},
        {Row("0", "0", "-6001", "0", "0", "0", "0"), PrPathFault{2, 3, Kind::OutOfRange}},
        {Row("0", "0", "0", "-1", "0", "0", "0"), PrPathFault{2, 4, Kind::OutOfRange}},
        {Row("0", "0", "0", "0", "32768", "0", "0"), PrPathFault{2, 5, Kind::OutOfRange}},
        // Texts that are no number of their column's kind.
        {Row("", "0", "0", "0", "0", "0", "0"), PrPathFault{2, 1, Kind::NotANumber}},
        {Row("0", "12ab", "0", "0", "0", "0", "0"), PrPathFault{2, 2, Kind::NotANumber}},
        {Row("0", "0", "", "0", "0", "0", "0"), PrPathFault{2, 3, Kind::NotANumber}},
        {Row("0", "0", "0", "0", "0", "1.5", "0"), PrPathFault{2, 6, Kind::NotANumber}},
        {Row("0", "0", "0", "0", "0", "99999999999", "0"), PrPathFault{2, 6, Kind::NotANumber}},
        {Row("0", "0", "0", "0", "0", "0", "0xG1"), PrPathFault{2, 7, Kind::NotANumber}},
        // The earlier column is named first.
        {Row("0", "x", "7000", "0", "0", "0", "0"), PrPathFault{2, 2, Kind::NotANumber}},
    };
    for (const auto& c : cases) {
        // Good rows stand before and after the tested one, so a fault must carry row index 2 and
        // not just the first or last row.
        const std::optional<PrPathFault> fault = ValidatePrPathRows({kGood, kGood, c.row2, kGood});
        // This has to stop the test on a mismatch, because the lines below read c.fault whenever a
        // fault was returned.
        ASSERT_EQ(fault.has_value(), c.fault.has_value()) << c.row2[3];
        if (fault) {
            EXPECT_EQ(fault->row, c.fault->row);
            EXPECT_EQ(fault->column, c.fault->column) << c.row2[3];
            EXPECT_EQ(fault->kind, c.fault->kind) << c.row2[3];
        }
    }
    // The row number appears twice, as the path and inside the brackets before the column. The
    // fault's kind picks which of the two messages follows.
    EXPECT_EQ(PrPathFaultText({2, 3, Kind::OutOfRange}, "Out of range", "No number"),
              "Path 2 [2,3],Out of range");
    EXPECT_EQ(PrPathFaultText({0, 7, Kind::NotANumber}, "Out of range", "No number"),
              "Path 0 [0,7],No number");
}

TEST(PrPathRows, ReadsEachColumnByItsKind) {
    // The values array starts at the position column, so values[4] is the delay. The byte column
    // is read as hexadecimal with or without 0x: "1F" is 31. Spaces around a number and a leading
    // plus are accepted.
    const PrPathRowValues v =
        ReadPrPathRow(Row("C5D1H:!,P,CAP,SJ 5", "-1000", " 300 ", "+50", "60", "7", "1F"));
    EXPECT_EQ(v.mode, static_cast<int>(0xFFFFC5D1u));
    EXPECT_EQ(v.values[0], -1000);
    EXPECT_EQ(v.values[1], 300);
    EXPECT_EQ(v.values[2], 50);
    EXPECT_EQ(v.values[4], 7);
    EXPECT_EQ(v.byte, 0x1F);
    EXPECT_EQ(ReadPrPathRow(Row("0", "0", "0", "0", "0", "0", "0x1F")).byte, 0x1F);
    EXPECT_EQ(ReadPrPathRow(Row("0", "0", "0", "0", "0", "0", "zz")).byte, std::nullopt);

    // Rows shown for the drive's path count: its low 16 bits, signed; at most 16.
    const struct {
        // A count of zero or below gives whenEmpty instead. 0xFFFF is -1 as a signed word and so
        // gives the 0 passed here, while 0x10005 loses its upper half and gives 5 rows.
        int count, whenEmpty, rows;
    } counts[] = {{0, 0, 0},   {0, 16, 16},     {-3, 16, 16},    {3, 0, 3},     {16, 0, 16},
                  {17, 0, 16}, {0x7FFF, 0, 16}, {0x10005, 0, 5}, {0xFFFF, 0, 0}};
    for (const auto& c : counts)
        EXPECT_EQ(PrPathRowCount(c.count, c.whenEmpty), c.rows) << c.count;
}

TEST(PrControlValidate, RefusesTheFirstEditOutOfItsBoundsOrWithoutNumber) {
    using Kind = PrControlFault::Kind;
    // These texts pass as a set, and each case below replaces one of them. The 0 in edit 1294 is
    // accepted although a fault of that edit reports 1 as shownLow: the shown bounds belong to the
    // message and are not the limits checked.
    const std::map<int, std::string> good = {
        {1289, "100000"}, {1290, "-100000"}, {1291, "0"},     {1292, "-5"},    {1293, "6000"},
        {1294, "0"},      {1295, "0"},       {1296, "32767"}, {1287, "32767"}, {1288, "1"}};
    const struct {
        // Id 0 stands for no replacement, so the good texts are checked as they are.
        int id;
        const char* text;
        std::optional<PrControlFault> fault;
    } cases[] = {
        {0, "", std::nullopt},
        {1293, "6001", PrControlFault{1293, 44004, 1, 6000, Kind::OutOfRange}},
        {1293, "-1", PrControlFault{1293, 44004, 1, 6000, Kind::OutOfRange}},
        {1293, "12abc", PrControlFault{1293, 44004, 1, 6000, Kind::NotANumber}}, // never sent as 12
        {1289, "1.5", PrControlFault{1289, 44082, 0, 0, Kind::NotANumber}},
        {1294, "6001", PrControlFault{1294, 44005, 1, 6000, Kind::OutOfRange}},
        {1295, "32768", PrControlFault{1295, 44006, 0, 32767, Kind::OutOfRange}},
        {1296, "-1", PrControlFault{1296, 44007, 0, 32767, Kind::OutOfRange}},
        {1287, "-1", PrControlFault{1287, 44008, 1, 32767, Kind::OutOfRange}},
        {1288, "40000", PrControlFault{1288, 44009, 1, 32767, Kind::OutOfRange}},
        {1288, "", PrControlFault{1288, 44009, 1, 32767, Kind::NotANumber}},
        {1290, "abc", PrControlFault{1290, 44083, 0, 0, Kind::NotANumber}},
        {1291, "99999999999", PrControlFault{1291, 44091, 0, 0, Kind::NotANumber}},
        {1289, "-2147483648", std::nullopt},
    };
    for (const auto& c : cases) {
        std::map<int, std::string> texts = good;
        if (c.id)
            texts[c.id] = c.text;
        // The rule gets its texts through a callback by edit id, which keeps it free of widgets.
        // at() throws for an id outside the map, so the test also fails if the rule asks for
        // another edit.
        const auto fault = ValidatePrControl([&](int id) { return texts.at(id); });
        ASSERT_EQ(fault.has_value(), c.fault.has_value()) << c.id << " " << c.text;
        if (fault) {
            EXPECT_EQ(fault->editId, c.fault->editId);
            EXPECT_EQ(fault->labelTextId, c.fault->labelTextId);
            EXPECT_EQ(fault->shownLow, c.fault->shownLow);
            EXPECT_EQ(fault->shownHigh, c.fault->shownHigh);
            EXPECT_EQ(fault->kind, c.fault->kind) << c.id << " " << c.text;
        }
    }
    // With two bad edits the first in checking order is named.
    std::map<int, std::string> two = good;
    // The checking order is not the order of the ids: 1294 is reported although 1288 is bad too
    // and has the lower id.
    two[1288] = "-1";
    two[1294] = "7000";
    EXPECT_EQ(ValidatePrControl([&](int id) { return two.at(id); })->editId, 1294);
}

TEST(PrControlStore, KeepsTheBitsThePageDoesNotShow) {
    // The four flags replace bits 0 to 3, the first flag being bit 0. True, false, true, false is
    // 5, and the upper bits 0x7FF0 stay.
    EXPECT_EQ(StorePrControlWord(0x7FF0, true, false, true, false), 0x7FF5);
    EXPECT_EQ(StorePrControlWord(0xF, false, false, false, false), 0);
    EXPECT_EQ(StorePrControlWord(-1, false, true, false, true), static_cast<int>(0xFFFFFFFAu));

    // Homing mode: bits above 8 are cleared; a method without a selection keeps bits 2-7.
    EXPECT_EQ(StorePrHomingModeWord(0xFE00, true, true, 8, true), 0x100 | (8 << 2) | 3);
    // Method 9 has no selection, so PrHomingMethod gives -1 for it; handing that -1 back here
    // keeps the 9 in the word. The first two flags are bits 0 and 1, the last one is bit 8.
    EXPECT_EQ(StorePrHomingModeWord(0xFE00 | (9 << 2), false, true, -1, false), (9 << 2) | 2);
    EXPECT_EQ(StorePrHomingModeWord(0x3F << 2, true, false, -1, true), 0x100 | (0x3F << 2) | 1);
    EXPECT_EQ(StorePrHomingModeWord(0, false, false, 0, false), 0);
    EXPECT_EQ(PrHomingMethod(8 << 2), 8);
    EXPECT_EQ(PrHomingMethod((9 << 2) | 3), -1);
}

TEST(PrHandRules, RecordPinsAndModeEntries) {
    // The record is made of four-byte numbers, highest byte first: 129 at offset 0, -1000 (FF FF
    // FC 18) at 8, 300 at 12, 50 at 16 and 60 at 20. Bytes 4 to 7 stay zero.
    const std::array<unsigned char, 32> expected = {0x00, 0x00, 0x00, 0x81, 0,    0, 0, 0, 0xFF, 0xFF, 0xFC,
                                                    0x18, 0x00, 0x00, 0x01, 0x2C, 0, 0, 0, 0x32, 0,    0,
                                                    0,    0x3C, 0,    0,    0,    0, 0, 0, 0,    0};
    EXPECT_EQ(PrPathRecordBytes(129, -1000, 300, 50, 60, 0), expected);
    EXPECT_EQ(PrBigEndian32(expected.data(), 8), -1000);
    EXPECT_EQ(PrBigEndian32(expected.data(), 12), 300);

    // The mode is the number after the colon, or the whole text when there is no colon.
    EXPECT_EQ(PrHandModeOfEntry("REL Pos:129"), 129);
    EXPECT_EQ(PrHandModeOfEntry("HOME:3"), 3);
    EXPECT_EQ(PrHandModeOfEntry("7"), 7);

    EXPECT_EQ(PrPinText(5), "0000 0101");
    EXPECT_EQ(PrPinText(0x1A), "0001 1010");
    // Only the low eight bits are shown, highest first in two groups of four, so 0x123 reads as
    // 0x23.
    EXPECT_EQ(PrPinText(0x123), "0010 0011");
    EXPECT_EQ(PrPinText(0), "0000 0000");
}

TEST(PrListValues, ShowAndReadHexadecimalOrDecimal) {
    EXPECT_EQ(FormatPrListValue(31, true), "0x1F");
    // Hexadecimal shows the 32 bits of the value without a sign, and reading 0XFFFFFFFF gives -1
    // again, so negative values survive the round trip in either form.
    EXPECT_EQ(FormatPrListValue(-1, true), "0xFFFFFFFF");
    EXPECT_EQ(FormatPrListValue(-1, false), "-1");
    EXPECT_EQ(ReadPrListValue(" 0x1F "), 31);
    EXPECT_EQ(ReadPrListValue("0XFFFFFFFF"), -1);
    EXPECT_EQ(ReadPrListValue("-250"), -250);
    EXPECT_EQ(ReadPrListValue("12ab"), std::nullopt);
    EXPECT_EQ(ReadPrListValue(""), std::nullopt);
}
