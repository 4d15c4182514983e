/*
 * Pins down how settings files are read, changed, listed and cleared, byte for byte where a file
 * is written. The table-driven tests write a small file into a temporary folder, make one call and
 * compare the result, and the write cases also read the value back. Single tests cover what a
 * table cannot show: failed writes, size limits, links and permissions, concurrent writers and the
 * time a long listing takes. The rules they share are that names ignore case, the first of
 * duplicate keys wins, and a change leaves the other lines as they were.
 */
#include "platform/Profile.h"

#include "common/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <csignal>
#include <filesystem>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <vector>

using platform::DeleteProfileKey;
using platform::GetProfileInt;
using platform::GetProfileString;
using platform::WriteProfileString;
using testutil::ReadBytes;
using testutil::TempDir;
using testutil::WriteBytes;

namespace {

// Differs from the values in the test files, so a fallback cannot be mistaken for a value that was
// found, not even for an empty one.
const std::string kDefault = "<default>";

// A file with most of what turns up in hand-edited settings files.
const std::string kMixed = "; leading comment\n"
                           "Global=outside any section\n"
                           "[Main]\n"
                           "Name=Alpha\n"
                           "  Spaced Key  =   padded value   \n"
                           "Quoted=\"  keep blanks  \"\n"
                           "Single='x'\n"
                           "Mismatched=\"abc'\n"
                           "Lone=\"\n"
                           "Empty=\n"
                           "Inline=a ; not a comment\n"
                           "Utf=Gr\xC3\xBC\xC3\x9F"
                           "e\n"
                           "# Hashed=ignored\n"
                           "garbage line without equals\n"
                           "=no name\n"
                           "[Broken\n"
                           "AfterBroken=still Main\n"
                           "name=Later duplicate\n"
                           "\t[ Other ]  trailing text\n"
                           "NAME=second section\n";

// One look-up in a file with the given content. The text in `what` becomes part of the test's
// name, so it must be unique within the table and hold only letters, digits and underscores.
struct ReadCase {
    const char* what;
    std::string content;
    std::string section;
    std::string key;
    std::string expected;
};

class ProfileRead : public testing::TestWithParam<ReadCase> {};

TEST_P(ProfileRead, FindsValue) {
    const ReadCase& c = GetParam();
    TempDir dir;
    WriteBytes(dir / "a.ini", c.content);
    EXPECT_EQ(GetProfileString(c.section, c.key, kDefault, dir / "a.ini"), c.expected);
}

// In kMixed, "[Broken" has no closing bracket and so starts no section: Main goes on, AfterBroken
// is found in it, and "name=Later duplicate" competes with "Name=Alpha" and loses. The short files
// at the end cover the line ends: CR LF, LF, a lone CR and none at all each end a line, and a byte
// order mark does not hide the first section.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileRead,
    testing::Values(ReadCase{"NamesIgnoreCase", kMixed, "mAIN", "nAME", "Alpha"},
                    ReadCase{"BlanksTrimmed", kMixed, "Main", "spaced key", "padded value"},
                    ReadCase{"QuotesStrippedInnerBlanksKept", kMixed, "Main", "Quoted", "  keep blanks  "},
                    ReadCase{"SingleQuotes", kMixed, "Main", "Single", "x"},
                    ReadCase{"MismatchedQuotesKept", kMixed, "Main", "Mismatched", "\"abc'"},
                    ReadCase{"LoneQuoteKept", kMixed, "Main", "Lone", "\""},
                    ReadCase{"EmptyValueIsNotDefault", kMixed, "Main", "Empty", ""},
                    ReadCase{"SemicolonInValueKept", kMixed, "Main", "Inline", "a ; not a comment"},
                    ReadCase{"Utf8Untouched", kMixed, "Main", "Utf",
                             "Gr\xC3\xBC\xC3\x9F"
                             "e"},
                    ReadCase{"CommentIsNoKey", kMixed, "Main", "# Hashed", kDefault},
                    ReadCase{"KeyBeforeAnySection", kMixed, "Main", "Global", kDefault},
                    ReadCase{"MalformedSectionLineSkipped", kMixed, "Main", "AfterBroken", "still Main"},
                    ReadCase{"FirstOfDuplicateKeys", kMixed, "Main", "NAME", "Alpha"},
                    ReadCase{"IndentedSectionWithTrailingText", kMixed, "other", "name", "second section"},
                    ReadCase{"MissingSection", kMixed, "Nowhere", "Name", kDefault},
                    ReadCase{"MissingKey", kMixed, "Main", "Nothing", kDefault},
                    ReadCase{"CrLf", "[S]\r\nKey=Value\r\nNext=2\r\n", "S", "Key", "Value"},
                    ReadCase{"BomBeforeFirstSection", "\xEF\xBB\xBF[S]\r\nKey=V\r\n", "S", "Key", "V"},
                    ReadCase{"NoFinalLineEnd", "[S]\nKey=last", "S", "Key", "last"},
                    ReadCase{"FinalLoneCrEndsTheLine", "[S]\r\nKey=last\r", "S", "Key", "last"},
                    ReadCase{"LoneCrEndsALine", "[S]\rA=1\rKey=2\r\n", "S", "Key", "2"},
                    ReadCase{"EmptyFile", "", "S", "Key", kDefault}),
    [](const testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.what); });

