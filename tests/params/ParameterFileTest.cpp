// The parameter file: splitting text files into lines, the line parser, the bytes written, the
// round trip through a file, replacing an existing file, a fixture of malformed files, failures
// and the file dialogs.
#include "params/ParameterFile.h"
#include "common/TempDir.h"
#include "common/TestDatabase.h"
#include "core/Database.h"
#include "core/DriveState.h"
#include "core/Helpers.h"
#include "core/LanguageManager.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <csignal>
#include <filesystem>
#include <map>
#include <sys/resource.h>
#include <sys/stat.h>

namespace fs = std::filesystem;
using namespace std::string_literals;

namespace {

// One line (UTF-8) as it is on disk: in the code page, then CR LF and the 0 byte.
std::string Line(const std::string& text) {
    // The 0 byte is added as a char because a plain literal such as "\r\n\0", without the s
    // suffix, would end at its 0 and lose it. Line("a=1") is thus 6 bytes: three of text, CR, LF
    // and 0.
    return WideToAnsi(text) + "\r\n"s + '\0';
}

std::string Header(int driverCode, const std::string& model, int parameterClass = 1000) {
    return Line("DriverCode=" + std::to_string(driverCode)) + Line("DeviceType=" + model) +
           Line("ParameterClass=" + std::to_string(parameterClass));
}

// ---- Lines of a text file ----

TEST(TextFileLines, SplitAtCrLfOnly) {
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> lines;
    };
    // A line ends only where a CR is directly followed by LF. A CR or LF outside such a pair and
    // each 0 byte vanish without splitting anything, and text after the last pair is discarded. In
    // "a\rb\r\r\n" the first two CRs are dropped and the third ends the line, which gives "ab".
    // Because 0 bytes are skipped, the one closing a written line does not become the first byte
    // of the next.
    const Case cases[] = {
        {"empty", "", {}},
        {"written lines", Line("a=1") + Line("b=2"), {"a=1", "b=2"}},
        {"no 0 bytes", "a\r\nb\r\n", {"a", "b"}},
        {"empty lines", "\r\n\r\n", {"", ""}},
        {"0 bytes anywhere are dropped", "a\0b\r\n\0\0"s, {"ab"}},
        {"LF alone is dropped", "a\nb\r\nc\n", {"ab"}},
        {"LF only file", "a=1\nb=2\n", {}},
        {"CR alone is dropped", "a\rb\r\r\n", {"ab"}},
        {"CR last byte", "a\r\nb\r", {"a"}},
        {"last line without CR LF", Line("a") + "tail", {"a"}},
        {"LF CR is no line end", "a\n\rb\r\n", {"ab"}},
        {"code page bytes kept", "\xCB\xC5\xB7\xFE\r\n", {"\xCB\xC5\xB7\xFE"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SplitTextFileLines(c.bytes), c.lines) << c.name;
}

// Appending and splitting are not mirror images: the text goes in as UTF-8 and comes back in code
// page bytes, since the splitter converts nothing. An empty text still makes a line of its own, CR
// LF and 0, and is returned as an empty string rather than being lost.
TEST(TextFileLines, AppendConvertsToTheCodePageAndTerminates) {
    std::string bytes;
    AppendTextFileLine(bytes, "3=-5:41");
    AppendTextFileLine(bytes, "DeviceType=伺服");
    AppendTextFileLine(bytes, "");
    EXPECT_EQ(bytes, "3=-5:41\r\n\0DeviceType=\xCB\xC5\xB7\xFE\r\n\0\r\n\0"s);
    EXPECT_EQ(SplitTextFileLines(bytes),
              (std::vector<std::string>{"3=-5:41", "DeviceType=\xCB\xC5\xB7\xFE", ""}));
}

// ---- The line parser ----

TEST(ParameterFileLine, AcceptedLines) {
    // The index is the line's place in the file, counted from 0, and it alone selects the rule: 0
    // is the driver code, 1 the device type, 2 the class, 3 and above an entry. Fields left empty
    // in a case state what the line must not set.
    struct Case {
        int index;
        std::string line;
        std::optional<std::int32_t> driverCode;
        std::optional<std::string> deviceType;
        std::vector<ParameterFileEntry> entries;
    };
    // The header lines are read loosely: the name before '=' is ignored, " -7abc" gives -7, an
    // empty driver code gives 0 and 99999999999 is clamped to INT32_MAX. Only the first '='
    // splits, so "M=a=b:c" yields "a=b:c". Entries are strict in the value but take blanks before
    // a number, a plus sign, and an attribute in either case with or without 0x. Leading zeros do
    // not count against its size: 000000000abc is 0xABC.
    const Case cases[] = {
        {0, "DriverCode=20240", 20240, {}, {}},
        {0, "DriverCode=", 0, {}, {}},
        {0, "Anything= -7abc", -7, {}, {}},
        {0, "DriverCode=99999999999", INT32_MAX, {}, {}},
        {0, "DriverCode=-99999999999", INT32_MIN, {}, {}},
        {1, "DeviceType=伺服 QV-750", {}, "伺服 QV-750", {}},
        {1, "DeviceType=", {}, "", {}},
        {1, "M=a=b:c", {}, "a=b:c", {}},
        {2, "ParameterClass=1000", {}, {}, {}},
        {2, "P= +1000x", {}, {}, {}},
        {3, "3=-5:41", {}, {}, {{3, -5, 0x41}}},
        {3, "1=100:41", {}, {}, {{1, 100, 0x41}}},
        {500, "1021=2147483647:FFFFFFFF", {}, {}, {{1021, INT32_MAX, 0xFFFFFFFF}}},
        {3, "0=-2147483648:0", {}, {}, {{0, INT32_MIN, 0}}},
        {3, "1023=1:0x3041", {}, {}, {{1023, 1, 0x3041}}},
        {3, "4=+7:000000000abc", {}, {}, {{4, 7, 0xABC}}},
        {3, " 5= -12:3f", {}, {}, {{5, -12, 0x3F}}},
    };
    for (const Case& c : cases) {
        // A fresh content for each line means that whatever is set afterwards came from that line
        // alone.
        ParameterFileContent content;
        EXPECT_TRUE(ParseParameterFileLine(c.line, c.index, content)) << c.line;
        EXPECT_EQ(content.driverCode, c.driverCode) << c.line;
        EXPECT_EQ(content.deviceType, c.deviceType) << c.line;
        EXPECT_EQ(content.entries, c.entries) << c.line;
    }
}

TEST(ParameterFileLine, RejectedLinesLeaveTheContentAlone) {
    // Several cases sit one step beyond an accepted one. An entry value of 2147483648 is refused,
    // where an outsized driver code is clamped; 1024 is the first address too high; 117 letters
    // after the 11 of "DeviceType=" make 128 characters, one above the limit. The 130-character
    // entry ends in a valid attribute, 41 behind zeros, so only its length can be the reason to
    // refuse it. A blank is allowed before an address but not between it and the '='.
    const std::pair<int, std::string> cases[] = {
        // short, no '=' or '=' first
        {0, ""},
        {0, "D="},
        {3, "1="},
        {0, "DriverCode 5"},
        {1, "=QV-750"},
        {3, "=5:41"},
        {3, "3:5:41"},
        // the class line
        {2, "ParameterClass=2000"},
        {2, "ParameterClass="},
        {2, "ParameterClass=x1000"},
        // addresses
        {3, "1024=1:0"},
        {3, "70000=1:0"},
        {3, "-1=1:0"},
        {3, "99999999999999999999=1:0"},
        {3, "DriverCode=5"},
        {3, "ParameterClass=1000"},
        {3, "Pr0.01=5:41"},
        {3, "3a=5:41"},
        {3, "3 =5:41"},
        {3, "0x3=5:41"},
        // values
        {3, "3=:41"},
        {3, "3=abc:41"},
        {3, "3=5x:41"},
        {3, "3=1.5:41"},
        {3, "3=2147483648:41"},
        {3, "3=-2147483649:41"},
        // attributes
        {3, "3=5"},
        {3, "3=5:"},
        {3, "3=5:4G"},
        {3, "3=5:0x"},
        {3, "3=5:-41"},
        {3, "3=5:41 "},
        {3, "3=5:123456789"},
        // too long
        {1, "DeviceType=" + std::string(117, 'M')},
        {3, "3=5:" + std::string(124, '0') + "41"},
    };
    for (const auto& [index, line] : cases) {
        ParameterFileContent content;
        // The entry put in beforehand shows that a refused line neither appends a half-parsed
        // entry nor clears those collected from earlier lines.
        content.entries.push_back({9, 9, 9});
        EXPECT_FALSE(ParseParameterFileLine(line, index, content)) << index << ": " << line;
        EXPECT_FALSE(content.driverCode) << line;
        EXPECT_FALSE(content.deviceType) << line;
        EXPECT_EQ(content.entries, (std::vector<ParameterFileEntry>{{9, 9, 9}})) << line;
    }
}

TEST(ParameterFileLine, LongestLinesStillAccepted) {
    ParameterFileContent content;
    // 11 characters of "DeviceType=" and 116 letters make exactly 127, the longest line taken.
    EXPECT_TRUE(ParseParameterFileLine("DeviceType=" + std::string(116, 'M'), 1, content));
    // 127 characters of 2 bytes each on disk: within 255 bytes.
    std::string model;
    for (int i = 0; i < 116; ++i)
        model += "伺";
    const std::string bytes = Header(1, model) + Line("3=5:41");
    // The character is 3 bytes in the UTF-8 source but 2 in the code page, so the line is 11 + 116
    // * 2 = 243 bytes. The check makes sure that the case really has more than 127 bytes while
    // holding only 127 characters; it would prove nothing about counting characters otherwise.
    ASSERT_EQ(SplitTextFileLines(bytes)[1].size(), 11u + 232u);
    content = ParseParameterFile(bytes);
    // rejectedLine counts from 0 and is -1 when no line was refused, so the value 1 below means
    // the device type line.
    EXPECT_EQ(content.rejectedLine, -1);
    EXPECT_EQ(content.deviceType, model);
    // More than 127 characters (or 255 bytes) in a line is a bad line.
    EXPECT_EQ(ParseParameterFile(Header(1, std::string(117, 'M'))).rejectedLine, 1);
    // One more character makes 128 characters but only 245 bytes, so it is the character limit
    // that refuses this line and not the byte limit.
    EXPECT_EQ(ParseParameterFile(Header(1, model + "伺")).rejectedLine, 1);
}

// ---- The bytes written ----

class TableFixture : public testing::Test {
protected:
    void SetUp() override {
        table.Allocate(PARAMETER_TABLE_SLOTS);
        // Reading a parameter file overwrites these two globals, and the writer takes its header
        // from them. They are saved before a test can change them and put back in TearDown, so
        // that one test's drive does not leak into the next.
        savedCode = g_DriverCode;
        savedModel = g_DriveModel;
    }
    void TearDown() override {
        g_DriverCode = savedCode;
        g_DriveModel = savedModel;
    }
    // Distinct values and attributes in every slot (also the even addresses' partners).
    static void FillMarked(CParameterTable& t) {
        // Address 3 gets value 100003 and attribute 0x340, so a value that lands in the wrong slot
        // shows at once. The loop reaches 1023, one slot beyond the last address the writer puts
        // in a file, which lets tests see that this slot is left alone. Setting a value this way
        // does not make it known: ValueKnown stays 0.
        for (unsigned a = 1; a < 1024; a += 2) {
            t.SetValue(a, 100000 + static_cast<int>(a));
            t.SetAttribute(a, static_cast<int>(0x40 | (a << 8)));
        }
    }

    CParameterTable table;
    std::int32_t savedCode = 0;
    std::string savedModel;
};

using ParameterFileFormat = TableFixture;

TEST_F(ParameterFileFormat, WholeFileByteForByte) {
    table.SetValue(3, -5);
    table.SetAttribute(3, 0x41);
    table.SetValue(1023, 77); // never written
    // Each line is a literal of its own, since within a single literal "\0" followed by "1=0:0"
    // would be read as the octal escape \01. The s suffix keeps the 0 byte in the string.
    std::string expected = "DriverCode=-12\r\n\0"s + "DeviceType=\xCB\xC5\xB7\xFE QV-750\r\n\0"s +
                           "ParameterClass=1000\r\n\0"s + "1=0:0\r\n\0"s + "3=-5:41\r\n\0"s;
    // The loop stops at 1021, so the value 77 set at 1023 above would show up as an extra line if
    // the writer went one slot further.
    for (unsigned a = 5; a <= 1021; a += 2)
        expected += std::to_string(a) + "=0:0\r\n\0"s;
    EXPECT_EQ(FormatParameterFile(table, -12, "伺服 QV-750"), expected);
}

TEST_F(ParameterFileFormat, ValueAndAttributeTexts) {
    struct Case {
        unsigned address;
        int value;
        std::uint32_t attribute;
        std::string line;
    };
    // Values are written as signed decimals, attributes as upper-case hexadecimal digits without
    // 0x or leading zeros. The attributes with the top bit set make sure they are printed as
    // unsigned numbers: all bits set must give FFFFFFFF, not -1.
    const Case cases[] = {
        {1, 0, 0, "1=0:0"},
        {3, -5, 0x41, "3=-5:41"},
        {5, INT_MAX, 0xFFFFFFFF, "5=2147483647:FFFFFFFF"},
        {7, INT_MIN, 0x80000000, "7=-2147483648:80000000"},
        {1021, 100, 0xABCDE, "1021=100:ABCDE"},
    };
    for (const Case& c : cases) {
        table.SetValue(c.address, c.value);
        table.SetAttribute(c.address, static_cast<int>(c.attribute));
    }
    const std::vector<std::string> lines = SplitTextFileLines(FormatParameterFile(table, 0, ""));
    // Three header lines and one line for each odd address from 1 to 1021, which is (1021 - 1) / 2
    // + 1 = 511.
    ASSERT_EQ(lines.size(), 3u + 511u);
    for (const Case& c : cases)
        EXPECT_EQ(lines[3 + (c.address - 1) / 2], c.line);
}

TEST_F(ParameterFileFormat, DeviceTypeKeepsItsLineWithinTheLimits) {
    struct Case {
        const char* name;
        std::string model;
        std::string written;
    };
    std::string chinese150;
    for (int i = 0; i < 150; ++i)
        chinese150 += "伺";
    // The writer shortens the model so that the reader will take the line: 127 characters less the
    // 11 of "DeviceType=" leave 116. The cut counts characters, not bytes, hence the factor 3 for
    // the UTF-8 length of each one kept. With "A" in front, 115 of the others remain, and none is
    // cut in the middle.
    const Case cases[] = {
        {"line breaks dropped", "QV\r\n-750\0x"s, "QV-750x"},
        {"ASCII cut at 116 characters", std::string(200, 'M'), std::string(116, 'M')},
        {"two-byte characters cut at 116 characters", chinese150, chinese150.substr(0, 116 * 3)},
        {"mixed characters cut whole", "A" + chinese150, "A" + chinese150.substr(0, 115 * 3)},
    };
    for (const Case& c : cases) {
        const std::string bytes = FormatParameterFile(table, 1, c.model);
        const std::vector<std::string> lines = SplitTextFileLines(bytes);
        // 3 + 511 lines: a CR LF let through from the model would add a line here and shift the
        // class line from its place, and the reader would then refuse the file.
        ASSERT_EQ(lines.size(), 514u) << c.name;
        EXPECT_LE(lines[1].size(), 253u) << c.name;
        const ParameterFileContent content = ParseParameterFile(bytes);
        EXPECT_EQ(content.rejectedLine, -1) << c.name;
        EXPECT_EQ(content.deviceType, c.written) << c.name;
    }
}

// ---- Reading and writing files ----

class FileFixture : public TableFixture {
protected:
    void SetUp() override {
        // The base has to run first, because it saves the globals that the end of this method
        // replaces.
        TableFixture::SetUp();
        platform::OverrideExeDir(dir.Path());
        testutil::WriteBytes(dir / "Init/EnvSetting.ini", "[Language]\r\nLangCode=9\r\n");
        // The CHINESE column holds the same 'c' for every id, while the ENGLISH text carries its
        // own id. An expected "t39124" therefore proves both that the right text was asked for and
        // that it came from the English column.
        std::string sql = "CREATE TABLE LanguageTable (LanId INTEGER, CHINESE TEXT, ENGLISH TEXT);";
        for (int id : {39124, 39125, 39148, 39149, 40537, 43983})
            sql += "INSERT INTO LanguageTable VALUES (" + std::to_string(id) + ", 'c', 't" +
                   std::to_string(id) + "');";
        // The placeholders put the arguments into the box text, so the tests also check their
        // order. For 97181 it is path, line, value, parameter name, minimum and maximum, for 97182
        // the number of lines that took effect.
        sql += "INSERT INTO LanguageTable VALUES (97100, 'c', 't97100 %s'), (97101, 'c', 't97101 %s %d'),"
               "(97180, 'c', 't97180 %s %d'), (97181, 'c', 't97181 %s %d %d %s %d %d'),"
               "(97182, 'c', 't97182 %d'), (97183, 'c', 't97183'), (97184, 'c', 't97184 %s');";
        testutil::MakeDatabase(dir / "DATA.db", sql);
        g_Ado.OpenConnection(dir / "DATA.db");
        // Clearing the instance here and again in TearDown keeps a language manager set up for
        // another test, with another database, from supplying the texts.
        CLanguageManager::SetInstance(nullptr);
        // Every box is checked for owner, icon and language as it comes up and then stored as
        // "caption|text", so tests need only compare the boxes vector. The lambda holds this, so
        // the previous handler has to be back in place before the fixture is destroyed.
        previousBox = platform::SetMessageBoxHandler(
            [this](HWND owner, const std::string& text, const std::string& caption, UINT type, LANGID lang) {
                EXPECT_EQ(owner, Owner());
                EXPECT_EQ(type, MB_ICONWARNING);
                EXPECT_EQ(lang, 0x0409);
                boxes.push_back(caption + "|" + text);
                return IDOK;
            });
        // No dialog opens: the request is recorded and dialogAnswer is returned as the chosen
        // path, so a test must set it before the call.
        previousDialog = platform::SetFileDialogHandler([this](const platform::FileDialogRequest& r) {
            requests.push_back(r);
            return dialogAnswer;
        });
        // The files under test get a folder of their own, away from DATA.db and Init, so that
        // FolderEntries shows nothing but what the test and the writer left there.
        files = dir / "files";
        fs::create_directories(files);
        // The tests take 31 and "QV-400" afterwards as the sign that a refused file did not change
        // the drive's identity.
        g_DriverCode = 31;
        g_DriveModel = "QV-400";
    }
    // Undone in the reverse order of SetUp. The connection is closed while the temporary folder
    // holding DATA.db still exists, as dir is a member and is destroyed only after TearDown.
    void TearDown() override {
        platform::SetFileDialogHandler(previousDialog);
        platform::SetMessageBoxHandler(previousBox);
        g_Ado.CloseConnection();
        CLanguageManager::SetInstance(nullptr);
        platform::OverrideExeDir("");
        TableFixture::TearDown();
    }
    // A made-up handle that the handlers and tests only compare; no window stands behind it.
    static HWND Owner() { return reinterpret_cast<HWND>(0x9A6E); }
    // The warning of a bad line (counted from 1) of the file at `path`; `applied`: the lines before
    // it took effect.
    static std::string BadLineText(const std::string& path, int line, bool applied) {
        return "t97180 " + path + " " + std::to_string(line) + " " +
               (applied ? "t97182 " + std::to_string(line - 1) : "t97183");
    }
    std::vector<std::string> FolderEntries() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(files))
            names.push_back(e.path().filename().string());
        // The order in which a directory is iterated is unspecified, so the names are sorted to be
        // comparable. Hidden files are listed too, which makes a forgotten temporary file visible.
        std::sort(names.begin(), names.end());
        return names;
    }

