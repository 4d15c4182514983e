// The object dictionary editor's rules without widgets: slots, the transfer plans, formats, tree,
// filters, watch keys, command words and the file.
#include "objdict/ObjDicModel.h"

#include "params/ParameterFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <tuple>

namespace {

// A table with a few named entries, as the database load leaves it.
struct Entry {
    // Picks the slot that Fill writes to, so it must lie in one of the table's three blocks.
    std::uint16_t address;
    // Signed, so an index above 0x7FFF needs a cast, as 0x8001 does in the filter test.
    std::int16_t index, sub;
    std::uint32_t attribute;
    const char* objectType;
    const char* dataType;
};
// Allocates the full table and describes only the given slots; values and their known marks are
// left for the test to set. A failed assertion here leaves Fill alone, and the calling test runs
// on.
void Fill(CParameterTable& t, const std::vector<Entry>& entries) {
    t.Allocate(OD_TABLE_SLOTS);
    for (const Entry& e : entries) {
        CParameterRecord* r = t.RecordOf(e.address);
        ASSERT_NE(r, nullptr) << e.address;
        r->Address = e.address;
        // The name is what makes a slot an object: unnamed slots are not listed, and the file
        // treats named objects without a known value differently from unnamed slots.
        r->Name = "object";
        r->ObjectIndex = e.index;
        r->SubIndex = e.sub;
        r->Attribute = e.attribute;
        r->ObjectType = e.objectType;
        r->DataType = e.dataType;
    }
}

TEST(ObjDicSlots, AddressesOfTheThreeBlocksAndNothingElse) {
    // An object takes two registers, so both addresses of a pair give one slot. The first block
    // has slot = address / 2, as 0x0012 gives 9. The windows follow on: 0xB24E is 512 + 0x34E / 2
    // = 935, and 0xB3CC is 936 + 0x17C / 2 = 1126. Addresses between or after the blocks give -1.
    const std::pair<unsigned, int> cases[] = {{0x0000, 0},    {0x0001, 0},    {0x0012, 9},   {0x03FE, 511},
                                              {0x03FF, 511},  {0xAF00, 512},  {0xB24E, 935}, {0xB250, 936},
                                              {0xB3CC, 1126}, {0xB3CD, 1126}, {0x0400, -1},  {0xAEFF, -1},
                                              {0xB3CE, -1},   {0xFFFF, -1}};
    for (auto [address, slot] : cases)
        EXPECT_EQ(GetParameterSlot(address), slot) << std::hex << address;
}

TEST(ObjDicTransfers, ChunkPlansAndRequestCounts) {
    // A chunk holds up to 50 objects and the last one takes the rest. The first block's 512
    // objects make ten full chunks and one of 12, which starts at 2 * 500 = 0x03E8.
    struct Case {
        OdBlockDef block;
        int chunks, last;
        std::uint16_t lastFirst;
    } cases[] = {{OD_FIRST_BLOCK, 11, 12, 0x03E8}, {OD_BLOCK_A, 9, 24, 0xB220}, {OD_BLOCK_B, 4, 41, 0xB37C}};
    for (const Case& c : cases) {
        const auto plan = OdChunkPlan(c.block);
        ASSERT_EQ(static_cast<int>(plan.size()), c.chunks);
        EXPECT_EQ(plan.back().objects, c.last);
        EXPECT_EQ(plan.back().first, c.lastFirst);
        // The last chunk must end exactly where the block ends, so no register is left out or read
        // beyond it.
        EXPECT_EQ(plan.back().first + 2 * c.last, c.block.base + 2 * c.block.objects);
    }
    // One read for each chunk of the three blocks: 11 + 9 + 4 = 24.
    EXPECT_EQ(OdValueUploadPlan().size(), 24u);
    // The 13 reads of 0x0002 are the window attributes, 9 + 4. 0x0004 adds three planes for window
    // B's 4 chunks, 13 + 12 = 25. 0x0001 adds three planes for the first block's 11 chunks, 13 +
    // 33 = 46. 0x0005 has both, 58. Zero and -1 plan nothing.
    const std::pair<int, std::size_t> flags[] = {{0, 0},       {-1, 0},      {0x0002, 13},
                                                 {0x0004, 25}, {0x0001, 46}, {0x0005, 58}};
    for (auto [f, n] : flags)
        EXPECT_EQ(OdDataUploadPlan(f).size(), n) << f;
    // Flags 0x0005: per chunk of the first block maximum, minimum, attribute; then the window
    // attributes; then window B's three planes per chunk; progress after each chunk's last read.
    const auto plan = OdDataUploadPlan(0x0005);
    EXPECT_EQ(plan[0].reg, PLANE_MAXIMUM);
    EXPECT_EQ(plan[1].reg, PLANE_MINIMUM);
    EXPECT_EQ(plan[2].reg, PLANE_ATTRIBUTE);
    EXPECT_TRUE(plan[2].progressAfter && !plan[1].progressAfter);
    // The first block takes 3 * 11 = 33 reads, so the window attributes start at index 33 and
    // those of window B at 33 + 9 = 42.
    EXPECT_EQ(plan[33].reg, OD_WINDOW_A_ATTRIBUTE);
    // reg is the register the plane is read from; objectReg names the objects that the result
    // belongs to.
    EXPECT_EQ(plan[33].objectReg, OD_WINDOW_A);
    EXPECT_EQ(plan[42].reg, OD_WINDOW_B_ATTRIBUTE);
    EXPECT_EQ(plan[46].reg, OD_WINDOW_B_MAX);
    // The last of window B's chunks starts after 150 objects, which is 300 registers into the
    // plane.
    EXPECT_EQ(plan[57].reg, OD_WINDOW_B_DEFAULT + 300);
    EXPECT_EQ(plan[57].objects, 41);
    EXPECT_EQ(plan[57].plane, OdPlane::Default);
}

TEST(ObjDicTransfers, DownloadSendsOnlyChunksOfKnownValues) {
    CParameterTable t;
    t.Allocate(OD_TABLE_SLOTS);
    std::vector<int> skipped;
    // In a newly allocated table no value is known, so all 24 chunks are skipped and nothing would
    // be sent.
    EXPECT_TRUE(OdDownloadPlan(t, &skipped).empty());
    EXPECT_EQ(skipped.size(), 24u);
    // Every value read but one of window A's second chunk.
    for (const OdRead& r : OdValueUploadPlan()) {
        // Four bytes for each object, highest byte first. Object n gets 0x80 in front and n at the
        // end, that is 0x80000000 + n, so a wrong byte order or a lost sign bit shows.
        std::vector<unsigned char> bytes(4 * r.objects);
        for (int n = 0; n < r.objects; ++n)
            bytes[4 * n + 3] = static_cast<unsigned char>(n), bytes[4 * n] = 0x80;
        ApplyOdRead(t, {r, OdValuesOfBytes(bytes.data(), r.objects)});
    }
    // Object 57 lies in window A's second chunk, objects 50-99. That is plan index 11 + 1 = 12,
    // and this single unknown value holds back the whole chunk.
    t.RecordOf(OD_WINDOW_A + 2 * 57)->ValueKnown = 0;
    skipped.clear();
    const auto writes = OdDownloadPlan(t, &skipped);
    EXPECT_EQ(skipped, std::vector<int>{12});
    ASSERT_EQ(writes.size(), 23u);
    EXPECT_EQ(writes[0].bytes[0], 0x80);
    // Byte 7 is the lowest byte of object 1, so the values go out in the byte order they came in.
    EXPECT_EQ(writes[0].bytes[7], 1);
    EXPECT_EQ(t.GetValue(2), static_cast<int>(0x80000001));
    // A failed read changes nothing.
    ApplyOdRead(t, {OdValueUploadPlan()[0], {}});
    // The failed read was passed in as an empty value list, and the value set before it must still
    // be there.
    EXPECT_EQ(t.GetValue(2), static_cast<int>(0x80000001));
}

TEST(ObjDicDisplay, FormatsByCodeAndCombo) {
    // text4 carries the visible bit as well, so the text type must be recognised among other
    // attribute bits.
    const std::uint32_t text4 = PARA_TYPE_TEXT4 | PARA_ATTR_VISIBLE, hex = PARA_ATTR_HEX, plain = 0;
    EXPECT_EQ(OdDisplayCode("Default", text4), OD_DISPLAY_TEXT4);
    EXPECT_EQ(OdDisplayCode("Default", hex | 0x100), OD_DISPLAY_HEX);
    EXPECT_EQ(OdDisplayCode("Default", plain), OD_DISPLAY_DEC);
    // A format chosen in the combo overrides the attribute. Only "Default" looks at the attribute,
    // and an unknown choice counts as decimal.
    EXPECT_EQ(OdDisplayCode("Hex", text4), OD_DISPLAY_HEX);
    EXPECT_EQ(OdDisplayCode("Dec", hex), OD_DISPLAY_DEC);
    EXPECT_EQ(OdDisplayCode("other", hex), OD_DISPLAY_DEC);
    // The first character sits in the lowest byte, so the text "1234" reads 0x34333231 in hex.
    const std::int32_t chars = '1' | '2' << 8 | '3' << 16 | '4' << 24;
    struct Case {
        std::int32_t v;
        int code;
        const char* text;
    } cases[] = {{-5, 10, "-5"},        {-1, 16, "0xFFFFFFFF"},       {255, 16, "0xFF"},
                 {chars, 2048, "1234"}, {'A' | 'B' << 8, 2048, "AB"}, {chars, 16, "0x34333231"}};
    for (const Case& c : cases)
        EXPECT_EQ(FormatOdValue(c.v, c.code), c.text);
    EXPECT_EQ(FormatOdRange(-10, 20, 10), "-10~20");
    EXPECT_EQ(FormatOdRange(0, 0xFFFF, 16), "0x0~0xFFFF");

    // A text object shows what is printable, a placeholder for any other byte: a range of
    // 0..0x7FFFFFFF holds bytes no text has; a double-byte character of the files' code page shows.
    const auto bytes = [](std::uint8_t a, std::uint8_t b, std::uint8_t c, std::uint8_t d) {
        // The highest byte is widened to unsigned first, because a byte from 0x80 up shifted by 24
        // does not fit a signed int.
        return static_cast<std::int32_t>(a | b << 8 | c << 16 | static_cast<std::uint32_t>(d) << 24);
    };
    // A byte that starts no valid pair costs one placeholder, and reading goes on with the very
    // next byte. In FF 41 81 20 the space after 0x81 is therefore still shown.
    const struct {
        std::int32_t v;
        const char* text;
    } texts[] = {
        {0x7FFFFFFF, "...."},
        {bytes('A', 0x01, 'B', 0x7F), "A.B."},
        {bytes(0xD6, 0xD0, 'x', 0), "\xE4\xB8\xAD"
                                    "x"},       // GBK D6D0 is U+4E2D
        {bytes(0xFF, 'A', 0x81, 0x20), ".A. "}, // a lead byte whose trail byte is no trail byte
        {bytes(0x80, 0, 'Z', 'Z'), "."},        // the text ends at its first 0
    };
    for (const auto& t : texts)
        EXPECT_EQ(FormatOdValue(t.v, OD_DISPLAY_TEXT4), t.text) << std::hex << t.v;
    // The lower limit 0 starts with a 0 byte and is an empty text, so nothing stands before the
    // tilde.
    EXPECT_EQ(FormatOdRange(0, 0x7FFFFFFF, OD_DISPLAY_TEXT4), "~....");
}

TEST(ObjDicTree, ItemRanges) {
    // The texts of the two named nodes are passed in, so the lookup compares an item with the
    // caller's texts and not with fixed ones.
    const std::string comm = "Communication", maker = "Maker";
    struct Case {
        const char* text;
        std::uint16_t low, high;
    } cases[] = {
        {"1000h", 0x1000, 0x1600}, {"1C00h", 0x1C00, 0x2000},           {"2600h", 0x2600, 0x3000},
        {"3000h", 0x3000, 0x3FFF}, {"5000h", 0x5000, 0x5FFF},           {"Communication", 0x1000, 0x1600},
        {"Maker", 0x2000, 0x2100}, {"CiA 402 objects", 0x6000, 0x6503}, {"Root", 0x1000, 0x1600}};
    // "Root" matches no node and gets the same range as the communication objects.
    for (const Case& c : cases)
        EXPECT_EQ(OdTreeRange(c.text, comm, maker), std::make_pair(c.low, c.high)) << c.text;
}

TEST(ObjDicFilters, ListedFilteredSearchedAndSorted) {
    CParameterTable t;
    // The entry at 0xB240 is the one whose attribute lacks the 0x40 bit; it is listed only when
    // the second argument of IsOdEntryListed is true.
    Fill(t, {{0xAF80, 0x6041, 0, 0x21041, "VAR", "UINT16"},
             {0xAF82, 0x6060, 0, 0x13040, "VAR", "INT8"},
             {0xB240, 0x3000, 0, 0x33001, "VAR", "UINT16"},
             {0xB32E, 0x607D, 1, 0x03040, "ARRAY", "INT32"},
             {0xB330, static_cast<std::int16_t>(0x8001), 2, 0x03040, "ARRAY", "INT32"}});
    const CParameterRecord &status = *t.RecordOf(0xAF80), &hidden = *t.RecordOf(0xB240),
                           &limit = *t.RecordOf(0xB32E), &high = *t.RecordOf(0xB330);
    EXPECT_TRUE(IsOdEntryListed(status, false));
    EXPECT_FALSE(IsOdEntryListed(hidden, false));
    EXPECT_TRUE(IsOdEntryListed(hidden, true));
    EXPECT_FALSE(IsOdEntryListed(*t.RecordOf(0x0000), true)); // no name
    struct Case {
        // Filled in the order object type, data type, access, PDO. "ALL" switches a filter off,
        // and filters left at their defaults accept the status entry too.
        OdFilters f;
        const CParameterRecord* r;
        bool match;
    } cases[] = {{{}, &status, true},
                 {{"ARRAY", "ALL", "ALL", "ALL"}, &status, false},
                 {{"ARRAY", "INT32", "RW", "NO"}, &limit, true},
                 {{"ALL", "ALL", "RO", "TPDO"}, &status, true},
                 {{"ALL", "ALL", "ALL", "RPDO/TPDO"}, &hidden, true},
                 {{"ALL", "ALL", "ALL", "RPDO/TPDO"}, &status, false},
                 {{"var", "ALL", "ALL", "ALL"}, &status, false}};
    // The texts are compared exactly: "var" does not find VAR, and "RPDO/TPDO" refuses the status
    // entry, which "TPDO" accepts.
    for (const Case& c : cases)
        EXPECT_EQ(MatchesOdFilters(*c.r, c.f), c.match) << c.f.objectType << " " << c.f.pdo;
    // The index may be typed with or without 0x and in either case. The last argument is the
    // subindex, or "ALL" for no limit; the limit entry has subindex 1.
    EXPECT_TRUE(MatchesOdSearch(limit, "607d", "ALL"));
    EXPECT_TRUE(MatchesOdSearch(limit, "0x607D", "1"));
    EXPECT_FALSE(MatchesOdSearch(limit, "607D", "2"));
    EXPECT_TRUE(MatchesOdSearch(hidden, "3000", "0"));
    // Unsigned order: index 8001h after 607Dh.
    EXPECT_LT(OdSortKey(limit), OdSortKey(high));
    EXPECT_LT(OdSortKey(status), OdSortKey(limit));
}

TEST(ObjDicWatch, KeysFollowTicksUpToTen) {
    std::vector<std::string> keys;
    std::vector<OdWatchRow> rows;
    // Eleven ticked rows with the addresses 44800 to 44820 as decimal text, one more than the list
    // of keys can hold.
    for (int i = 0; i < 11; ++i)
        rows.push_back({std::to_string(44800 + 2 * i), true});
    // An 11th tick is refused: its row is given back to be unticked.
    EXPECT_EQ(SyncWatchKeys(keys, rows), std::vector<int>{10});
    EXPECT_EQ(keys.size(), 10u);
    EXPECT_EQ(keys.front(), "44800");
    // A key whose row was filtered away stays; unticking a listed row removes its key.
    std::vector<OdWatchRow> listed = {{"44802", false}, {"44820", true}};
    // The keys are full at ten, but unticking 44802 makes room for 44820, so no row is given back.
    EXPECT_TRUE(SyncWatchKeys(keys, listed).empty());
    EXPECT_EQ(keys.size(), 10u); // 44802 out, 44820 in
    EXPECT_EQ(std::count(keys.begin(), keys.end(), "44800"), 1);
    // A new key goes to the end, so the keys keep the order in which they were ticked.
    EXPECT_EQ(keys.back(), "44820");
    // The signature is the sum of the ticked addresses; unticked rows add nothing. In the next
    // check 2 + 6 gives 8.
    EXPECT_EQ(OdCheckSignature(listed), 44820);
    EXPECT_EQ(OdCheckSignature({{"2", true}, {"4", false}, {"6", true}}), 8);
}

TEST(ObjDicStates, TextsAndLock) {
    EXPECT_EQ(EsmStateText(8), "8:OP");
    EXPECT_EQ(EsmStateText(2), "2:Per-OP");
    // A number without a known state keeps its value in the text, so the user still sees what was
    // reported.
    EXPECT_EQ(EsmStateText(-1), "-1:Unknown State");
    EXPECT_EQ(PdsStateText(5), "5:Operation Enable");
    EXPECT_EQ(PdsStateText(9), "9:Unknown State");
    // 0x0900 and 0x0A00 also contain the 0x0800 bit, but they have texts of their own and do not
    // lock. In these cases the lock goes together with text 43915.
    const std::tuple<std::uint16_t, int, bool> cases[] = {{0x0000, 43917, false}, {0x0900, 43913, false},
                                                          {0x0A00, 43914, false}, {0x0800, 43915, true},
                                                          {0x1800, 43915, true},  {0x1000, 43916, false}};
    for (auto [status, id, lock] : cases) {
        // Starts as the opposite of the expected result, so a call that leaves the flag unwritten
        // fails the test.
        bool locked = !lock;
        EXPECT_EQ(DriveStateTextId(status, &locked), id) << status;
        EXPECT_EQ(locked, lock) << status;
    }
}

TEST(ObjDicCommands, WordsOfTheTickedGroups) {
    // The high byte tells save, 0x11, from restore, 0x12, and the low byte carries the groups. The
    // group bits differ between the two: all three ticks give 07 for save and 0F for restore.
    EXPECT_EQ(OdSaveCommandWord({true, true, true}), 0x1107);
    EXPECT_EQ(OdRestoreCommandWord({true, true, true}), 0x120F);
    EXPECT_EQ(OdSaveCommandWord({false, false, true}), CMD_SAVE_PARAMETERS);
    EXPECT_EQ(OdRestoreCommandWord({false, true, false}), 0x1202);
    // Without a tick the word is 0 and not a bare 0x1100, so it cannot be taken for a command.
    EXPECT_EQ(OdSaveCommandWord({}), 0);
    EXPECT_FALSE(OdGroups{}.Any());
}

// ---- The file ----

TEST(ObjDicFile, BytesOfAWrittenFile) {
    CParameterTable t;
    Fill(t, {{0x0012, 0x2009, 0, 0x13041, "VAR", "INT32"}, {0xB250, 0x605A, 0, 0x3040, "VAR", "INT16"}});
    t.RecordOf(0x0012)->Value = -5;
    t.RecordOf(0x0012)->ValueKnown = 1;
    // The value stays 0 but must be marked as known, because a named object whose value is unknown
    // gets no line.
    t.RecordOf(0xB250)->ValueKnown = 1;
    t.RecordOf(0x0000)->Value = 77; // an unfilled slot is written as its address, 0, 0
    const std::string bytes = FormatObjDicFile(t, -3, "PQV2-0400");
    const auto lines = SplitTextFileLines(bytes);
    ASSERT_EQ(lines.size(), 3u + OD_TABLE_SLOTS);
    // The length is given because the text contains a 0 byte, at which a plain C string would end:
    // 13 characters, CR, LF and the 0 make 16.
    EXPECT_EQ(bytes.substr(0, 16), std::string("DriverCode=-3\r\n\0", 16));
    EXPECT_EQ(lines[1], "DeviceType=PQV2-0400");
    EXPECT_EQ(lines[2], "ParameterClass=2000");
    EXPECT_EQ(lines[3], "0=0:0");
    // Address and value are written in decimal, the attribute in hex without a prefix. Register
    // 0x0012 is slot 9 and appears as 18.
    EXPECT_EQ(lines[3 + 9], "18=-5:13041");
    EXPECT_EQ(lines[3 + 512], "44800=0:0");
    EXPECT_EQ(lines[3 + 936], "45648=0:3040");
    EXPECT_EQ(lines.back(), "46028=0:0");
    // Every line ends with CR LF and one 0 byte.
    EXPECT_EQ(bytes.substr(bytes.size() - 12), std::string("46028=0:0\r\n\0", 12));
    std::size_t nul = 0;
    for (char c : bytes)
        nul += c == '\0';
    EXPECT_EQ(nul, 3u + OD_TABLE_SLOTS);
}

TEST(ObjDicFile, RoundTripKeepsValuesAndAttributes) {
    CParameterTable a, b;
    Fill(a, {{0x0012, 0x2009, 0, 0x13041, "VAR", "INT32"}, {0xAF80, 0x6041, 0, 0x21041, "VAR", "UINT16"}});
    // The same objects with attribute 0, so the attributes found in b afterwards can only come
    // from the file.
    Fill(b, {{0x0012, 0x2009, 0, 0, "VAR", "INT32"}, {0xAF80, 0x6041, 0, 0, "VAR", "UINT16"}});
    // The lowest 32-bit value: its digits without the minus sign do not fit an int32, so it tests
    // the limit of the number parser.
    a.RecordOf(0x0012)->Value = INT32_MIN;
    a.RecordOf(0xAF80)->Value = 0x250;
    a.RecordOf(0x0012)->ValueKnown = 1;
    a.RecordOf(0xAF80)->ValueKnown = 1;
    const auto result = ReadObjDicBytes(FormatObjDicFile(a, 1, "M"), b);
    EXPECT_EQ(result.rejectedLine, -1);
    // The three head lines count as taken too. Both named objects are known, so no slot's line is
    // missing.
    EXPECT_EQ(result.linesTaken, 3 + OD_TABLE_SLOTS);
    EXPECT_EQ(b.GetValue(0x0012), INT32_MIN);
    EXPECT_EQ(b.GetAttribute(0x0012), 0x13041u);
    EXPECT_EQ(b.GetValue(0xAF80), 0x250);
    EXPECT_EQ(b.RecordOf(0xAF80)->ValueKnown.Get(), 1);
}

TEST(ObjDicFile, ValuesNeverReadDoNotComeBackAsKnown) {
    // Named objects: 0x0012 read, 0x0014 never read, 0x0016 read back -1 after a failed edit.
    CParameterTable a, b;
    const std::vector<Entry> entries = {{0x0012, 0x2009, 0, 0x40, "VAR", "INT32"},
                                        {0x0014, 0x200A, 0, 0x40, "VAR", "INT32"},
                                        {0x0016, 0x200B, 0, 0x40, "VAR", "INT32"}};
    Fill(a, entries);
    Fill(b, entries);
    a.RecordOf(0x0012)->Value = 7;
    a.RecordOf(0x0012)->ValueKnown = 1;
    // Only the value is set and not the known mark, so -1 must be treated as unread, however real
    // it looks.
    a.RecordOf(0x0016)->Value = -1;
    const std::string bytes = FormatObjDicFile(a, 1, "M");
    const auto lines = SplitTextFileLines(bytes);
    // The two unread objects get no line at all. Unnamed slots still get theirs, with zeros.
    EXPECT_EQ(lines.size(), 3u + OD_TABLE_SLOTS - 2);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "20=0:40"), 0);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "22=-1:40"), 0);
    // Table b read the whole drive: unnamed slots hold the drive's values, which the file's zeros
    // must not replace.
    for (int slot = 0; slot < OD_TABLE_SLOTS; ++slot) {
        // 1000 + slot is nonzero in each slot, so a zero taken over from the file would be
        // noticed.
        CParameterRecord* r = b.RecordOf(OdSlotAddress(b, slot));
        r->Value = 1000 + slot;
        r->ValueKnown = 1;
    }
    b.RecordOf(0x0014)->ValueKnown = 0;
    b.RecordOf(0x0016)->ValueKnown = 0;
    EXPECT_EQ(ReadObjDicBytes(bytes, b).rejectedLine, -1);
    EXPECT_EQ(b.GetValue(0x0012), 7);
    // The file does contain "0=0:0", but slot 0 has no name in b and keeps the drive's value. The
    // next check tests the same for the last slot.
    EXPECT_EQ(b.GetValue(0x0000), 1000);
    EXPECT_EQ(b.GetValue(0xB3CC), 1000 + OD_TABLE_SLOTS - 1);
    EXPECT_EQ(b.RecordOf(0x0014)->ValueKnown.Get(), 0);
    EXPECT_EQ(b.RecordOf(0x0016)->ValueKnown.Get(), 0);
    std::vector<int> skipped;
    const auto writes = OdDownloadPlan(b, &skipped);
    EXPECT_EQ(skipped, std::vector<int>{0}); // the first chunk holds the two unread objects
    // Of the 24 chunks only the first is held back; the unnamed slots are still known and are
    // sent.
    EXPECT_EQ(writes.size(), 23u);
}