// A missing file and a missing folder are no errors for a reader: both give the caller's default.
TEST(ProfileReadFile, MissingFileOrFolderGivesDefaults) {
    TempDir dir;
    EXPECT_EQ(GetProfileString("S", "K", "def", dir / "none.ini"), "def");
    EXPECT_EQ(GetProfileInt("S", "K", 17, dir / "none/none.ini"), 17);
}

struct IntCase {
    std::string value;
    int expected;
};

// Found by googletest through the argument's type. Without it a failing case would be shown as raw
// bytes instead of its text.
void PrintTo(const IntCase& c, std::ostream* os) {
    *os << '"' << c.value << '"';
}

class ProfileInt : public testing::TestWithParam<IntCase> {};

TEST_P(ProfileInt, ParsesLeadingInteger) {
    TempDir dir;
    // The default of 99 is not among the expected numbers, so a key that is present but holds no
    // number is seen to give 0 and not the default.
    WriteBytes(dir / "a.ini", "[S]\r\nK=" + GetParam().value + "\r\n");
    EXPECT_EQ(GetProfileInt("S", "K", 99, dir / "a.ini"), GetParam().expected);
}

// Parsing stops at the first character that does not fit: "12abc" gives 12, "3.9" gives 3 and "-
// 5" gives 0, as a blank may not follow the sign. A leading zero does not mean octal, so "08" is
// 8. Hexadecimal may use all 32 bits, which makes 0xFFFFFFFF come out as -1. Quotes are stripped
// before parsing, so "33" in quotes is 33.
INSTANTIATE_TEST_SUITE_P(Values, ProfileInt,
                         testing::Values(IntCase{"42", 42}, IntCase{"-5", -5}, IntCase{"+7", 7},
                                         IntCase{"  17  ", 17}, IntCase{"\"33\"", 33}, IntCase{"08", 8},
                                         IntCase{"0x1F", 31}, IntCase{"0X1f", 31}, IntCase{"-0x10", -16},
                                         IntCase{"0x", 0}, IntCase{"0xZ", 0}, IntCase{"12abc", 12},
                                         IntCase{"3.9", 3}, IntCase{"abc", 0}, IntCase{"", 0},
                                         IntCase{"- 5", 0}, IntCase{"2147483647", INT_MAX},
                                         IntCase{"-2147483648", INT_MIN}, IntCase{"0xFFFFFFFF", -1}));

TEST(ProfileIntMissing, GivesDefault) {
    TempDir dir;
    WriteBytes(dir / "a.ini", "[S]\nOther=1\n");
    // The default is returned both for a missing key in an existing section and, below, for an
    // existing key asked for in the wrong section.
    EXPECT_EQ(GetProfileInt("S", "K", -42, dir / "a.ini"), -42);
    EXPECT_EQ(GetProfileInt("T", "Other", 5, dir / "a.ini"), 5);
}

// One write: the file's bytes before and after it. As in ReadCase, `what` serves as the test's
// name.
struct WriteCase {
    const char* what;
    std::string before;
    std::string section;
    std::string key;
    std::string value;
    std::string after;
};

class ProfileWrite : public testing::TestWithParam<WriteCase> {};

TEST_P(ProfileWrite, ProducesFile) {
    const WriteCase& c = GetParam();
    TempDir dir;
    WriteBytes(dir / "a.ini", c.before);
    ASSERT_TRUE(WriteProfileString(c.section, c.key, c.value, dir / "a.ini"));
    EXPECT_EQ(ReadBytes(dir / "a.ini"), c.after);
    // The file may hold the value in quotes, but the reader must get back exactly what was passed
    // in.
    EXPECT_EQ(GetProfileString(c.section, c.key, kDefault, dir / "a.ini"), c.value);
}