    testutil::TempDir dir;
    std::string files;
    platform::MessageBoxHandler previousBox;
    platform::FileDialogHandler previousDialog;
    std::vector<std::string> boxes;
    std::vector<platform::FileDialogRequest> requests;
    std::string dialogAnswer;
};

using ParameterFileRoundTrip = FileFixture;

TEST_F(ParameterFileRoundTrip, ReadingWhatWasWrittenGivesTheSameTable) {
    const std::pair<unsigned, int> extremes[] = {{1, INT_MIN}, {3, -1}, {5, 0}, {1021, INT_MAX}};
    for (unsigned a = 1; a < 1024; a += 2) {
        // The unsigned products wrap around at 32 bits and spread the values over the full range,
        // negative ones included. The extremes are set afterwards, since this loop would overwrite
        // them.
        table.SetValue(a, static_cast<int>(a * 2654435761u));
        table.SetAttribute(a, static_cast<int>(a * 40503u));
    }
    for (auto [a, v] : extremes)
        table.SetValue(a, v);
    table.SetAttribute(7, static_cast<int>(0xFFFFFFFF));
    g_DriverCode = -20240;
    g_DriveModel = "伺服驱动器 QV-750";
    ASSERT_TRUE(WriteParameterFileReporting(Owner(), files + "/a.qvr", table));

    CParameterTable back;
    back.Allocate(PARAMETER_TABLE_SLOTS);
    // The target starts with other values, another driver code and another model, so equality
    // after the reading can only come from the file. The flag set on address 5 must survive as
    // well.
    FillMarked(back);
    back.SetModified(5, 1);
    g_DriverCode = 0;
    g_DriveModel = "other";
    ASSERT_TRUE(ReadParameterFileReporting(Owner(), files + "/a.qvr", back));
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(g_DriverCode, -20240);
    EXPECT_EQ(g_DriveModel, "伺服驱动器 QV-750");
    for (unsigned a = 1; a <= 1021; a += 2) {
        EXPECT_EQ(back.GetValue(a), table.GetValue(a)) << a;
        EXPECT_EQ(back.GetAttribute(a), table.GetAttribute(a)) << a;
        EXPECT_EQ(back.RecordOf(a)->ValueKnown.Get(), 1) << a;
        EXPECT_EQ(back.IsModified(a), 1) << a; // every value the file brought differs
    }
    EXPECT_EQ(back.GetValue(1023), 100000 + 1023); // not in the file
    EXPECT_EQ(back.RecordOf(1023)->ValueKnown.Get(), 0);
    EXPECT_EQ(back.IsModified(1023), 0);

    // The same table twice gives the same bytes, and so does the table read back.
    ASSERT_TRUE(WriteParameterFileReporting(Owner(), files + "/b.qvr", table));
    // The header comes from the globals and not from the table, so c.qvr matches only because the
    // reading above also restored the driver code and the model.
    ASSERT_TRUE(WriteParameterFileReporting(Owner(), files + "/c.qvr", back));
    const std::string a = testutil::ReadBytes(files + "/a.qvr");
    EXPECT_EQ(testutil::ReadBytes(files + "/b.qvr"), a);
    EXPECT_EQ(testutil::ReadBytes(files + "/c.qvr"), a);
    EXPECT_EQ(a, FormatParameterFile(table, -20240, "伺服驱动器 QV-750"));
}

