/*
 * Checks how CIni reads and writes settings files, using exact file contents in a scratch folder.
 * Open of the IniFile fixture stores the content and returns a CIni pointed at it; the test reads
 * through that object and, after a write, can compare the file on disk as well. Much of it is
 * about fallback: a missing file, section, key or path gives the caller's default, or a fixed one
 * where the call takes none, and damaged lines do not stop the reading of good ones.
 */
#include "core/Ini.h"

#include "common/TempDir.h"
#include "platform/Paths.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <random>
#include <vector>

using testutil::ReadBytes;
using testutil::TempDir;
using testutil::WriteBytes;

namespace {

// A settings file in a scratch folder and a CIni pointed at it.
class IniFile : public testing::Test {
protected:
    CIni Open(const std::string& content) {
        WriteBytes(m_path, content);
        CIni ini;
        ini.SetPathName(m_path.c_str());
        return ini;
    }
    // A file with one key: [S] K=<value>.
    CIni OpenValue(const std::string& value) { return Open("[S]\r\nK=" + value + "\r\n"); }

    TempDir m_dir;
    // Built from m_dir, so it has to be declared after it: members are initialized in order of
    // declaration.
    std::string m_path = m_dir / "EnvSetting.ini";
};

// Joins the first `count` of `parts`.
std::string Join(const std::vector<std::string>& parts, std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count && i < parts.size(); ++i)
        text += parts[i];
    return text;
}

// ---- GetInt ----

TEST_F(IniFile, GetIntGivesDefaultWhenFileSectionKeyOrValueIsMissing) {
    CIni noFile;
    noFile.SetPathName((m_dir / "none.ini").c_str());
    EXPECT_EQ(noFile.GetInt("S", "K", 123), 123);

    CIni ini = Open("[S]\nK=\nOther=5\n[T]\nK=6\n");
    // An empty value counts as missing here, while text without a number, such as abc in the table
    // below, reads as 0.
    EXPECT_EQ(ini.GetInt("S", "K", -7), -7) << "empty value";
    EXPECT_EQ(ini.GetInt("S", "Missing", 44), 44);
    EXPECT_EQ(ini.GetInt("Nowhere", "K", 45), 45);
    EXPECT_EQ(ini.GetInt("T", "K", 99), 6);
}

struct IntCase {
    std::string value;
    int expected;
};

void PrintTo(const IntCase& c, std::ostream* os) {
    *os << '"' << c.value << '"';
}

// WithParamInterface adds the parameter only. TestWithParam would bring in a second testing::Test
// base beside the one of IniFile.
class IniGetInt : public IniFile, public testing::WithParamInterface<IntCase> {};

TEST_P(IniGetInt, ReadsLeadingDecimalNumber) {
    CIni ini = OpenValue(GetParam().value);
    // 99 is the default: none of these values may give it.
    EXPECT_EQ(ini.GetInt("S", "K", 99), GetParam().expected);
}

// Leading zeros do not mean octal: 0017 is 17, not 15. 4294967295 has all 32 bits set, which is -1
// as an int. 99999999999 does not fit in 32 bits and gives -1 too, so it is capped; plain wrapping
// would give 1215752191.
INSTANTIATE_TEST_SUITE_P(Values, IniGetInt,
                         testing::Values(IntCase{"0017", 17}, IntCase{"-5", -5}, IntCase{"12abc", 12},
                                         IntCase{"abc", 0}, IntCase{"4294967295", -1},
                                         IntCase{"99999999999", -1}, IntCase{"   42   ", 42},
                                         IntCase{"2147483647", INT_MAX}));

// ---- GetString / GetStringAlloc ----