// An update keeps the line up to its value and replaces the rest: "  Port = 1 ; x" becomes "  Port
// = 5", because "; x" was part of the value. A new key goes below the section's last key line, or
// right below the header if there is none, so "z=3" lands before "junk" and the comment. A new
// section is set off by one blank line, which is not added twice. Added lines use the file's own
// line ends, and CR LF in an empty file. Values are quoted only where reading would otherwise
// strip blanks or quotes; a lone quote needs none.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileWrite,
    testing::Values(
        WriteCase{"UpdateKeepsNameSpellingAndEverythingElse",
                  "; top\r\n[A]\r\n  Port = 1 ; x\r\nOther=2\r\n\r\n[B]\r\nPort=9\r\n# end\r\n", "a", "PORT",
                  "5", "; top\r\n[A]\r\n  Port = 5\r\nOther=2\r\n\r\n[B]\r\nPort=9\r\n# end\r\n"},
        WriteCase{"UpdateInSecondSection", "[A]\nk=1\n[B]\nk=2\n[C]\nk=3\n", "B", "K", "two",
                  "[A]\nk=1\n[B]\nk=two\n[C]\nk=3\n"},
        WriteCase{"NewKeyAfterLastKeyBeforeCommentsAndBlanks", "[A]\nx=1\njunk\n; note\n\n[B]\ny=2\n", "A",
                  "z", "3", "[A]\nx=1\nz=3\njunk\n; note\n\n[B]\ny=2\n"},
        WriteCase{"NewKeyInSectionWithoutKeys", "[A]\n\n[B]\nq=1\n", "A", "k", "v", "[A]\nk=v\n\n[B]\nq=1\n"},
        WriteCase{"NewKeyInLastSectionWithoutLineEnd", "[A]\nx=1", "A", "y", "2", "[A]\nx=1\ny=2\n"},
        WriteCase{"NewSectionAtEndCrLf", "[A]\r\nx=1\r\n", "New", "k", "v",
                  "[A]\r\nx=1\r\n\r\n[New]\r\nk=v\r\n"},
        WriteCase{"NewSectionAfterTrailingBlank", "[A]\nx=1\n\n", "New", "k", "v",
                  "[A]\nx=1\n\n[New]\nk=v\n"},
        WriteCase{"NewSectionAfterLineWithoutEnd", "[A]\nx=1", "New", "k", "v", "[A]\nx=1\n\n[New]\nk=v\n"},
        WriteCase{"BomKept", "\xEF\xBB\xBF[A]\r\nx=1\r\n", "A", "x", "2", "\xEF\xBB\xBF[A]\r\nx=2\r\n"},
        WriteCase{"EmptyFileGetsCrLf", "", "S", "k", "v", "[S]\r\nk=v\r\n"},
        WriteCase{"Utf8Untouched", "[A]\n", "A",
                  "Stra\xC3\x9F"
                  "e",
                  "\xE6\x9D\xB1",
                  "[A]\nStra\xC3\x9F"
                  "e=\xE6\x9D\xB1\n"},
        WriteCase{"BlanksAroundTheValueQuoted", "[A]\n", "A", "k", " padded ", "[A]\nk=\" padded \"\n"},
        WriteCase{"QuotesAroundTheValueQuoted", "[A]\nk=1\n", "A", "k", "'x'", "[A]\nk=\"'x'\"\n"},
        WriteCase{"LoneQuoteAsItIs", "[A]\n", "A", "k", "\"", "[A]\nk=\"\n"},
        WriteCase{"NewKeyAfterAFinalLoneCr", "[A]\r\nx=1\r", "A", "y", "2", "[A]\r\nx=1\ry=2\r\n"}),
    [](const testing::TestParamInfo<WriteCase>& info) { return std::string(info.param.what); });

TEST(ProfileWriteFile, NewFileUsesCrLf) {
    TempDir dir;
    ASSERT_TRUE(WriteProfileString("Sec", "Key", "Val", dir / "new.ini"));
    // The second write has to find the section the first one created and add to it, not start
    // another.
    ASSERT_TRUE(WriteProfileString("Sec", "Two", "2", dir / "new.ini"));
    EXPECT_EQ(ReadBytes(dir / "new.ini"), "[Sec]\r\nKey=Val\r\nTwo=2\r\n");
}