TEST_F(ParameterFileRoundTrip, SavingOverAFileReplacesItWhole) {
    FillMarked(table);
    const std::string path = files + "/set.qvr";
    // An older, longer file: a whole parameter file with another set and more after it.
    CParameterTable old;
    old.Allocate(PARAMETER_TABLE_SLOTS);
    const std::string oldBytes = FormatParameterFile(old, 9, "OLD") + FormatParameterFile(old, 9, "OLD");
    testutil::WriteBytes(path, oldBytes);
    // A mode unlike the usual default for new files: if the writer put a new file in place of the
    // old one without carrying the mode over, the check of 0640 below would fail.
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);

    ASSERT_TRUE(WriteParameterFileReporting(Owner(), path, table));
    // The second save replaces a file the writer itself produced, not just one made by the test.
    ASSERT_TRUE(WriteParameterFileReporting(Owner(), path, table));
    EXPECT_EQ(testutil::ReadBytes(path), FormatParameterFile(table, 31, "QV-400"));
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"set.qvr"}); // nothing left behind
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_TRUE(boxes.empty());

    // Through a symbolic link the file it points to is replaced; the link stays.
    fs::create_symlink("set.qvr", files + "/link.qvr");
    // The changed value makes the new contents differ from those already in set.qvr, so a save
    // that went elsewhere or did nothing would be noticed.
    table.SetValue(3, -77);
    ASSERT_TRUE(WriteParameterFileReporting(Owner(), files + "/link.qvr", table));
    EXPECT_TRUE(fs::is_symlink(files + "/link.qvr"));
    EXPECT_EQ(testutil::ReadBytes(path), FormatParameterFile(table, 31, "QV-400"));
}

