// The database layer: value conversion, read-only connections, the one recordset of a connection,
// bound parameters, checked table names, and the start-up and alarm-name loading built on them.
#include "core/Database.h"
#include "common/TempDir.h"
#include "common/TestDatabase.h"
#include "core/LanguageManager.h"
#include "core/TableLoaders.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"

#include <gtest/gtest.h>

#include <optional>

#include <map>
#include <mutex>
#include <string>
#include <vector>

using testutil::MakeDatabase;
using testutil::ReadBytes;
using testutil::TempDir;
using testutil::WriteBytes;

namespace {

// Expects `call` to throw CDbError and gives its description ("" when it did not throw).
template <typename F> std::string DbErrorOf(F&& call) {
    try {
        call();
    } catch (const CDbError& e) {
        return e.Description();
    }
    // Reached when the call returns normally. ADD_FAILURE records the failure without stopping the
    // test, so a loop over several cases still runs the rest.
    ADD_FAILURE() << "no CDbError thrown";
    return "";
}

// A scratch folder for database files and a connection of the test's own.
class DatabaseFiles : public testing::Test {
protected:
    // Writes the file through a separate SQLite handle that is closed again before m_ado opens it,
    // and returns the full path for OpenConnection.
    std::string Make(const std::string& name, const std::string& sql) {
        const std::string path = m_dir / name;
        MakeDatabase(path, sql);
        return path;
    }