TEST(ProfileWriteFile, MissingFolderFailsAndIsNotCreated) {
    TempDir dir;
    EXPECT_FALSE(WriteProfileString("S", "K", "V", dir / "missing/a.ini"));
    EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
}

// Each refused text would change the file's structure: a line break starts a new line, "=" ends
// the key early, "]" ends the section name early, and a name that is empty or only blanks leaves
// nothing to look up. Refusal must leave the file's bytes alone, which the comparison with
// `before` checks.
TEST(ProfileWriteFile, RejectsNamesAndValuesThatWouldBreakTheFile) {
    TempDir dir;
    const std::string before = "[S]\r\nK=1\r\n";
    WriteBytes(dir / "a.ini", before);
    EXPECT_FALSE(WriteProfileString("S", "K", "two\r\nlines", dir / "a.ini"));
    EXPECT_FALSE(WriteProfileString("S", "A=B", "1", dir / "a.ini"));
    EXPECT_FALSE(WriteProfileString("S]", "K", "1", dir / "a.ini"));
    EXPECT_FALSE(WriteProfileString("", "K", "1", dir / "a.ini"));
    EXPECT_FALSE(WriteProfileString("S", " ", "1", dir / "a.ini"));
    // Keys that would read back as a section or a comment.
    for (const char* key : {"[K]", "[K", " [K", ";K", "#K"})
        EXPECT_FALSE(WriteProfileString("S", key, "1", dir / "a.ini")) << key;
    EXPECT_EQ(ReadBytes(dir / "a.ini"), before);
    EXPECT_TRUE(WriteProfileString("S", "K[1];#", "1", dir / "a.ini")) << "inside a key they are plain";
    EXPECT_EQ(GetProfileString("S", "K[1];#", kDefault, dir / "a.ini"), "1");
}

TEST(ProfileWriteFile, WhatIsWrittenReadsBackTheSame) {
    TempDir dir;
    const std::string path = dir / "a.ini";
    WriteBytes(path, "[S]\r\nK=1\r\n");
    const std::string values[] = {"",      " ",   "  a  ",    "\"quoted\"",  "'single'",
                                  "\"",    "'",   "\"mixed'", "\" inner \"", "a=b",
                                  "a ; b", "[x]", "#x",       "\ttab",       "\xE4\xBD\xA0\xE5\xA5\xBD"};
    // The loop variable must be a reference: its distance from the start of the array gives the
    // index, so the 15 values go to New0 to New14 as well as, one after the other, to K.
    for (const std::string& value : values) {
        ASSERT_TRUE(WriteProfileString("S", "K", value, path)) << value;
        EXPECT_EQ(GetProfileString("S", "K", kDefault, path), value);
        ASSERT_TRUE(WriteProfileString("S", "New" + std::to_string(&value - values), value, path));
    }
    // Read again after all writes, so that a later write that damaged an earlier key is noticed.
    for (const std::string& value : values)
        EXPECT_EQ(GetProfileString("S", "New" + std::to_string(&value - values), kDefault, path), value);
}

// A settings file is a few KB: a file far beyond that is not read (nothing of it could be meant),
// and never written over.
TEST(ProfileFileSize, AFileBeyondTheLimitReadsAsMissingAndIsNotWritten) {
    TempDir dir;
    const std::string path = dir / "a.ini";
    std::string big = "[S]\r\nK=1\r\n";
    // The filler is one long comment line. The first two lines take 10 bytes and the line end 2,
    // so kProfileMaxBytes - 12 semicolons bring the file to exactly the limit.
    big += std::string(platform::kProfileMaxBytes - big.size() - 2, ';') + "\r\n";
    ASSERT_EQ(big.size(), platform::kProfileMaxBytes);
    WriteBytes(path, big);
    EXPECT_EQ(GetProfileInt("S", "K", -1, path), 1) << "at the limit the file is read";

    // A single byte more puts the file over the limit.
    big += "x";
    WriteBytes(path, big);
    // Capturing spans all four calls below, since the complaint about the file may appear only
    // once for all of them.
    testing::internal::CaptureStderr();
    EXPECT_EQ(GetProfileInt("S", "K", -1, path), -1);
    EXPECT_TRUE(platform::GetProfileSection("S", path).empty());
    EXPECT_FALSE(WriteProfileString("S", "K", "2", path));
    EXPECT_FALSE(DeleteProfileKey("S", "K", path));
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find(path), std::string::npos) << said;
    // The first and last place of the path are the same only if it occurs once. The check above is
    // needed too, because both searches also agree when the path is not there at all.
    EXPECT_EQ(said.find(path), said.rfind(path)) << "said once: " << said;
    EXPECT_EQ(ReadBytes(path), big);
}