// ---- Malformed files ----

using MalformedParameterFiles = FileFixture;

TEST_F(MalformedParameterFiles, BadLinesStopTheReadingAndAreNeverApplied) {
    struct Case {
        const char* name;
        std::string bytes;
        bool box;                                // the bad-line warning
        int driverCode;                          // g_DriverCode afterwards (31 before: unchanged,
                                                 // the file was not of its kind)
        int line;                                // the bad line, counted from 1
        std::vector<ParameterFileEntry> applied; // the lines taken before the reading stopped
    };
    std::string fullBlock;
    std::vector<ParameterFileEntry> fullEntries;
    for (unsigned a = 1; a <= 1021; a += 2) {
        fullBlock += Line(std::to_string(a) + "=" + std::to_string(-static_cast<int>(a)) + ":41");
        fullEntries.push_back({a, -static_cast<int>(a), 0x41});
    }
    const std::string header = Header(5, "QV");
    const Case cases[] = {
        {"last line without CR LF", header + Line("3=6:41") + "5=7:41", false, 5, 0, {{3, 6, 0x41}}},
        // The names of the first three lines are not checked, but line 2 must carry the class: a
        // file without it is no parameter file, and its first lines change nothing.
        {"without header lines",
         Line("3=6:41") + Line("5=7:41") + Line("7=8:41") + Line("9=9:41"),
         true,
         31,
         3,
         {}},
        {"wrong class line", Header(5, "QV", 2000) + Line("3=6:41"), true, 31, 3, {}},
        {"short line", header + Line("3=6:41") + Line("5=") + Line("7=8:41"), true, 5, 5, {{3, 6, 0x41}}},
        {"empty line", header + Line("3=6:41") + Line("") + Line("7=8:41"), true, 5, 5, {{3, 6, 0x41}}},
        {"missing '='", header + Line("3:6:41") + Line("5=7:41"), true, 5, 4, {}},
        {"missing ':'", header + Line("3=6") + Line("5=7:41"), true, 5, 4, {}},
        {"address above the table", header + Line("3=6:41") + Line("1025=7:41"), true, 5, 5, {{3, 6, 0x41}}},
        {"address far out", header + Line("70000=7:41"), true, 5, 4, {}},
        {"negative address", header + Line("-1=7:41"), true, 5, 4, {}},
        {"address not a number", header + Line("Pr0.00=7:41") + Line("3=6:41"), true, 5, 4, {}},
        {"attribute not hexadecimal", header + Line("3=6:41") + Line("5=7:4G"), true, 5, 5, {{3, 6, 0x41}}},
        {"attribute empty", header + Line("5=7:"), true, 5, 4, {}},
        {"value not a number", header + Line("5=seven:41"), true, 5, 4, {}},
        {"line too long", header + Line(std::string(300, '9')), true, 5, 4, {}},
        {"saved twice: the second header is a bad line", header + fullBlock + header + fullBlock, true, 5,
         515, fullEntries},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        // Table, boxes and driver code are reset for each case, otherwise entries applied by one
        // case would pass for those of the next.
        FillMarked(table);
        g_DriverCode = 31;
        const std::string path = files + "/bad.qvr";
        testutil::WriteBytes(path, c.bytes);

        // A bad line does not by itself make the result false. Once the three header lines are
        // accepted, the lines before the bad one are applied and the result is true, warning or
        // not; it is false only where the driver code stays 31.
        EXPECT_EQ(ReadParameterFileReporting(Owner(), path, table), c.driverCode != 31) << "applied";
        EXPECT_EQ(boxes,
                  c.box ? std::vector<std::string>{"t39124|" + BadLineText(path, c.line, c.driverCode != 31)}
                        : std::vector<std::string>{});
        std::map<unsigned, ParameterFileEntry> expected;
        for (const ParameterFileEntry& e : c.applied)
            expected.insert_or_assign(e.address, e);
        // Every odd slot is compared, not just those in the file: an address that was not applied
        // must still hold its mark, both value and attribute.
        for (unsigned a = 1; a < 1024; a += 2) {
            auto it = expected.find(a);
            const int value = it != expected.end() ? it->second.value : 100000 + static_cast<int>(a);
            const std::uint32_t attribute = it != expected.end() ? it->second.attribute : (0x40 | (a << 8));
            ASSERT_EQ(table.GetValue(a), value) << a;
            ASSERT_EQ(table.GetAttribute(a), attribute) << a;
        }
        EXPECT_EQ(g_DriverCode, c.driverCode);
    }
}