TEST_F(IniFile, GetStringCutsLongValueToFirst64Characters) {
    std::string seventy;
    for (int i = 0; i < 70; ++i)
        seventy += static_cast<char>('A' + i % 26);
    std::string sixtyFour(seventy, 0, 64);
    CIni ini = Open("[S]\nLong=" + seventy + "\nExact=" + sixtyFour + "\nShort=abc\n");

    std::string buffer = "stale";
    EXPECT_EQ(ini.GetString("S", "Long", &buffer), 64);
    EXPECT_EQ(buffer, sixtyFour);
    EXPECT_EQ(ini.GetString("S", "Exact", &buffer), 64);
    EXPECT_EQ(buffer, sixtyFour);
    EXPECT_EQ(ini.GetString("S", "Short", &buffer), 3);
    EXPECT_EQ(buffer, "abc");

    // Without a buffer the call still returns the length, but the capped one: 64 for the
    // 70-character value.
    EXPECT_EQ(ini.GetString("S", "Long", nullptr), 64);
    EXPECT_EQ(ini.GetString("S", "Short", nullptr), 3);

    buffer = "stale";
    EXPECT_EQ(ini.GetString("S", "Missing", &buffer), 0);
    EXPECT_EQ(buffer, "");
}

TEST_F(IniFile, GetStringCountsUtf8CharactersAndNeverSplitsOne) {
    // Pure Chinese (3 bytes each) and a mix of 1-, 2-, 3- and 4-byte characters, 70 of each.
    const std::vector<std::string> chinese = {"\xE4\xB8\xAD", "\xE6\x96\x87", "\xE9\x80\x9F", "\xE5\xBA\xA6"};
    const std::vector<std::string> mixed = {"a", "\xC3\xA9", "\xE4\xB8\xAD", "\xF0\x9F\x98\x80"};
    for (const auto* alphabet : {&chinese, &mixed}) {
        std::vector<std::string> chars;
        for (int i = 0; i < 70; ++i)
            chars.push_back((*alphabet)[static_cast<std::size_t>(i) % alphabet->size()]);
        CIni ini = OpenValue(Join(chars, 70));

        std::string buffer;
        EXPECT_EQ(ini.GetString("S", "K", &buffer), 64);
        // The return value counts characters, not bytes: the 64 kept take 192 bytes in the Chinese
        // text and 160 in the mixed one, so it must not be used as the size of the buffer.
        EXPECT_EQ(buffer, Join(chars, 64));
        EXPECT_EQ(ini.GetString("S", "K", nullptr), 64);
    }
}

TEST_F(IniFile, GetStringAllocReadsWholeValueOrDefault) {
    std::string long600;
    for (int i = 0; i < 600; ++i)
        long600 += static_cast<char>('0' + i % 10);
    CIni ini = Open("[S]\nK=" + long600 + "\nEmpty=\n");

    EXPECT_EQ(ini.GetStringAlloc("S", "K", "def"), long600);
    EXPECT_EQ(ini.GetStringAlloc("S", "Missing", "def"), "def");
    // A null default stands for empty text, and a null section or key leads to the default like a
    // missing one.
    EXPECT_EQ(ini.GetStringAlloc("S", "Missing", nullptr), "");
    EXPECT_EQ(ini.GetStringAlloc("Nowhere", "K", "def"), "def");
    EXPECT_EQ(ini.GetStringAlloc(nullptr, "K", "def"), "def");
    EXPECT_EQ(ini.GetStringAlloc("S", nullptr, "def"), "def");
    EXPECT_EQ(ini.GetStringAlloc(nullptr, nullptr, nullptr), "");
}

// ---- WriteInt ----

TEST_F(IniFile, WriteIntReplacesOnlyTheValueAndKeepsTheRestByteForByte) {
    // Holds what a rewriting of the whole file could lose: comments, a blank line, a semicolon
    // inside a value and CRLF line ends. The tail adds spaces around = and quotes.
    const std::string head = "; settings written by hand\r\n"
                             "[Display]\r\n"
                             "Caption=Tool  ; not a comment\r\n"
                             "\r\n"
                             "# drive\r\n"
                             "[Drive]\r\n"
                             "Speed=";
    const std::string tail = "\r\n"
                             "Ramp = 3\r\n"
                             "[Other]\r\n"
                             "x=\"quoted\"\r\n";
    // The old value 1000 has four characters; 0 is shorter and INT_MIN with 11 is longer, so the
    // tail has to move both ways.
    for (int value : {0, 17, -42, INT_MAX, INT_MIN}) {
        SCOPED_TRACE(value);
        CIni ini = Open(head + "1000" + tail);
        EXPECT_EQ(ini.WriteInt("Drive", "Speed", value), TRUE);
        EXPECT_EQ(ReadBytes(m_path), head + std::to_string(value) + tail);
        EXPECT_EQ(ini.GetInt("Drive", "Speed", 1), value);
    }
}

