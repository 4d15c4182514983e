// The parameter table: slots by address, attribute texts, accessors, and the load of the parameter
// definitions from the database.
#include "core/ParameterTable.h"
#include "common/TempDir.h"
#include "common/TestDatabase.h"
#include "core/Database.h"
#include "core/DriveState.h"
#include "core/LanguageManager.h"
#include "core/TableLoaders.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"

#include <gtest/gtest.h>

#include <thread>
#include <tuple>
#include <vector>

namespace {

// Checks the parameter table from the address arithmetic up to the load of its definitions. Two
// neighbouring register addresses share one slot, and the accessors go through that mapping, so a
// test may write by one address of a pair and read by the other. The plain tests work on tables of
// their own. The ParameterLoad tests build a small database in a temporary directory and open it
// through the global connection, which the fixture closes again after each test.
TEST(ParameterTable, SlotsOfAddresses) {
    // Addresses 0 .. 1023 map to address / 2. A second range starts at 0xAF00 with slot 512:
    // 0xB3CD lies 1229 above it, and 1229 / 2 = 614, plus 512 gives 1126, the last slot. Addresses
    // between and beyond the ranges give -1.
    const std::pair<unsigned, int> cases[] = {
        {0, 0},        {1, 0},        {2, 1},         {3, 1},       {385, 192},
        {927, 463},    {1023, 511},   {1024, -1},     {0x7200, -1}, {0xAEFF, -1},
        {0xAF00, 512}, {0xAF01, 512}, {0xB3CD, 1126}, {0xB3CE, -1}, {0xFFFF, -1},
    };
    for (auto [address, slot] : cases)
        EXPECT_EQ(GetParameterSlot(address), slot) << address;
}

TEST(ParameterTable, AttributeTexts) {
    struct Case {
        std::uint32_t attribute;
        const char *access, *pdo;
        int hex, visible, text;
    } cases[] = {
        {0x1041, "RO", "NO", 1, 1, 0},    {0x3000, "RW", "NO", 0, 0, 0},
        {0, "UNK", "NO", 0, 0, 0},        {0x30800, "UNK", "R/TPDO", 0, 0, 1},
        {0x12040, "WO", "RPDO", 0, 1, 0}, {0x23000, "RW", "TPDO", 0, 0, 0},
    };
    CParameterTable table;
    table.Allocate(PARAMETER_TABLE_SLOTS);
    for (const Case& c : cases) {
        table.SetAttribute(5, static_cast<int>(c.attribute));
        EXPECT_EQ(table.GetAccessText(5), c.access) << std::hex << c.attribute;
        EXPECT_EQ(table.GetPdoText(5), c.pdo) << std::hex << c.attribute;
        EXPECT_EQ(table.IsHex(5), c.hex);
        EXPECT_EQ(table.IsVisible(5), c.visible);
        EXPECT_EQ(table.IsTextValue(4), c.text); // the other register of the pair
    }
}

TEST(ParameterTable, AddressesOutsideTheTableAreNeitherReadNorWritten) {
    CParameterTable table;
    // Reading and writing are allowed before Allocate: a read gives 0 and a write must do no harm.
    EXPECT_EQ(table.GetValue(3), 0); // nothing allocated yet
    table.SetValue(3, 9);
    table.Allocate(PARAMETER_TABLE_SLOTS);
    EXPECT_EQ(table.GetCount(), 512);
    // The three addresses fail in two ways: 1024 and 0xFFFF have no slot at all, while 0xAF00 has
    // slot 512, one past the end of this table of 512. A check for -1 alone would let the last one
    // write beyond the records.
    for (unsigned address : {1024u, 0xAF00u, 0xFFFFu}) {
        table.SetValue(address, 77);
        table.SetName(address, "wrong");
        EXPECT_EQ(table.GetValue(address), 0);
        EXPECT_EQ(table.GetName(address), "");
        EXPECT_EQ(table.GetAccessText(address), "UNK");
    }
    // Nothing landed on slot 0 either.
    EXPECT_EQ(table.GetValue(1), 0);
    EXPECT_EQ(table.GetName(1), "");

    // The larger table does hold the second range. 0xB3CC and 0xB3CD are one pair in slot 1126,
    // and a copy from the index after it comes back as an empty record.
    CParameterTable od;
    od.Allocate(OD_TABLE_SLOTS);
    od.SetValue(0xB3CD, -5);
    EXPECT_EQ(od.GetValue(0xB3CC), -5);
    EXPECT_EQ(od.CopyRecordAt(1126).Value, -5);
    EXPECT_EQ(od.CopyRecordAt(1127).Value, 0);
}

TEST(ParameterTable, FreshRecordsAndCopies) {
    CParameterTable table;
    table.Allocate(PARAMETER_TABLE_SLOTS);
    CParameterRecord fresh = table.CopyRecordAt(100);
    EXPECT_EQ(fresh.Address, 0);
    EXPECT_EQ(fresh.Value, 0);
    EXPECT_EQ(fresh.MaxValue, 0);
    EXPECT_EQ(fresh.Attribute, 0u);
    EXPECT_EQ(fresh.Modified, 0);

    table.SetValue(201, -1234567);
    table.SetName(201, "Speed");
    table.SetModified(201, 1);
    // Address 201 belongs to slot 201 / 2 = 100, the index that CopyRecordAt takes directly.
    CParameterRecord copy = table.CopyRecordAt(100);
    EXPECT_EQ(copy.Value, -1234567);
    EXPECT_EQ(copy.GetName(), "Speed");
    table.SetValue(201, 5);
    EXPECT_EQ(copy.Value, -1234567); // a copy, not a view

    table.ClearRecords();
    EXPECT_EQ(table.GetName(201), "");
    EXPECT_EQ(table.IsModified(201), 0);
    table.FreeRecords();
    EXPECT_EQ(table.GetValue(201), 0);
    // The count stays 512 after the records are freed, so it does not tell whether there are
    // records to access.
    EXPECT_EQ(table.GetCount(), 512);
}

// The even register of a pair holds the high word and the odd one the low word. A half written
// alone is merged with the other half if the value was known: 0x8000 over 200 (0xC8) gives
// 0x800000C8. With an unknown value the other half is missing, so the record stays as it was. A
// value counts as modified only if it really changed.
TEST(ParameterTable, WritesTheDriveTookSetTheValuesTheyCovered) {
    // Pr0.02 (registers 4, 5) and Pr0.03 (6, 7) start known; Pr0.04 (8, 9) unknown.
    struct Case {
        const char* name;
        unsigned first;
        std::vector<std::uint16_t> words;
        int value5, known5, modified5; // Pr0.02 afterwards
        int value7, known7, modified7; // Pr0.03
        int value9, known9, modified9; // Pr0.04
    } cases[] = {
        {"a whole pair", 4, {0x0001, 0x0002}, 0x10002, 1, 1, 300, 1, 0, 0, 0, 0},
        {"the same value again", 4, {0x0000, 200}, 200, 1, 0, 300, 1, 0, 0, 0, 0},
        {"the low word alone", 5, {0xFFFF}, 0xFFFF, 1, 1, 300, 1, 0, 0, 0, 0},
        {"the high word alone", 4, {0x8000}, static_cast<int>(0x800000C8u), 1, 1, 300, 1, 0, 0, 0, 0},
        {"a half of an unknown value", 9, {7}, 200, 1, 0, 300, 1, 0, 0, 0, 0},
        {"a block over three parameters",
         5,
         {0x0011, 0x0000, 0x012C, 0xFFFF, 0xFFFE},
         0x11,
         1,
         1,
         300,
         1,
         0,
         -2,
         1,
         1},
        {"outside the parameter area", 1024, {0, 5}, 200, 1, 0, 300, 1, 0, 0, 0, 0},
        {"nothing written", 4, {}, 200, 1, 0, 300, 1, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CParameterTable table;
        table.Allocate(PARAMETER_TABLE_SLOTS);
        // Only Pr0.02 and Pr0.03 become known. In the block case the words from register 5 on give
        // 0x11 for Pr0.02, then 0x0000 and 0x012C, which is the 300 Pr0.03 already had and so no
        // modification, then 0xFFFF and 0xFFFE, which is -2 for Pr0.04. That value becomes known
        // because both halves were written.
        for (auto [address, value] : {std::pair{5u, 200}, std::pair{7u, 300}}) {
            table.SetValue(address, value);
            table.RecordOf(address)->ValueKnown = 1;
        }
        std::vector<unsigned char> bytes;
        for (std::uint16_t w : c.words) {
            // The registers are passed as bytes, high byte first, as in a block write to the
            // drive.
            bytes.push_back(static_cast<unsigned char>(w >> 8));
            bytes.push_back(static_cast<unsigned char>(w));
        }
        table.TakeWrittenRegisters(c.first, bytes.data(), static_cast<unsigned>(c.words.size()));
        const std::tuple<unsigned, int, int, int> expected[] = {{5, c.value5, c.known5, c.modified5},
                                                                {7, c.value7, c.known7, c.modified7},
                                                                {9, c.value9, c.known9, c.modified9}};
        for (auto [address, value, known, modified] : expected) {
            EXPECT_EQ(table.GetValue(address), value) << address;
            EXPECT_EQ(table.RecordOf(address)->ValueKnown.Get(), known) << address;
            EXPECT_EQ(table.IsModified(address), modified) << address;
        }
        // The last parameter sits right below address 1024, so a write wrongly clamped to the area
        // would show up here.
        EXPECT_EQ(table.GetValue(1023), 0);
        EXPECT_EQ(table.IsModified(1023), 0);
    }
}

TEST(ParameterTable, ADownloadWritesReadWriteAndWriteOnlyValuesAndAReadGivesNoWriteOnlyValue) {
    struct Case {
        std::uint32_t attribute;
        // The columns are the expected answers: editing normally, editing with the hidden mode on,
        // downloading in either mode, and whether a read gives the value.
        bool edit, editHidden, download, readGivesValue;
    } cases[] = {
        {PARA_ACCESS_RW, true, true, true, true},
        {PARA_ACCESS_WO, false, true, true, false},
        {PARA_ACCESS_RO, false, true, false, true},
        {0, false, true, false, true},
        {PARA_ACCESS_WO | PARA_ATTR_VISIBLE | PARA_ATTR_HEX, false, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attribute);
        EXPECT_EQ(MayWriteParameter(c.attribute, ParameterWrite::Edit), c.edit);
        EXPECT_EQ(MayWriteParameter(c.attribute, ParameterWrite::Download), c.download);
        EXPECT_EQ(ReadGivesValue(c.attribute), c.readGivesValue);
        // The hidden mode opens every parameter here to editing, even a read-only one, but must
        // not change what a download writes.
        g_HiddenParameterMode = -1;
        EXPECT_EQ(MayWriteParameter(c.attribute, ParameterWrite::Edit), c.editHidden);
        EXPECT_EQ(MayWriteParameter(c.attribute, ParameterWrite::Download), c.download);
        // The mode is a global, so it has to go back to 0 before the next case and the tests that
        // follow.
        g_HiddenParameterMode = 0;
    }
}

TEST(ParameterTable, OnlyLimitsTheDriveReportedHoldAValueOut) {
    CParameterRecord r;
    r.MinValue = -10;
    r.MaxValue = 20;
    EXPECT_FALSE(OutsideDriveLimits(r, 999)); // the database's limits, or none
    r.LimitsFromDrive = 1;
    // Both limits belong to the permitted range: -10 and 20 pass, -11 and 21 do not.
    for (auto [value, outside] : {std::pair{-11, true}, {-10, false}, {20, false}, {21, true}, {0, false}})
        EXPECT_EQ(OutsideDriveLimits(r, value), outside) << value;
    // With the minimum above the maximum every value would be outside, so such a pair is ignored,
    // although the drive reported it.
    r.MinValue = 5; // above the maximum: limits that say nothing
    r.MaxValue = -1;
    EXPECT_FALSE(OutsideDriveLimits(r, 999));
}

TEST(ParameterTable, ValuesWrittenByAWorkerAreReadWhole) {
    CParameterTable table;
    table.Allocate(PARAMETER_TABLE_SLOTS);
    std::atomic<bool> stop{false};
    std::thread writer([&] {
        // The two values differ in each of their four bytes, so a read that mixed them, such as
        // 0xFFFF5678, would match neither.
        for (int i = 0; !stop; ++i)
            table.SetValue(7, i % 2 ? -1 : 0x12345678);
    });
    bool torn = false;
    for (int i = 0; i < 200000; ++i) {
        int v = table.GetValue(7);
        // 0 is accepted too, because the reader may get ahead of the writer's first value.
        torn |= v != -1 && v != 0x12345678 && v != 0;
    }
    // The writer loops until this flag is set, so it must come before the join; the join in turn
    // must come before the table goes out of scope.
    stop = true;
    writer.join();
    EXPECT_FALSE(torn);
}

// The load of definitions from a small database.
class ParameterLoad : public testing::Test {
protected:
    // The directory, the settings file and the database must be in place before the load, which
    // takes its definitions and message texts from them. With this language setting it uses the
    // tables ending in _EN and the ENGLISH column.
    void SetUp() override {
        platform::OverrideExeDir(dir.Path());
        testutil::WriteBytes(dir / "Init/EnvSetting.ini", "[Language]\r\nLangCode=9\r\n");
        // The columns of the parameter tables have no declared type, so SQLite keeps texts such as
        // 'abc' and '300x' as they are and the load itself has to deal with them. Of the five rows
        // two are good; the others have an address that is no number, one outside the table and a
        // malformed attribute. The XK table holds the row of address 3 only.
        testutil::MakeDatabase(dir / "DATA.db", R"(
            CREATE TABLE LanguageTable (LanId INTEGER, CHINESE TEXT, ENGLISH TEXT);
            INSERT INTO LanguageTable VALUES (39002, '', ' (%d rows read)'), (39003, '', 'Database');
            CREATE TABLE ParameterTable_EN (Address, PageNumber, Name, Minimux, Maximum, DefaultValue,
                                            Units, Remark, Attribute);
            INSERT INTO ParameterTable_EN VALUES
                (3, 'Pr0.01', 'Control mode', 0, 10, 0, '', 'mode', '3040'),
                (385, 'Pr3.00', 'Speed source', '-5', '300x', 1, 'r/min', '', '0x3041'),
                ('abc', 'Pr9.99', 'Bad address', 0, 0, 0, '', '', '3040'),
                (2000, 'Pr9.98', 'Out of range', 0, 0, 0, '', '', '3040'),
                (5, 'Pr0.02', 'Bad attribute', 0, 0, 0, '', '', '30 40');
            CREATE TABLE ParameterTableXK_EN AS SELECT * FROM ParameterTable_EN WHERE Address = 3;
        )");
        g_Ado.OpenConnection(dir / "DATA.db");
        CLanguageManager::SetInstance(nullptr);
        // Message boxes are collected as caption and text, so a test can check them and nothing
        // waits for a user. The earlier handler is kept for TearDown.
        previous = platform::SetMessageBoxHandler(
            [this](HWND, const std::string& text, const std::string& caption, UINT, LANGID) {
                boxes.push_back(caption + "|" + text);
                return IDOK;
            });
        table.Allocate(PARAMETER_TABLE_SLOTS);
    }
    void TearDown() override {
        // The handler captures this fixture, so it must not stay installed after the test. The
        // connection is closed while the directory with the database file still exists.
        platform::SetMessageBoxHandler(previous);
        g_Ado.CloseConnection();
        CLanguageManager::SetInstance(nullptr);
        platform::OverrideExeDir("");
    }

    testutil::TempDir dir;
    platform::MessageBoxHandler previous;
    std::vector<std::string> boxes;
    CParameterTable table;
};

TEST_F(ParameterLoad, RowsFillTheirSlotsAndBadRowsAreSkipped) {
    // The result counts the rows stored, not the five rows read.
    EXPECT_EQ(LoadParameterDefinitions(table, "", nullptr), 2);
    EXPECT_EQ(table.GetName(3), "Control mode");
    EXPECT_EQ(table.GetMaxValue(3), 10);
    EXPECT_EQ(table.GetAccessText(3), "RW");
    // The record keeps its full address, 385, though its slot is 385 / 2 = 192.
    EXPECT_EQ(table.CopyRecordAt(192).Address, 385);
    EXPECT_EQ(table.GetPageNumber(385), "Pr3.00");
    EXPECT_EQ(table.GetMinValue(385), -5);
    // The text '300x' counts as its leading number, 300, and does not make the row a bad one.
    // Attributes, by contrast, are checked as a whole; they are hexadecimal with or without the 0x
    // in front.
    EXPECT_EQ(table.GetMaxValue(385), 300);
    EXPECT_EQ(table.IsHex(385), 1);
    EXPECT_EQ(table.GetUnits(385), "r/min");
    // The row of a non-hexadecimal attribute is not turned into a visible read-write parameter.
    EXPECT_EQ(table.GetName(5), "");
    EXPECT_EQ(table.GetAccessText(5), "UNK");
    EXPECT_EQ(table.IsVisible(5), 0);
    // Neither bad address landed on slot 0.
    EXPECT_EQ(table.GetName(1), "");
    EXPECT_TRUE(boxes.empty());
}

TEST_F(ParameterLoad, ReloadForAnotherDriveClearsTheEarlierDefinitions) {
    LoadParameterDefinitions(table, "", nullptr);
    // The value is set so that the reload has something to clear besides the definitions: address
    // 385 does not occur in the XK table, and its slot must end up empty.
    table.SetValue(385, 42);
    EXPECT_EQ(LoadParameterDefinitions(table, "XK", nullptr), 1);
    EXPECT_EQ(table.GetName(3), "Control mode");
    EXPECT_EQ(table.GetName(385), "");
    EXPECT_EQ(table.GetValue(385), 0);
}

TEST_F(ParameterLoad, MissingTableKeepsTheTableAndShowsTheError) {
    LoadParameterDefinitions(table, "", nullptr);
    // A drive-supplied extension that names no table never reaches the SQL text.
    EXPECT_EQ(LoadParameterDefinitions(table, "X; DROP TABLE ParameterTable_EN", nullptr), 0);
    ASSERT_EQ(boxes.size(), 1u);
    // The caption is text 39003 of the language table. The end of the message is text 39002 with
    // its %d filled by 0, since no row was read.
    EXPECT_EQ(boxes[0], "Database|Connect error:no such table: ParameterTableX; DROP TABLE "
                        "ParameterTable_EN_EN (0 rows read)");
    // The earlier definitions survive because a failed load must not clear the table; a successful
    // one does, as the reload test shows.
    EXPECT_EQ(table.GetName(3), "Control mode");
    EXPECT_TRUE(g_Ado.TableExists("ParameterTable_EN"));
}

} // namespace