TEST_F(MalformedParameterFiles, AValueOutsideTheDrivesLimitsIsABadLineNamedWithItsValue) {
    // Pr0.00 and Pr0.02 with the drive's limits 0..20000; Pr0.01 read-only with such limits; Pr0.03
    // with the database's limits only.
    auto limits = [&](unsigned address, std::uint32_t access, bool fromDrive) {
        CParameterRecord* r = table.RecordOf(address);
        r->MinValue = 0;
        r->MaxValue = 20000;
        r->Attribute = access | PARA_ATTR_VISIBLE;
        r->LimitsFromDrive = fromDrive ? 1 : 0;
        r->Value = 10;
        r->ValueKnown = 1;
    };
    struct Case {
        const char* name;
        std::string lines;
        int line; // the bad line, counted from 1; 0 none
        std::int32_t value;
        const char* parameter;
        std::vector<std::pair<unsigned, int>> values; // afterwards
    } cases[] = {
        {"the first value",
         Line("1=999999:3041") + Line("3=5:1040"),
         4,
         999999,
         "Pr0.00",
         {{1, 10}, {3, 10}}},
        {"below the minimum, after good lines",
         Line("3=30000:1040") + Line("7=30000:3040") + Line("5=-1:3041"),
         6,
         -1,
         "Pr0.02",
         {{3, 30000}, {7, 30000}, {5, 10}}},
        {"the limits themselves", Line("1=0:3040") + Line("5=20000:3040"), 0, 0, "", {{1, 0}, {5, 20000}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        limits(1, PARA_ACCESS_RW, true);
        limits(3, PARA_ACCESS_RO, true);
        limits(5, PARA_ACCESS_RW, true);
        limits(7, PARA_ACCESS_RW, false);
        const std::string path = files + "/limits.qvr";
        testutil::WriteBytes(path, Header(5, "QV") + c.lines);
        // True even with a refused value, because the header and the lines before it have been
        // applied.
        EXPECT_TRUE(ReadParameterFileReporting(Owner(), path, table));
        if (c.line == 0) {
            EXPECT_TRUE(boxes.empty());
        } else {
            // The first case gives "t97181 <path> 4 999999 Pr0.00 0 20000 t97182 3": the value's
            // line is the fourth, and three lines took effect before it.
            EXPECT_EQ(boxes, std::vector<std::string>{"t39124|t97181 " + path + " " + std::to_string(c.line) +
                                                      " " + std::to_string(c.value) + " " + c.parameter +
                                                      " 0 20000 t97182 " + std::to_string(c.line - 1)});
        }
        for (auto [address, value] : c.values)
            EXPECT_EQ(table.GetValue(address), value) << address;
        if (c.line != 0) { // nothing of the bad line was taken, its attribute neither
            // The name is turned into a std::string because comparing two const char pointers
            // would compare addresses, not text.
            EXPECT_EQ(table.GetAttribute(c.parameter == std::string("Pr0.00") ? 1 : 5),
                      PARA_ACCESS_RW | PARA_ATTR_VISIBLE);
        }
    }
}

TEST_F(ParameterFileRoundTrip, TheValuesAFileChangesAreMarkedAsModified) {
    // Known values 10 at Pr0.00 .. Pr0.02; Pr0.03 unknown; Pr0.04 modified before.
    for (unsigned a : {1u, 3u, 5u, 9u}) {
        table.SetValue(a, 10);
        // SetValue alone leaves a value unknown, so the flag is set by hand to make these count as
        // values already read.
        table.RecordOf(a)->ValueKnown = 1;
    }
    table.SetModified(9, 1);
    const std::string path = files + "/some.qvr";
    testutil::WriteBytes(path, Header(5, "QV") + Line("1=10:3040") + Line("3=11:3040") + Line("7=10:3040") +
                                   Line("9=10:3040"));
    ASSERT_TRUE(ReadParameterFileReporting(Owner(), path, table));
    EXPECT_TRUE(boxes.empty());
    // Address 1 gets the 10 it already had and stays unmarked, 3 changes to 11, 5 is not in the
    // file, and 7 had no known value. Address 9 gets an equal value, which must not clear the mark
    // it had before.
    const std::pair<unsigned, int> modified[] = {{1, 0}, {3, 1}, {5, 0}, {7, 1}, {9, 1}};
    for (auto [address, flag] : modified)
        EXPECT_EQ(table.IsModified(address), flag) << address;
}

TEST_F(MalformedParameterFiles, AWrongClassChangesNotEvenTheDrivesIdentity) {
    // An object dictionary file: its header would otherwise rename the drive in every later file.
    FillMarked(table);
    // The driver code and the model come before the class line, so they are already parsed when
    // the class is refused. They must be held back until all three lines are accepted.
    testutil::WriteBytes(files + "/od.qvr", Header(77, "伺服 OD", 2000) + Line("3=6:41"));
    EXPECT_FALSE(ReadParameterFileReporting(Owner(), files + "/od.qvr", table));
    EXPECT_EQ(boxes, std::vector<std::string>{"t39124|" + BadLineText(files + "/od.qvr", 3, false)});
    EXPECT_EQ(g_DriverCode, 31);
    EXPECT_EQ(g_DriveModel, "QV-400");
    EXPECT_EQ(table.GetValue(3), 100003);
}

// A file that holds nothing to read besides its three header lines (or with a last line that has
// no line end) is told as a file without values: not even its header renames the drive.
TEST_F(MalformedParameterFiles, FilesWithoutAnyLineAreNoParameterFilesAndChangeNothing) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    std::string noise;
    std::uint32_t x = 12345;
    for (int i = 0; i < 4096; ++i) {
        // A fixed seed and unsigned arithmetic, which wraps around at 32 bits, give the same bytes
        // on every run. The top byte is used, and each CR is replaced.
        x = x * 1103515245u + 12345u;
        const char c = static_cast<char>(x >> 24);
        noise += c == '\r' ? 'r' : c; // no CR LF pair: no line
    }
    // At least one terminated line after the header is needed before anything is applied. In the
    // last case "3=6:41" has no line end and is dropped, which leaves the header alone, and 77
    // must not reach g_DriverCode.
    const Case cases[] = {
        {"empty file", ""},
        {"LF line ends only", "DriverCode=5\nDeviceType=QV\nParameterClass=1000\n3=6:41\n"},
        {"plain text without CR LF", "This is a letter, not a parameter file.\nRegards"},
        {"0 bytes only", std::string(64, '\0')},
        {"random bytes", noise},
        {"header lines only", Header(77, "QV-750")},
        {"header and a line without its line end", Header(77, "QV-750") + "3=6:41"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        FillMarked(table);
        const std::string path = files + "/none.qvr";
        testutil::WriteBytes(path, c.bytes);
        EXPECT_FALSE(ReadParameterFileReporting(Owner(), path, table)) << "the list is not refilled";
        EXPECT_EQ(boxes, std::vector<std::string>{"t39124|t97184 " + path});
        EXPECT_EQ(g_DriverCode, 31);
        EXPECT_EQ(g_DriveModel, "QV-400");
        for (unsigned a = 1; a < 1024; a += 2)
            ASSERT_EQ(table.GetValue(a), 100000 + static_cast<int>(a)) << a;
    }
}

TEST_F(MalformedParameterFiles, FilesThatCannotBeReadAreNamedAndChangeNothing) {
    FillMarked(table);
    // Standard output is captured to make sure that the failure is told in the box only and
    // nothing is printed besides.
    testing::internal::CaptureStdout();
    EXPECT_FALSE(ReadParameterFileReporting(Owner(), files + "/missing.qvr", table));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    testing::internal::CaptureStdout();
    // On Linux a folder can often be opened for reading and fails only at the first read, so this
    // is a different failure from the missing file and must give the same message.
    EXPECT_FALSE(ReadParameterFileReporting(Owner(), files, table)); // a folder is no file to read
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(boxes, (std::vector<std::string>{"t39124|t97100 " + files + "/missing.qvr",
                                               "t39124|t97100 " + files}));
    EXPECT_EQ(g_DriverCode, 31);
    EXPECT_EQ(g_DriveModel, "QV-400");
    EXPECT_EQ(table.GetValue(1), 100001);
}

TEST_F(MalformedParameterFiles, AFileFarBeyondAnyParameterFileIsNotRead) {
    // A good parameter file followed by more than the limit holds: not even its first lines count.
    FillMarked(table);
    CParameterTable other;
    other.Allocate(PARAMETER_TABLE_SLOTS);
    std::string bytes = FormatParameterFile(other, 5, "QV");
    const std::string path = files + "/huge.qvr";
    // Filled up to exactly one byte above the limit; the second half of the test uses the limit
    // itself, so the two sizes pin down the boundary.
    testutil::WriteBytes(path, bytes + std::string(TEXT_FILE_MAX_BYTES + 1 - bytes.size(), 'x'));
    EXPECT_FALSE(ReadParameterFileReporting(Owner(), path, table));
    EXPECT_EQ(boxes, std::vector<std::string>{"t39124|t97101 " + path + " 4"});
    EXPECT_EQ(g_DriverCode, 31);
    EXPECT_EQ(table.GetValue(1), 100001);

    // Up to the limit the file is read.
    boxes.clear();
    testutil::WriteBytes(path, bytes + std::string(TEXT_FILE_MAX_BYTES - bytes.size(), 'x'));
    EXPECT_TRUE(ReadParameterFileReporting(Owner(), path, table));
    EXPECT_TRUE(boxes.empty()) << "the tail has no CR LF: no line";
    EXPECT_EQ(g_DriverCode, 5);
    // The file was written from an empty table, so 0 here, in place of the mark 100001, shows that
    // its entries were applied this time.
    EXPECT_EQ(table.GetValue(1), 0);
}

TEST(ParameterFileParse, StopsLookingAtTheFirstBadLine) {
    // Reading ends at the bad line; what follows it is never scanned into lines.
    std::string bytes = Header(1, "QV") + Line("3=5:41") + Line("bad");
    // 64 MiB in all: one eighth 0 bytes, the rest 'x'. Neither holds a line end, so a reader that
    // went on looking for the next line would have to run through all of it.
    const std::size_t tail = 64u << 20;
    bytes.append(tail / 8, '\0');
    for (int i = 0; i < 7; ++i)
        bytes.append(tail / 8, 'x');
    const auto start = std::chrono::steady_clock::now();
    const ParameterFileContent content = ParseParameterFile(bytes);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    // Both numbers are 4 for different reasons: rejectedLine is the index from 0 of "bad", the
    // fifth line, and linesTaken counts the three header lines and the one entry before it.
    EXPECT_EQ(content.rejectedLine, 4);
    EXPECT_EQ(content.linesTaken, 4);
    EXPECT_EQ(content.entries, (std::vector<ParameterFileEntry>{{3, 5, 0x41}}));
    EXPECT_LT(elapsed, std::chrono::milliseconds(200)) << "the tail was scanned";
}

TEST_F(MalformedParameterFiles, WriterFailuresAreReportedAndLeaveNoFile) {
    EXPECT_FALSE(WriteParameterFileReporting(Owner(), files + "/no/such/folder/a.qvr", table));
    fs::create_directory(files + "/dir.qvr");
    EXPECT_FALSE(WriteParameterFileReporting(Owner(), files + "/dir.qvr", table));
    // The part before the bar is the caption, which is empty here, unlike in the warnings about
    // reading.
    EXPECT_EQ(boxes, (std::vector<std::string>{"|t39148", "|t39148"}));
    EXPECT_TRUE(fs::is_directory(files + "/dir.qvr"));
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"dir.qvr"});
}