TEST_F(IniFile, WriteIntAddsMissingSectionAndKeepsExistingText) {
    const std::string before = "; comment\n[A]\nx=1\n";
    CIni ini = Open(before);
    EXPECT_EQ(ini.WriteInt("New", "Count", -3), TRUE);
    std::string after = ReadBytes(m_path);
    // Only the old text is fixed, as a prefix. The exact form of the added lines stays open, and
    // reading the value back settles that they work.
    EXPECT_EQ(after.substr(0, before.size()), before);
    EXPECT_EQ(ini.GetInt("New", "Count", 0), -3);
    EXPECT_EQ(ini.GetInt("A", "x", 0), 1);
}

TEST_F(IniFile, WriteIntFailsWhenFolderIsMissingAndCreatesNothing) {
    const std::string missing = m_dir / "missing";
    CIni ini;
    ini.SetPathName((missing + "/Init/EnvSetting.ini").c_str());
    EXPECT_EQ(ini.WriteInt("S", "K", 5), FALSE);
    EXPECT_FALSE(std::filesystem::exists(missing));
}

// ---- SetPathName ----

TEST_F(IniFile, NullPathEmptiesPathSoReadsGiveDefaultsAndWritesFail) {
    const std::string content = "[S]\nK=5\n[Display]\nCaption=Mine\n";
    CIni ini = Open(content);
    // Proves that the file is readable first, so the defaults below can only come from the null
    // path.
    ASSERT_EQ(ini.GetInt("S", "K", 0), 5);

    ini.SetPathName(nullptr);
    EXPECT_EQ(ini.GetPathName(), "");
    EXPECT_EQ(ini.GetInt("S", "K", 8), 8);
    EXPECT_EQ(ini.GetStringAlloc("S", "K", "def"), "def");
    EXPECT_EQ(ini.GetCaption(), "ZELExt");
    EXPECT_EQ(ini.WriteInt("S", "K", 6), FALSE);
    EXPECT_EQ(ReadBytes(m_path), content);
}

// ---- Caption, language, switches ----

TEST_F(IniFile, CaptionDefaultsToZELExtOtherwiseWholeValue) {
    CIni noFile;
    noFile.SetPathName((m_dir / "none.ini").c_str());
    EXPECT_EQ(noFile.GetCaption(), "ZELExt");
    EXPECT_EQ(Open("[Display]\nOther=1\n").GetCaption(), "ZELExt");
    EXPECT_EQ(Open("[Display]\nCaption=Line Tool\n").GetCaption(), "Line Tool");

    // Longer than GetString's limit: the caption is not cut.
    std::string longCaption(150, 'c');
    // Now 152 characters in 156 bytes, with multi-byte characters at the very end, where a cut
    // would show.
    longCaption += "\xE4\xB8\xAD\xE6\x96\x87";
    EXPECT_EQ(Open("[Display]\nCaption=" + longCaption + "\n").GetCaption(), longCaption);
}

struct LangCase {
    const char* content;
    int expected;
};

class IniLangCode : public IniFile, public testing::WithParamInterface<LangCase> {};

TEST_P(IniLangCode, ReadsCodeOrDefault) {
    // 7 is the default and no entry of the table has it as its code, so 7 means that the key was
    // missing, empty or in another section. Text without a number reads as 0.
    EXPECT_EQ(Open(GetParam().content).GetLangCode(7), GetParam().expected) << GetParam().content;
}

INSTANTIATE_TEST_SUITE_P(
    Values, IniLangCode,
    testing::Values(LangCase{"[Language]\nLangCode=9\n", 9}, LangCase{"[Language]\nLangCode=4\n", 4},
                    LangCase{"[Language]\nLangCode=\n", 7}, LangCase{"[Language]\nOther=4\n", 7},
                    LangCase{"[Display]\nLangCode=4\n", 7}, LangCase{"[Language]\nLangCode=x\n", 0}));

struct BoolCase {
    std::string value;
    BOOL expected;
};

void PrintTo(const BoolCase& c, std::ostream* os) {
    *os << '"' << c.value << '"';
}