    // Declared before m_ado on purpose of order: members go in reverse, so the connection is
    // destroyed before the folder with its file is removed.
    TempDir m_dir;
    CADO m_ado;
};

// Doubled quotes are SQL escapes, so the stored names are Ann, O'Brien and x' OR '1'='1. The last
// one looks like an injection, which lets the tests tell a value that is bound from one that is
// pasted into the statement.
const char* kPeople = "CREATE TABLE People (Id INTEGER, Name TEXT);"
                      "INSERT INTO People VALUES (1, 'Ann'), (2, 'O''Brien'), (3, 'x'' OR ''1''=''1');";

// ---- VariantToString ----

struct ValueCase {
    const char* label;
    CDbValue value;
    std::string expected;
};

TEST(DatabaseValues, VariantToStringGivesTheTextOfEachKindOfValue) {
    // Reals come out with six decimals, so 1.5 becomes 1.500000, while integers keep their plain
    // digits and a null gives no text.
    const ValueCase cases[] = {
        {"null", CDbValue(), ""},
        {"integer", CDbValue(200), "200"},
        {"negative integer", CDbValue(-1), "-1"},
        {"real", CDbValue(1.5), "1.500000"},
        {"text", CDbValue("Err0A1"), "Err0A1"},
        {"chinese text", CDbValue("过电流报警"), "过电流报警"},
        {"empty text", CDbValue(""), ""},
        {"blob", CDbValue::Blob(), ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VariantToString(c.value), c.expected) << c.label;
}

TEST_F(DatabaseFiles, FieldsOfEveryStorageClassConvertAsTheirKind) {
    // The columns have no declared type, so SQLite applies no conversion and keeps each value in
    // the class it was written in: 200 stays an integer, 1.5 a real, X'00FF' a blob.
    m_ado.OpenConnection(Make("kinds.db", "CREATE TABLE K (N, I, R, T, B);"
                                          "INSERT INTO K VALUES (NULL, 200, 1.5, '电机', X'00FF');"
                                          "INSERT INTO K VALUES (NULL, -1, -0.25, '', X'');"));
    // Ordering by rowid fixes the rows in the order of their insertion, which the comparison below
    // relies on.
    CADORecordset& rs = m_ado.OpenRecordset("SELECT * FROM K ORDER BY rowid");
    std::vector<std::vector<std::string>> rows;
    while (!rs.IsEOF()) {
        rows.push_back({VariantToString(rs.Collect("N")), VariantToString(rs.Collect("I")),
                        VariantToString(rs.Collect("R")), VariantToString(rs.Collect("T")),
                        VariantToString(rs.Collect("B"))});
        rs.MoveNext();
    }
    EXPECT_EQ(rows, (std::vector<std::vector<std::string>>{{"", "200", "1.500000", "电机", ""},
                                                           {"", "-1", "-0.250000", "", ""}}));
}

TEST(DatabaseValues, FormatConnectErrorPrefixesTheDescription) {
    EXPECT_EQ(FormatConnectError("abc"), "Connect error:abc");
    EXPECT_EQ(FormatConnectError(""), "Connect error:");
}

// ---- OpenConnection ----

TEST_F(DatabaseFiles, MissingFileThrowsAndLeavesTheConnectionClosed) {
    // A good file is opened first, so that the failing open has a connection to lose. Without it,
    // IsConnected would be false whether or not the failure closed anything.
    const std::string good = Make("good.db", kPeople);
    ASSERT_TRUE(m_ado.OpenConnection(good));
    ASSERT_TRUE(m_ado.IsConnected());

    DbErrorOf([&] { m_ado.OpenConnection(m_dir / "missing.db"); });
    EXPECT_FALSE(m_ado.IsConnected()) << "the earlier connection is closed too";
    EXPECT_FALSE(std::filesystem::exists(m_dir / "missing.db")) << "a read-only open creates no file";
    DbErrorOf([&] { m_ado.OpenRecordset("SELECT * FROM People"); });
}

TEST_F(DatabaseFiles, FileThatIsNoDatabaseThrows) {
    std::string junk;
    // A fixed pattern starting 11, 48, 85: as 37 is odd, it runs through all 256 byte values
    // before repeating. It does not begin with SQLite's file header, and being the same on each
    // run it can be compared afterwards.
    for (int i = 0; i < 4096; ++i)
        junk += static_cast<char>((i * 37 + 11) & 0xFF);
    const std::string path = m_dir / "junk.db";
    WriteBytes(path, junk);

    DbErrorOf([&] { m_ado.OpenConnection(path); });
    EXPECT_FALSE(m_ado.IsConnected());
    EXPECT_EQ(ReadBytes(path), junk);
}

TEST_F(DatabaseFiles, EmptyFileOpensAsAnEmptyDatabaseOrThrowsButNeverCrashes) {
    const std::string path = m_dir / "empty.db";
    WriteBytes(path, "");
    // SQLite takes a file of no bytes as a database without tables, so the open may succeed. Both
    // outcomes are accepted, and the checks after the block hold for either: no query result, no
    // table and a file still 0 bytes long.
    try {
        m_ado.OpenConnection(path);
    } catch (const CDbError&) {
        EXPECT_FALSE(m_ado.IsConnected());
    }
    DbErrorOf([&] { m_ado.OpenRecordset("SELECT * FROM AlarmTable"); });
    EXPECT_FALSE(m_ado.IsOpenSet());
    EXPECT_FALSE(m_ado.TableExists("AlarmTable"));
    EXPECT_EQ(std::filesystem::file_size(path), 0u);
}

TEST_F(DatabaseFiles, OpeningASecondFileClosesTheFirst) {
    const std::string first =
        Make("first.db", "CREATE TABLE OnlyFirst (A); INSERT INTO OnlyFirst VALUES (1);");
    const std::string second =
        Make("second.db", "CREATE TABLE OnlySecond (B); INSERT INTO OnlySecond VALUES (2);");
    ASSERT_TRUE(m_ado.OpenConnection(first));
    // The reference is kept across the second OpenConnection, to show that its result is closed
    // and does not go on reading the first file.
    CADORecordset& rs = m_ado.OpenRecordset("SELECT A FROM OnlyFirst");
    ASSERT_TRUE(rs.IsOpen());

    ASSERT_TRUE(m_ado.OpenConnection(second));
    EXPECT_FALSE(rs.IsOpen()) << "the first file's result went with its connection";
    // Each file has a table the other lacks, so these two lookups tell which file the connection
    // now reads.
    EXPECT_FALSE(m_ado.TableExists("OnlyFirst"));
    EXPECT_TRUE(m_ado.TableExists("OnlySecond"));
    EXPECT_EQ(VariantToString(m_ado.OpenRecordset("SELECT B FROM OnlySecond").Collect("B")), "2");
}

TEST_F(DatabaseFiles, TheFileIsNeverChanged) {
    const std::string path = Make("people.db", kPeople);
    const std::string before = ReadBytes(path);
    ASSERT_TRUE(m_ado.OpenConnection(path));

    m_ado.OpenRecordset("SELECT * FROM People");
    m_ado.CheckedTable("People");
    // Writes are refused, whatever the statement.
    for (const char* sql :
         {"DELETE FROM People", "UPDATE People SET Name = 'Z'", "INSERT INTO People VALUES (9, 'Q')",
          "CREATE TABLE Extra (A)", "DROP TABLE People"}) {
        // Writes go through the same call as queries. Each must throw and leave no open result,
        // though the connection itself stays usable for the next statement.
        DbErrorOf([&] { m_ado.OpenRecordset(sql); });
        EXPECT_FALSE(m_ado.IsOpenSet()) << sql;
    }
    // A count of 3 after five refused statements shows that the rows are still there and that the
    // connection still answers.
    EXPECT_EQ(VariantToString(m_ado.OpenRecordset("SELECT count(*) AS C FROM People").Collect("C")), "3");
    m_ado.CloseConnection();
    EXPECT_FALSE(m_ado.IsConnected());
    // Compared after CloseConnection, so that a change written as late as the closing would show
    // too.
    EXPECT_EQ(ReadBytes(path), before);
}

// ---- OpenRecordset ----

TEST_F(DatabaseFiles, QueryOnAClosedConnectionThrows) {
    DbErrorOf([&] { m_ado.OpenRecordset("SELECT 1"); });
    EXPECT_FALSE(m_ado.IsOpenSet());

    // The same check on a connection that was in use: closing it drops the open result, and a
    // query afterwards throws just as it did before the first open.
    m_ado.OpenConnection(Make("people.db", kPeople));
    m_ado.OpenRecordset("SELECT * FROM People");
    m_ado.CloseConnection();
    EXPECT_FALSE(m_ado.IsOpenSet());
    DbErrorOf([&] { m_ado.OpenRecordset("SELECT * FROM People"); });
}

TEST_F(DatabaseFiles, FailingQueryThrowsWithTheDatabaseMessage) {
    m_ado.OpenConnection(Make("people.db", kPeople));
    struct Case {
        const char* sql;
        const char* message;
    };
    const Case cases[] = {
        {"SELEC * FROM People", "syntax error"},
        {"SELECT * FROM Nowhere", "no such table: Nowhere"},
        {"SELECT Missing FROM People", "no such column: Missing"},
    };
    for (const auto& c : cases) {
        // Each round opens a good result first. Otherwise the check of IsOpenSet would pass merely
        // because the failure before it had left nothing open.
        m_ado.OpenRecordset("SELECT * FROM People");
        // Looks for part of the message, so that words SQLite or the wrapper puts around it do not
        // matter.
        EXPECT_NE(DbErrorOf([&] { m_ado.OpenRecordset(c.sql); }).find(c.message), std::string::npos) << c.sql;
        EXPECT_FALSE(m_ado.IsOpenSet()) << "the previous result is closed: " << c.sql;
    }
}

TEST_F(DatabaseFiles, RowsWalkInOrderAndColumnsAreFoundInAnyCase) {
    m_ado.OpenConnection(Make("people.db", kPeople));
    CADORecordset& rs = m_ado.OpenRecordset("SELECT Id, Name FROM People ORDER BY Id");
    ASSERT_TRUE(m_ado.IsOpenSet());
    std::vector<std::string> seen;
    while (!rs.IsEOF()) {
        const std::string id = VariantToString(rs.Collect("Id"));
        // The column is declared as Id, and ID and id must find it too. Callers can rely on this
        // when their spelling differs from the table's.
        EXPECT_EQ(VariantToString(rs.Collect("ID")), id);
        EXPECT_EQ(VariantToString(rs.Collect("id")), id);
        EXPECT_EQ(VariantToString(rs.Collect("nAmE")), VariantToString(rs.Collect("Name")));
        seen.push_back(id + ":" + VariantToString(rs.Collect("NAME")));
        rs.MoveNext();
    }
    // The names come back with single quotes, since the doubled ones in the script were just SQL
    // escapes.
    EXPECT_EQ(seen, (std::vector<std::string>{"1:Ann", "2:O'Brien", "3:x' OR '1'='1"}));
}

TEST_F(DatabaseFiles, UnknownColumnAndReadingPastTheEndThrow) {
    m_ado.OpenConnection(Make("people.db", kPeople));
    CADORecordset& rs = m_ado.OpenRecordset("SELECT Id FROM People WHERE Id = 1");
    ASSERT_FALSE(rs.IsEOF());
    // Name is a column of the table but not of this SELECT, and the lookup goes by the columns of
    // the result.
    DbErrorOf([&] { rs.Collect("Name"); });
    DbErrorOf([&] { rs.Collect(""); });
    EXPECT_EQ(VariantToString(rs.Collect("Id")), "1") << "a failed lookup leaves the row";

    rs.MoveNext();
    ASSERT_TRUE(rs.IsEOF());
    // Past the last row both reading and moving on throw, so a loop has to test IsEOF before
    // either. The failed MoveNext leaves the recordset at its end.
    DbErrorOf([&] { rs.Collect("Id"); });
    DbErrorOf([&] { rs.MoveNext(); });
    EXPECT_TRUE(rs.IsEOF());

    CADORecordset& none = m_ado.OpenRecordset("SELECT Id FROM People WHERE Id = 99");
    EXPECT_TRUE(none.IsEOF()) << "an empty result starts at its end";
    DbErrorOf([&] { none.Collect("Id"); });
    DbErrorOf([&] { none.MoveNext(); });
}

TEST_F(DatabaseFiles, ASecondQueryReplacesTheFirstResult) {
    m_ado.OpenConnection(Make("people.db", kPeople));
    CADORecordset& first = m_ado.OpenRecordset("SELECT Name FROM People ORDER BY Id");
    ASSERT_EQ(VariantToString(first.Collect("Name")), "Ann");

    // Both references name one object, so a caller that still needs the first result must read it
    // out before the next query on the same connection, or run that query on another connection.
    CADORecordset& second = m_ado.OpenRecordset("SELECT Name FROM People ORDER BY Id DESC");
    EXPECT_EQ(&first, &second) << "a connection has one recordset";
    // The old reference walks the new result from its start.
    std::vector<std::string> names;
    for (; !first.IsEOF(); first.MoveNext())
        names.push_back(VariantToString(first.Collect("Name")));
    EXPECT_EQ(names, (std::vector<std::string>{"x' OR '1'='1", "O'Brien", "Ann"}));

    // Opens a good result again, so that the failing query after it has something to close.
    m_ado.OpenRecordset("SELECT Name FROM People");
    DbErrorOf([&] { m_ado.OpenRecordset("SELECT FROM"); });
    EXPECT_FALSE(first.IsOpen()) << "a failed query leaves no result behind";
    DbErrorOf([&] { first.Collect("Name"); });
}

TEST_F(DatabaseFiles, ParametersMatchLiterallyAndInjectNothing) {
    m_ado.OpenConnection(Make("people.db", kPeople));
    struct Case {
        CDbValue param;
        std::vector<std::string> ids;
    };
    // Bound values are compared as plain text. Pasted into the statement, ' OR '1'='1 would match
    // every row, but bound it equals no stored name. The lower-case ann finds nothing, because
    // SQLite's = on text heeds case by default.
    const Case cases[] = {
        {CDbValue("Ann"), {"1"}},
        {CDbValue("O'Brien"), {"2"}},
        {CDbValue("x' OR '1'='1"), {"3"}},
        {CDbValue("' OR '1'='1"), {}},
        {CDbValue("Ann'; DROP TABLE People; --"), {}},
        {CDbValue("ann"), {}},
    };
    for (const auto& c : cases) {
        // The ? takes its value from the list, so quotes in a name need no escaping and the SQL
        // text stays the same for each case.
        CADORecordset& rs =
            m_ado.OpenRecordset("SELECT Id FROM People WHERE Name = ? ORDER BY Id", {c.param});
        std::vector<std::string> ids;
        for (; !rs.IsEOF(); rs.MoveNext())
            ids.push_back(VariantToString(rs.Collect("Id")));
        EXPECT_EQ(ids, c.ids) << c.param.Text();
    }
    // The table is still there, so the DROP TABLE inside one of the values was not run.
    EXPECT_TRUE(m_ado.TableExists("People"));

    // Several parameters bind in order, each as its kind.
    CADORecordset& rs = m_ado.OpenRecordset("SELECT ? AS A, ? AS B, ? AS C, ? IS NULL AS D",
                                            {CDbValue(7), CDbValue(2.5), CDbValue("t'x"), CDbValue()});
    // The four values differ in kind, so a swap in the binding order would show: 7 in A, 2.500000
    // in B, the quoted text in C.
    EXPECT_EQ(VariantToString(rs.Collect("A")), "7");
    EXPECT_EQ(VariantToString(rs.Collect("B")), "2.500000");
    EXPECT_EQ(VariantToString(rs.Collect("C")), "t'x");
    // IS NULL yields 1 here, which shows that a default CDbValue is bound as a real NULL and not
    // as some text.
    EXPECT_EQ(VariantToString(rs.Collect("D")), "1");
}

// ---- CheckedTable / TableExists ----

TEST_F(DatabaseFiles, CheckedTablePassesExistingTablesOnly) {
    // The second table, x, is what the DROP TABLE in one of the bad names aims at, and its
    // presence is checked at the end.
    m_ado.OpenConnection(Make("tables.db", "CREATE TABLE AlarmTable (A); CREATE TABLE x (B);"));
    EXPECT_TRUE(m_ado.TableExists("AlarmTable"));
    EXPECT_EQ(m_ado.CheckedTable("AlarmTable"), "AlarmTable");

    for (const std::string name :
         {"AlarmTable_EN", "AlarmTable; DROP TABLE x", "AlarmTable' OR '1'='1", ""}) {
        EXPECT_FALSE(m_ado.TableExists(name)) << name;
        // CheckedTable hands back a name that exists and throws for one that does not, with the
        // rejected name in the description. As a table name cannot be a bound parameter, this
        // check is what stands before it is put into SQL.
        EXPECT_NE(DbErrorOf([&] { m_ado.CheckedTable(name); }).find(name), std::string::npos) << name;
    }
    EXPECT_TRUE(m_ado.TableExists("x")) << "nothing ran";
}

TEST_F(DatabaseFiles, CheckedTableOnAClosedConnectionThrows) {
    // The two differ when nothing is open: TableExists answers false, while CheckedTable throws.
    EXPECT_FALSE(m_ado.TableExists("AlarmTable"));
    DbErrorOf([&] { m_ado.CheckedTable("AlarmTable"); });
}

// ---- Start-up and loaders: the program folder is a scratch folder ----

struct Box {
    // The strings are copies, because the handler gets references that need not outlive its call.
    std::string text;
    std::string caption;
    UINT type;
    LANGID lang;
};

// Points the program's global state at a scratch folder and records message boxes instead of
// showing them. The exe folder, the language manager, g_Ado, g_Ado2 and the box handler are shared
// by the whole process, so TearDown resets each of them for the next test.
class DatabaseStartup : public testing::Test {
protected:
    void SetUp() override {
        platform::OverrideExeDir(m_dir.Path());
        // Without an instance the next text lookup makes a new manager, which then reads this
        // test's language and database rather than those of an earlier test.
        CLanguageManager::SetInstance(nullptr);
        // Keeps the handler that was set before, for TearDown to put back. The new one answers
        // IDOK at once, so no test waits for a user.
        m_previous = platform::SetMessageBoxHandler(
            [this](HWND, const std::string& text, const std::string& caption, UINT type, LANGID lang) {
                std::lock_guard<std::mutex> lock(m_lock);
                m_boxes.push_back({text, caption, type, lang});
                return IDOK;
            });
    }
    void TearDown() override {
        // The recording handler captures this fixture, so it has to be replaced before the fixture
        // is destroyed.
        platform::SetMessageBoxHandler(m_previous);
        // TearDown runs before the members are destroyed, so both connections are closed by the
        // time the folder is removed.
        g_Ado.CloseConnection();
        g_Ado2.CloseConnection();
        CLanguageManager::SetInstance(nullptr);
        platform::OverrideExeDir("");
    }

    // Has to come before the first text lookup or load of a test, as the language is taken from
    // this file.
    void WriteLangCode(int code) {
        WriteBytes(m_dir / "Init/EnvSetting.ini", "[Language]\nLangCode=" + std::to_string(code) + "\n");
    }
    // The language table goes in front of the test's own SQL, so a DATA.db made here can also
    // serve the text lookups. The script creates tables, so an older DATA.db must be removed
    // first.
    std::string MakeDataDb(const std::string& sql) {
        const std::string path = m_dir / "DATA.db";
        MakeDatabase(path, kLanguageTable + sql);
        return path;
    }
    // Gives a copy taken under the lock, so a test can walk the list without holding the lock the
    // handler needs.
    std::vector<Box> Boxes() {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_boxes;
    }
    std::vector<Box> Warnings(const std::string& caption) {
        std::vector<Box> found;
        // MB_ICONWARNING is 0x30, two bits, so the masked value must equal it: a test for nonzero
        // would also take MB_ICONERROR (0x10) and MB_ICONQUESTION (0x20). The mask leaves out
        // button flags that may be set as well.
        for (const Box& b : Boxes())
            if ((b.type & MB_ICONWARNING) == MB_ICONWARNING && b.caption == caption)
                found.push_back(b);
        return found;
    }

    // OpenDatabaseOpensBothConnectionsOnAValidFile counts these three rows and reads the Chinese
    // text of 39004, so a change here has to be carried over there.
    static constexpr const char* kLanguageTable =
        "CREATE TABLE LanguageTable (LanId INTEGER PRIMARY KEY, CHINESE TEXT NOT NULL, ENGLISH TEXT NOT "
        "NULL);"
        "INSERT INTO LanguageTable VALUES (39003, '数据库打开失败', 'Cannot open the database'),"
        " (39004, '警告', 'Warning'), (39005, '%s 读取失败', '%s cannot be read');";

    TempDir m_dir;
    std::mutex m_lock;
    std::vector<Box> m_boxes;
    platform::MessageBoxHandler m_previous;
};

TEST_F(DatabaseStartup, AMissingOrBrokenDatabaseIsNamedInBuiltInTextsOfTheLanguage) {
    // The texts of a database that cannot be opened are not at hand: the warning is built in.
    struct Case {
        const char* label;
        std::optional<std::string> bytes; // none: no DATA.db
        int code;
        const char* words;   // in the text
        const char* reason;  // in the text
        const char* caption; // 39004, built in as well
        LANGID lang;
    };
    // The words, the caption and the LANGID follow LangCode, but the reason does not: it is
    // SQLite's own message and stays English in the Chinese case too.
    const Case cases[] = {
        {"missing, English", std::nullopt, LANGUAGE_ENGLISH, "Cannot open the database file",
         "unable to open", "Open database", 0x0409},
        {"missing, Chinese", std::nullopt, LANGUAGE_CHINESE, "无法打开数据库文件", "unable to open",
         "打开数据库", 0x0804},
        {"not a database", std::string(4096, 'x'), LANGUAGE_ENGLISH, "Cannot open the database file",
         "not a database", "Open database", 0x0409},
    };
    const std::string path = m_dir / "DATA.db";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Removes what an earlier round left. A file that is not there is no error for remove, so
        // the first round passes as well.
        std::filesystem::remove(path);
        if (c.bytes)
            WriteBytes(path, *c.bytes);
        WriteLangCode(c.code);
        // Each round needs the manager gone, both for the new LangCode to count and for the check
        // below that OpenDatabase has not made one.
        CLanguageManager::SetInstance(nullptr);
        {
            std::lock_guard<std::mutex> lock(m_lock);
            // Boxes of the round before would otherwise add to the two counted below.
            m_boxes.clear();
        }
        OpenDatabase();
        EXPECT_FALSE(g_Ado.IsConnected());
        EXPECT_FALSE(g_Ado2.IsConnected());
        const auto boxes = Warnings(c.caption);
        ASSERT_EQ(boxes.size(), 2u) << "one for each connection";
        // Nothing speaks before them: the language manager, whose load reads this database, is
        // not made for them.
        EXPECT_EQ(Boxes().size(), 2u);
        EXPECT_EQ(g_pLanguageManager.load(), nullptr);
        for (const Box& b : boxes) {
            EXPECT_NE(b.text.find(c.words), std::string::npos) << b.text;
            EXPECT_NE(b.text.find(path), std::string::npos) << b.text;
            EXPECT_EQ(b.text.find(path), b.text.rfind(path)) << "named once: " << b.text;
            EXPECT_NE(b.text.find(c.reason), std::string::npos) << b.text;
            EXPECT_EQ(b.lang, c.lang);
        }
    }
}

TEST_F(DatabaseStartup, OpenDatabaseWarningTakesItsCaptionFromTheLanguageTexts) {
    // The texts come from a database the manager read before start-up looked for DATA.db.
    TempDir other;
    const std::string texts = other / "texts.db";
    MakeDatabase(texts, kLanguageTable);
    WriteLangCode(LANGUAGE_CHINESE);
    // g_Ado is lent to the text file for a moment. The lookup makes the manager, which loads its
    // texts through this connection and keeps them after it is closed.
    g_Ado.OpenConnection(texts);
    ASSERT_EQ(GetLangText(39004), "警告");
    g_Ado.CloseConnection();

    // The scratch program folder has no DATA.db here, so both connections fail and each raises its
    // own warning.
    OpenDatabase();
    EXPECT_FALSE(g_Ado.IsConnected());
    EXPECT_FALSE(g_Ado2.IsConnected());
    const auto boxes = Boxes();
    ASSERT_EQ(boxes.size(), 2u);
    for (const Box& b : boxes) {
        EXPECT_NE(b.text.find(m_dir / "DATA.db"), std::string::npos) << b.text;
        // The body is still the built-in wording and not the text of 39003 from the table; what
        // the loaded manager changes is the caption, 警告 in place of the built-in 打开数据库.
        EXPECT_NE(b.text.find("无法打开数据库文件"), std::string::npos) << b.text;
        EXPECT_EQ(b.caption, "警告");
        EXPECT_EQ(b.type & MB_ICONWARNING, MB_ICONWARNING);
        EXPECT_EQ(b.lang, 0x0804);
    }
}

TEST_F(DatabaseStartup, OpenDatabaseOpensBothConnectionsOnAValidFile) {
    const std::string path = MakeDataDb("CREATE TABLE AlarmTable (AlarmNumber TEXT, AlarmName TEXT);");
    const std::string before = ReadBytes(path);
    OpenDatabase();
    ASSERT_TRUE(g_Ado.IsConnected());
    ASSERT_TRUE(g_Ado2.IsConnected());
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(VariantToString(g_Ado.OpenRecordset("SELECT count(*) AS C FROM LanguageTable").Collect("C")),
              "3");
    // Runs while g_Ado still holds its count, so the check after it shows that a query on one
    // connection leaves the other's result open.
    EXPECT_EQ(
        VariantToString(
            g_Ado2.OpenRecordset("SELECT CHINESE FROM LanguageTable WHERE LanId = 39004").Collect("CHINESE")),
        "警告");
    EXPECT_TRUE(g_Ado.IsOpenSet()) << "each connection keeps its own result";

    // A second call with both connections already open must end with both open again, not fail on
    // them.
    OpenDatabase();
    EXPECT_TRUE(g_Ado.IsConnected() && g_Ado2.IsConnected()) << "opening again reopens";
    g_Ado.CloseConnection();
    g_Ado2.CloseConnection();
    // Both connections are closed by now, so this covers two openings, the queries and the
    // closing.
    EXPECT_EQ(ReadBytes(path), before);
}

// Sets up what LoadAlarmNames works from: the language in the settings file and an open g_Ado. The
// tests pass a map that often holds a stale entry, then check the map and the recorded boxes.
class AlarmNames : public DatabaseStartup {
protected:
    // Opens DATA.db with `sql` on g_Ado in the language `code`.
    void Open(int code, const std::string& sql) {
        // The language is written before the database is opened, so it is in place for whatever
        // asks for it first.
        WriteLangCode(code);
        g_Ado.OpenConnection(MakeDataDb(sql));
    }