TEST_F(MalformedParameterFiles, WriteProtectedFilesAndLinksToNothingAreNotReplaced) {
    FillMarked(table);
    const std::string old = FormatParameterFile(table, 1, "OLD");
    // Renaming a new file over an old one needs write permission for the folder only, not for the
    // file. A writer that replaces files that way has to look at the mode of the old one, or a
    // write-protected file would be lost.
    for (mode_t mode : {0444, 0400, 0000}) {
        SCOPED_TRACE(mode);
        boxes.clear();
        const std::string path = files + "/locked.qvr";
        testutil::WriteBytes(path, old);
        ASSERT_EQ(::chmod(path.c_str(), mode), 0);
        EXPECT_FALSE(WriteParameterFileReporting(Owner(), path, table));
        EXPECT_EQ(boxes, std::vector<std::string>{"|t39148"});
        struct stat st {};
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, mode);
        ::chmod(path.c_str(), 0644);
        // Readable only because the mode was opened up just before; with mode 0000 the contents
        // could not be compared.
        EXPECT_EQ(testutil::ReadBytes(path), old);
        fs::remove(path);
    }

    // A link whose file is gone: nothing is written and the link stays as it is.
    boxes.clear();
    // The target is relative, so it would be gone.qvr in the same folder. The folder listing below
    // shows that the save did not create it through the link.
    fs::create_symlink("gone.qvr", files + "/link.qvr");
    EXPECT_FALSE(WriteParameterFileReporting(Owner(), files + "/link.qvr", table));
    EXPECT_EQ(boxes, std::vector<std::string>{"|t39148"});
    EXPECT_TRUE(fs::is_symlink(files + "/link.qvr"));
    EXPECT_EQ(fs::read_symlink(files + "/link.qvr"), "gone.qvr");
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"link.qvr"});
}