// Writing fails part way (file size limit) after the new file was started: the old file must be
// intact and nothing may be left beside it.
TEST(ProfileWriteFile, FailedWriteLeavesOldFileAndNoLeftovers) {
    TempDir dir;
    const std::string before = "[S]\r\nK=1\r\n";
    WriteBytes(dir / "a.ini", before);

    // By default this signal ends the process when a write passes the size limit. Ignored, it lets
    // the write fail with an error that the code under test can handle.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit oldLimit;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &oldLimit), 0);
    rlimit small = oldLimit;
    // Only the soft limit is lowered. The hard limit stays, as an ordinary process could not raise
    // it again. Eight bytes are far fewer than the 100-character value needs.
    small.rlim_cur = 8;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    bool written = WriteProfileString("S", "K", std::string(100, 'x'), dir / "a.ini");
    // Restored before any check runs, because the limit holds for the whole process and would also
    // hit test output that goes to a file.
    setrlimit(RLIMIT_FSIZE, &oldLimit);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(written);
    EXPECT_EQ(ReadBytes(dir / "a.ini"), before);
    // Listing the folder finds a leftover under whatever name it was given.
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir.Path()))
        names.push_back(e.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"a.ini"});
}

// A folder of that name can be neither read nor replaced as a file: the write must report failure
// and leave the folder standing.
TEST(ProfileWriteFile, FolderInPlaceOfFileFails) {
    TempDir dir;
    std::filesystem::create_directory(dir / "a.ini");
    EXPECT_FALSE(WriteProfileString("S", "K", "V", dir / "a.ini"));
    EXPECT_TRUE(std::filesystem::is_directory(dir / "a.ini"));
}

TEST(ProfileWriteFile, KeepsPermissionsAndWritesThroughLinks) {
    TempDir dir;
    WriteBytes(dir / "real.ini", "[S]\nK=1\n");
    ASSERT_EQ(chmod((dir / "real.ini").c_str(), 0640), 0);
    // The target is relative and therefore resolved from the link's own folder.
    std::filesystem::create_symlink("real.ini", dir / "link.ini");

    ASSERT_TRUE(WriteProfileString("S", "K", "2", dir / "link.ini"));

    // Replacing the link itself with a new file would leave real.ini at its old value, so both the
    // link and its target are checked.
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "link.ini"));
    EXPECT_EQ(ReadBytes(dir / "real.ini"), "[S]\nK=2\n");
    struct stat st;
    ASSERT_EQ(stat((dir / "real.ini").c_str(), &st), 0);
    // The mask drops the file type bits and keeps the permissions with the set-id and sticky bits.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

// Threads updating different keys of one file must not lose each other's changes.
TEST(ProfileWriteFile, ConcurrentWritersLoseNothing) {
    TempDir dir;
    const std::string path = dir / "a.ini";
    constexpr int kThreads = 8, kKeys = 25;
    std::vector<std::thread> threads;
    // The file does not exist yet, so the threads also compete to create it. Each has a section of
    // its own, and the numbers tell them apart: thread 3 writes 3007 for its key K7.
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int k = 0; k < kKeys; ++k)
                WriteProfileString("T" + std::to_string(t), "K" + std::to_string(k),
                                   std::to_string(t * 1000 + k), path);
        });
    for (auto& th : threads)
        th.join();
    // The threads ignore the result of their writes; a change that was lost or failed shows up
    // here as the default -1. All 200 keys must be there.
    for (int t = 0; t < kThreads; ++t)
        for (int k = 0; k < kKeys; ++k)
            ASSERT_EQ(GetProfileInt("T" + std::to_string(t), "K" + std::to_string(k), -1, path),
                      t * 1000 + k);
}

// One deletion with the file's bytes before and after it. An empty `key` stands for the whole
// section.
struct DeleteCase {
    const char* what;
    std::string before;
    std::string section;
    std::string key;
    std::string after;
};

class ProfileDelete : public testing::TestWithParam<DeleteCase> {};

TEST_P(ProfileDelete, ProducesFile) {
    const DeleteCase& c = GetParam();
    TempDir dir;
    WriteBytes(dir / "a.ini", c.before);
    ASSERT_TRUE(DeleteProfileKey(c.section, c.key, dir / "a.ini"));
    EXPECT_EQ(ReadBytes(dir / "a.ini"), c.after);
}