TEST(ObjDicFile, LinesTakenAndRejected) {
    struct Case {
        const char* line;
        // Line numbers count from 0 and decide the rule: 0 is the driver code, 1 the device type,
        // 2 the class, and from 3 on come the entries.
        int number;
        int accepted;
    } cases[] = {
        {"DriverCode=5", 0, 1},
        {"x=", 1, 0},
        {"=abc", 1, 0},
        {"DeviceType=", 1, 1},
        {"ParameterClass=2000", 2, 1},
        {"ParameterClass=1000", 2, 0},
        {"18=-5:13041", 3, 1},
        {"18=-5", 3, 0},
        {"18=-5:1G", 3, 0},
        {"18=-5:", 3, 0},
        {"18=:1", 3, 0},
        {"1024=1:1", 3, 0},
        {"45000=1:0x40", 3, 1},
        {"46030=1:1", 3, 0},
        {"-2=1:1", 3, 0},
        {"18=99999999999:1", 3, 0},
        {"19=7:1", 4, 1},
        {"", 3, 0},
        {"a=1:1", 3, 0},
    };
    // Each line meets a fresh table without named objects, so 1 means the line is well formed, not
    // that an object took the value. 1024 and 46030 are the first addresses after the first block
    // and after window B, and 99999999999 does not fit 32 bits.
    for (const Case& c : cases) {
        CParameterTable t;
        t.Allocate(OD_TABLE_SLOTS);
        EXPECT_EQ(ParseObjDicLine(t, c.line, c.number), c.accepted) << c.line;
    }
    // Registers 2k and 2k + 1 name one slot: the later line wins; slot 0 is untouched by a bad address.
    CParameterTable t;
    // Slot 0 is a named object here, so a bad address that ended up in slot 0 would change a value
    // the test can see.
    Fill(t, {{0x0000, 0x1000, 0, 0, "VAR", "UINT32"}, {18, 0x2009, 0, 0, "VAR", "INT32"}});
    ASSERT_EQ(ParseObjDicLine(t, "18=1:1", 3), 1);
    ASSERT_EQ(ParseObjDicLine(t, "19=2:2", 4), 1);
    EXPECT_EQ(t.GetValue(18), 2);
    EXPECT_EQ(ParseObjDicLine(t, "2000=9:9", 5), 0);
    EXPECT_EQ(t.GetValue(0), 0);
    // An address far too long for any integer type must be refused and not wrapped round to a
    // valid register.
    EXPECT_EQ(ParseObjDicLine(t, std::string(125, '1') + "=1:1", 3), 0);
}