TEST_F(MalformedParameterFiles, AWriteThatFailsPartWayKeepsTheOldFileAndSaysSo) {
    // The disk fills while the file is written (a file size limit stands in for it).
    FillMarked(table);
    const std::string path = files + "/set.qvr";
    const std::string old = "old contents\r\n";
    testutil::WriteBytes(path, old);
    // Writing past the file size limit raises SIGXFSZ, which ends the process by default. With the
    // signal ignored the write fails with an error instead, as it would on a full disk.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit oldLimit{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &oldLimit), 0);
    rlimit small = oldLimit;
    // Only the soft limit is lowered, so the process may raise it again. 1000 bytes are far less
    // than the 511 entries need, so the write starts and then fails.
    small.rlim_cur = 1000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    // The result is kept and checked only after the limit is restored: the limit holds for the
    // whole process, so a failure message going to a log file could run into it too.
    const bool written = WriteParameterFileReporting(Owner(), path, table);
    setrlimit(RLIMIT_FSIZE, &oldLimit);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(written);
    // A text of its own, 39149, tells a write that broke off from a file that could not be written
    // at all, which gives 39148.
    EXPECT_EQ(boxes, std::vector<std::string>{"|t39149"});
    EXPECT_EQ(testutil::ReadBytes(path), old);
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"set.qvr"});
}