    // Err0A1 is in both tables under different names, and each table has a number the other lacks.
    // Reading the wrong table, or mixing the two, would therefore show in the resulting map.
    static constexpr const char* kBothTables =
        "CREATE TABLE AlarmTable (AlarmNumber TEXT NOT NULL, AlarmName TEXT NOT NULL);"
        "CREATE TABLE AlarmTable_EN (AlarmNumber TEXT NOT NULL, AlarmName TEXT NOT NULL);"
        "INSERT INTO AlarmTable VALUES ('Err0A1', '过电流'), ('Err0B2', '过电压');"
        "INSERT INTO AlarmTable_EN VALUES ('Err0A1', 'Overcurrent'), ('Err0C3', 'Overheat');";
};

TEST_F(AlarmNames, LanguagePicksTheTable) {
    using Names = std::map<std::string, std::string>;
    struct Case {
        int code;
        Names expected;
    };
    const Case cases[] = {
        {LANGUAGE_CHINESE, {{"Err0A1", "过电流"}, {"Err0B2", "过电压"}}},
        {LANGUAGE_ENGLISH, {{"Err0A1", "Overcurrent"}, {"Err0C3", "Overheat"}}},
    };
    for (const auto& c : cases) {
        // The script's CREATE TABLE would fail on the file of the round before, so that file goes
        // first; the manager goes too, or the second round could still run in Chinese.
        std::filesystem::remove(m_dir / "DATA.db");
        CLanguageManager::SetInstance(nullptr);
        Open(c.code, kBothTables);
        // The entry is in neither table, so the comparison also proves that the loader empties the
        // map before it fills it.
        Names names{{"stale", "entry"}};
        LoadAlarmNames(names, nullptr);
        EXPECT_EQ(names, c.expected) << "LangCode " << c.code;
        g_Ado.CloseConnection();
    }
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(AlarmNames, LaterRowOfTheSameNumberWins) {
    // The table has no key, so a number may come twice. Err0A1 is in the first and the third row:
    // three rows give two entries, and the third row's 第二 replaces 第一.
    Open(LANGUAGE_CHINESE,
         "CREATE TABLE AlarmTable (AlarmNumber TEXT, AlarmName TEXT);"
         "INSERT INTO AlarmTable VALUES ('Err0A1', '第一'), ('Err0B2', '其他'), ('Err0A1', '第二');");
    std::map<std::string, std::string> names;
    LoadAlarmNames(names, nullptr);
    EXPECT_EQ(names, (std::map<std::string, std::string>{{"Err0A1", "第二"}, {"Err0B2", "其他"}}));
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(AlarmNames, EmptyTableGivesNoNamesAndNoWarning) {
    Open(LANGUAGE_CHINESE, "CREATE TABLE AlarmTable (AlarmNumber TEXT, AlarmName TEXT);");
    // A table without rows is a valid answer: the stale entry goes and no box comes up, unlike
    // with a missing table, which warns.
    std::map<std::string, std::string> names{{"stale", "entry"}};
    LoadAlarmNames(names, nullptr);
    EXPECT_TRUE(names.empty());
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(AlarmNames, MissingTableWarnsOnceNamingIt) {
    struct Case {
        int code;
        const char* table;
        const char* sql; // the other language's table is there
    };
    // Each database holds just the other language's table, so falling back on it would show as a
    // missing warning. In the English case its row would also turn up among the names.
    const Case cases[] = {
        {LANGUAGE_CHINESE, "AlarmTable", "CREATE TABLE AlarmTable_EN (AlarmNumber TEXT, AlarmName TEXT);"},
        {LANGUAGE_ENGLISH, "AlarmTable_EN",
         "CREATE TABLE AlarmTable (AlarmNumber TEXT, AlarmName TEXT); INSERT INTO AlarmTable VALUES "
         "('Err0A1', 'x');"},
    };
    for (const auto& c : cases) {
        std::filesystem::remove(m_dir / "DATA.db");
        CLanguageManager::SetInstance(nullptr);
        {
            std::lock_guard<std::mutex> lock(m_lock);
            // The count of one below is for this round alone.
            m_boxes.clear();
        }
        Open(c.code, c.sql);
        std::map<std::string, std::string> names{{"stale", "entry"}};
        LoadAlarmNames(names, nullptr);
        // The map is emptied even when the load fails, so names of an earlier load do not linger.
        EXPECT_TRUE(names.empty()) << c.table;
        const auto boxes = Boxes();
        ASSERT_EQ(boxes.size(), 1u) << c.table;
        // rfind with position 0 can match only at the start, so this checks that the text begins
        // with the prefix FormatConnectError adds.
        EXPECT_EQ(boxes[0].text.rfind("Connect error:", 0), 0u) << boxes[0].text;
        EXPECT_NE(boxes[0].text.find(c.table), std::string::npos) << boxes[0].text;
        EXPECT_EQ(boxes[0].type & MB_ICONWARNING, MB_ICONWARNING);
        // Closed at the end of the round, so that the next one can remove the file and open a new
        // one in its place.
        g_Ado.CloseConnection();
    }
}

} // namespace