TEST(ObjDicFile, ReadingStopsAtTheBadLine) {
    // Joins the lines with the endings of a real file, so that the reader splits them as it would
    // a saved one.
    auto file = [](std::vector<std::string> lines) {
        std::string bytes;
        for (const auto& l : lines)
            AppendTextFileLine(bytes, l);
        return bytes;
    };
    CParameterTable t;
    Fill(t, {{18, 0x2009, 0, 0, "VAR", "INT32"}, {20, 0x200A, 0, 0, "VAR", "INT32"}});
    // A parameter file is rejected at its class line, before any entry changes.
    auto r = ReadObjDicBytes(file({"DriverCode=1", "DeviceType=X", "ParameterClass=1000", "18=5:1"}), t);
    // The rejected line is counted from 0, so 2 is the class line; -1 means that no line was
    // rejected.
    EXPECT_EQ(r.rejectedLine, 2);
    EXPECT_EQ(t.GetValue(18), 0);
    // An empty line ends the reading; the lines before stay applied.
    r = ReadObjDicBytes(file({"DriverCode=1", "DeviceType=X", "ParameterClass=2000", "18=5:1", "", "20=6:1"}),
                        t);
    // Index 4 is the empty line itself. The entry for address 20 comes after it and is not
    // applied.
    EXPECT_EQ(r.rejectedLine, 4);
    EXPECT_EQ(t.GetValue(18), 5);
    EXPECT_EQ(t.GetValue(20), 0);
    // Fewer than three lines: nothing to reject, nothing changed; a last line without CR LF is none.
    r = ReadObjDicBytes(std::string("DriverCode=1\r\n\0DeviceType=X", 28), t);
    // The first line takes 15 bytes with its ending. The other 13 are the device type and the
    // literal's own closing 0, with no CR LF before it, so only one line counts.
    EXPECT_EQ(r.rejectedLine, -1);
    EXPECT_EQ(r.linesTaken, 1);
}

} // namespace