// ---- With the file dialogs ----

using ParameterFileDialogs = FileFixture;

TEST_F(ParameterFileDialogs, SaveThenReadThroughTheDialogs) {
    FillMarked(table);
    // The name is given without an extension; the save has to add .qvr, as the folder listing
    // below shows.
    dialogAnswer = files + "/setup";
    EXPECT_TRUE(SaveParameterFileWithDialog(Owner(), table));
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].owner, Owner());
    EXPECT_TRUE(requests[0].save);
    EXPECT_EQ(requests[0].title, "t43983");
    EXPECT_EQ(requests[0].filter, "qvr Files(*.qvr);;All Files(*.*)");
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"setup.qvr"});

    CParameterTable back;
    back.Allocate(PARAMETER_TABLE_SLOTS);
    dialogAnswer = files + "/setup.qvr";
    EXPECT_TRUE(ReadParameterFileWithDialog(Owner(), back));
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_FALSE(requests[1].save);
    EXPECT_EQ(requests[1].title, "t40537");
    EXPECT_EQ(requests[1].filter, "qvr Files(*.qvr);;All Files(*.*)");
    // The mark of address 1021, 100000 + 1021, read into a table that started empty.
    EXPECT_EQ(back.GetValue(1021), 101021);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(ParameterFileDialogs, CancelDoesNothing) {
    FillMarked(table);
    dialogAnswer = "";
    EXPECT_FALSE(SaveParameterFileWithDialog(Owner(), table));
    EXPECT_FALSE(ReadParameterFileWithDialog(Owner(), table));
    // Both dialogs were shown, so the two false results come from the answer and not from a
    // failure before the dialog.
    EXPECT_EQ(requests.size(), 2u);
    EXPECT_TRUE(FolderEntries().empty());
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(table.GetValue(1), 100001);
}

} // namespace