// Deleting a section takes its header and everything up to the next header, including "; in A",
// while "; top" before it stays. Having nothing to delete counts as success and leaves the file as
// it was.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileDelete,
    testing::Values(
        DeleteCase{"Key", "[A]\r\nx=1\r\ny=2\r\n[B]\r\nx=3\r\n", "a", "X", "[A]\r\ny=2\r\n[B]\r\nx=3\r\n"},
        DeleteCase{"Section", "; top\n[A]\nx=1\n; in A\n[B]\ny=2\n", "A", "", "; top\n[B]\ny=2\n"},
        DeleteCase{"NothingToDelete", "[A]\nx=1\n", "A", "nope", "[A]\nx=1\n"},
        DeleteCase{"MissingSection", "[A]\nx=1\n", "B", "", "[A]\nx=1\n"}),
    [](const testing::TestParamInfo<DeleteCase>& info) { return std::string(info.param.what); });

// The key is absent afterwards either way, so this succeeds, and no empty file may be created on
// the way.
TEST(ProfileDeleteFile, MissingFileIsSuccessAndStaysMissing) {
    TempDir dir;
    EXPECT_TRUE(DeleteProfileKey("S", "K", dir / "none.ini"));
    EXPECT_FALSE(std::filesystem::exists(dir / "none.ini"));
}

} // namespace

// Sections whose names differ only in case are listed as one: [SerialPorts] further down adds COM3
// to the entries of [serialports]. Its "com2" repeats COM2 and is dropped, so the first value and
// spelling stay. Quotes are stripped as in single look-ups, and COM3 is listed although its value
// is empty.
TEST(ProfileSection, ListsKeysInFileOrderFirstDuplicateWins) {
    TempDir dir;
    WriteBytes(dir / "a.ini",
               "[Other]\r\nx=1\r\n[serialports]\r\nCOM2 = /dev/b\r\n; note\r\nCOM1=\"/dev/a\"\r\n"
               "[Other]\r\ny=2\r\n[SerialPorts]\r\ncom2=/dev/late\r\nCOM3=\r\n");
    using Entries = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(platform::GetProfileSection("SerialPorts", dir / "a.ini"),
              (Entries{{"COM2", "/dev/b"}, {"COM1", "/dev/a"}, {"COM3", ""}}));
    EXPECT_TRUE(platform::GetProfileSection("None", dir / "a.ini").empty());
    EXPECT_TRUE(platform::GetProfileSection("SerialPorts", dir / "missing.ini").empty());
}

TEST(ProfileSection, ManyKeysAreListedInTimeProportionalToTheirNumber) {
    TempDir dir;
    // Ten times the keys take about ten times as long; a check of every key against every earlier
    // one would take a hundred times. The quickest of a few runs of each size is compared, so that
    // a busy machine's pauses fall out.
    auto listing = [&](int keys) {
        std::string text = "[S]\n";
        for (int i = 0; i < keys; ++i)
            text += "Key" + std::to_string(i) + "=" + std::to_string(i) + "\n";
        // Repeats Key0 in other letters, so the listing has to look for duplicates without regard
        // to case and still return exactly `keys` entries.
        text += "key0=duplicate\n";
        const std::string path = dir / ("keys" + std::to_string(keys) + ".ini");
        WriteBytes(path, text);
        // Starts at the largest duration, so the first run always replaces it.
        auto quickest = std::chrono::steady_clock::duration::max();
        for (int run = 0; run < 5; ++run) {
            const auto start = std::chrono::steady_clock::now();
            const auto entries = platform::GetProfileSection("S", path);
            quickest = std::min(quickest, std::chrono::steady_clock::now() - start);
            EXPECT_EQ(entries.size(), static_cast<std::size_t>(keys));
            EXPECT_EQ(entries.front(), (std::pair<std::string, std::string>{"Key0", "0"}));
            EXPECT_EQ(entries.back().second, std::to_string(keys - 1));
        }
        return quickest;
    };
    const auto few = listing(5000);
    const auto many = listing(50000);
    // The factor 40 lies between the 10 of proportional growth and the 100 of a quadratic one. The
    // extra 100 ms keep the limit from becoming too tight when the short listing takes next to no
    // time.
    EXPECT_LT(many, 40 * few + std::chrono::milliseconds(100));
}