class IniGetBool : public IniFile, public testing::WithParamInterface<BoolCase> {};

TEST_P(IniGetBool, ReadsSwitch) {
    EXPECT_EQ(OpenValue(GetParam().value).GetBool("S", "K"), GetParam().expected);
}

// Numbers other than 0 read as on, as -1 and 2 show. A word that is no known switch gives FALSE
// like an empty value, so off and unreadable look the same to the caller.
INSTANTIATE_TEST_SUITE_P(Values, IniGetBool,
                         testing::Values(BoolCase{"Yes", TRUE}, BoolCase{"TRUE", TRUE}, BoolCase{"1", TRUE},
                                         BoolCase{"-1", TRUE}, BoolCase{"2", TRUE}, BoolCase{"no", FALSE},
                                         BoolCase{"false", FALSE}, BoolCase{"0", FALSE},
                                         BoolCase{"letters", FALSE}, BoolCase{"", FALSE}));

TEST_F(IniFile, GetBoolOfMissingKeyIsFalse) {
    CIni ini = Open("[S]\nOther=1\n");
    EXPECT_EQ(ini.GetBool("S", "K"), FALSE);
    EXPECT_EQ(ini.GetBool("T", "Other"), FALSE);
}

// ---- Damaged files ----

TEST_F(IniFile, MalformedFileGivesDefaultsAndKeepsReadingValidLines) {
    // The length is given because the text starts with a zero byte, at which a plain C string
    // would end: 6 raw bytes, 7 letters and the line end make 14.
    std::string junk("\x00\x01\x02\xFF\xFE\x80garbage\n", 14);
    CIni ini = Open(junk + "line without equals\n"
                           "[Unclosed\n"
                           "=\n"
                           "[[[\n"
                           "]]]=x\n"
                           "[Language]\n"
                           "LangCode=4\n"
                           "\xFF\xFF\xFF");
    EXPECT_EQ(ini.GetInt("Unclosed", "x", 5), 5);
    EXPECT_EQ(ini.GetInt("Drive", "Speed", -3), -3);
    EXPECT_EQ(ini.GetStringAlloc("Display", "Caption", "def"), "def");
    EXPECT_EQ(ini.GetCaption(), "ZELExt");
    EXPECT_EQ(ini.GetBool("Switch", "On"), FALSE);
    EXPECT_EQ(ini.GetString("S", "K", nullptr), 0);
    // The default is 1, so 4 proves that the section after the junk was found.
    EXPECT_EQ(ini.GetLangCode(1), 4);
}

TEST_F(IniFile, RandomBinaryFileGivesDefaults) {
    // The fixed seed makes each run use the same bytes. The low bits are taken directly because
    // the standard fixes the output of mt19937 but not that of its distributions.
    std::mt19937 random(20240611);
    std::string bytes;
    for (int i = 0; i < 64 * 1024; ++i)
        bytes += static_cast<char>(random() & 0xFF);
    // Keys that cannot appear in random bytes by chance.
    CIni ini = Open(bytes);
    EXPECT_EQ(ini.GetInt("Drive Settings", "SpeedLimit", 77), 77);
    EXPECT_EQ(ini.GetStringAlloc("Drive Settings", "SpeedLimit", "def"), "def");
    EXPECT_EQ(ini.GetBool("Drive Settings", "SpeedLimit"), FALSE);
}

// ---- The program's own settings file ----

TEST_F(IniFile, DefaultPathIsInitFolderOfProgramFolder) {
    struct Override {
        explicit Override(const std::string& dir) { platform::OverrideExeDir(dir); }
        ~Override() { platform::OverrideExeDir(""); }
    } override(m_dir.Path());

    // The override has to be in place before DefaultPath is asked, as the path is built from the
    // program folder.
    EXPECT_EQ(CIni::DefaultPath(), m_dir.Path() + "/Init/EnvSetting.ini");
    WriteBytes(m_dir / "Init/EnvSetting.ini", "[Display]\r\nCaption=From program folder\r\n");
    CIni ini;
    ini.SetPathName(CIni::DefaultPath().c_str());
    EXPECT_EQ(ini.GetCaption(), "From program folder");
}

} // namespace
