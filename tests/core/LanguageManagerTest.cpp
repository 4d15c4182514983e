// The language manager: the language of a run from the settings file or the environment, its texts
// from LanguageTable, the derived names and ids, saving the choice, failures, and a first use from
// several threads at once.
#include "core/LanguageManager.h"
#include "common/TempDir.h"
#include "common/TestDatabase.h"
#include "core/Database.h"
#include "core/Ini.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <latch>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

using testutil::MakeDatabase;
using testutil::ReadBytes;
using testutil::TempDir;
using testutil::WriteBytes;

namespace {

// The caption is compared whole, so a reworded caption in the manager's failure box has to be
// changed here too.
const char* kLoadFailed = "CLanguageManager::LoadLanguageTable failed";

// Id 102 has a row with empty strings, while 103 has no row at all, so the tests can tell an empty
// text from a missing one. 39001 is left out on purpose of the lookup that falls back to a
// built-in wording.
const char* kTexts =
    "CREATE TABLE LanguageTable (LanId INTEGER PRIMARY KEY, CHINESE TEXT NOT NULL, ENGLISH TEXT NOT NULL);"
    "INSERT INTO LanguageTable VALUES (100, '打开', 'Open'), (101, '关闭', 'Close'),"
    " (102, '', ''), (39004, '警告', 'Warning');";

struct Box {
    std::string text;
    std::string caption;
    UINT type;
};

// Sets or unsets an environment variable for the test's lifetime.
class EnvVar {
public:
    EnvVar(const char* name, const char* value) : m_name(name) {
        // The old value is copied into a string before the variable changes, because setenv may
        // invalidate the pointer that getenv returned.
        if (const char* old = std::getenv(name))
            m_old = old;
        // A null value removes the variable, which is not the same as setting it to an empty
        // string.
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    // The optional keeps "was not set" apart from "was set but empty", so the destructor restores
    // exactly the state the constructor found.
    ~EnvVar() {
        if (m_old)
            setenv(m_name.c_str(), m_old->c_str(), 1);
        else
            unsetenv(m_name.c_str());
    }
    // A copy would restore the old value a second time, possibly over a value set in between.
    EnvVar(const EnvVar&) = delete;
    EnvVar& operator=(const EnvVar&) = delete;

private:
    std::string m_name;
    std::optional<std::string> m_old;
};

// The program folder is a scratch folder; every test starts without a manager and with message
// boxes recorded.
class Language : public testing::Test {
protected:
    // The folder is redirected and the old manager dropped before a test asks for a text, since
    // the first request creates a manager from the settings and database found at that moment.
    void SetUp() override {
        platform::OverrideExeDir(m_dir.Path());
        CLanguageManager::SetInstance(nullptr);
        m_previous = platform::SetMessageBoxHandler(
            [this](HWND, const std::string& text, const std::string& caption, UINT type, LANGID) {
                // Boxes can arrive from threads that a test started, so the list is only touched
                // under m_lock.
                std::lock_guard<std::mutex> lock(m_lock);
                m_boxes.push_back({text, caption, type});
                return IDOK;
            });
    }
    // The recording handler captures this fixture, so it has to be taken out before the fixture is
    // destroyed. The connection is closed while m_dir still exists.
    void TearDown() override {
        platform::SetMessageBoxHandler(m_previous);
        g_Ado.CloseConnection();
        CLanguageManager::SetInstance(nullptr);
        platform::OverrideExeDir("");
    }

    std::string SettingsPath() const { return m_dir / "Init/EnvSetting.ini"; }
    // A manager that already exists keeps its language, so a test that changes the code midway
    // also calls SetInstance(nullptr) to have the file read again.
    void WriteLangCode(int code) {
        WriteBytes(SettingsPath(), "[Language]\nLangCode=" + std::to_string(code) + "\n");
    }
    // Call this before the first text request: a manager reads the table once, when it is made,
    // and does not pick up a database opened later.
    void OpenTexts(const std::string& sql = kTexts) {
        const std::string path = m_dir / "DATA.db";
        MakeDatabase(path, sql);
        g_Ado.OpenConnection(path);
    }
    // Returns a copy made under the lock, so the caller can inspect it without holding m_lock.
    std::vector<Box> Boxes() {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_boxes;
    }

    TempDir m_dir;
    std::mutex m_lock;
    std::vector<Box> m_boxes;
    platform::MessageBoxHandler m_previous;
};

// ---- The language and its texts ----

struct LanguageCase {
    int code;
    const char* open; // text 100
    const char* suffix;
    // The low ten bits of a LANGID are the primary language, and here they equal the code: 0x0407
    // carries 7. That language keeps its own id although its texts, suffix and pictures are the
    // English ones.
    LANGID langId;
    const char* picDir;
    const char* shortName;
};

TEST_F(Language, LangCodeChoosesTextsSuffixIdAndPictures) {
    const LanguageCase cases[] = {
        {4, "打开", "", 0x0804, "/Pic/CN", "CN"},
        {9, "Open", "_EN", 0x0409, "/Pic/EN", "EN"},
        {7, "Open", "_EN", 0x0407, "/Pic/EN", "EN"},
    };
    OpenTexts();
    for (const auto& c : cases) {
        // Without this reset the second case would still be answered by the manager made for the
        // first.
        CLanguageManager::SetInstance(nullptr);
        WriteLangCode(c.code);
        EXPECT_EQ(GetLangText(100), c.open) << c.code;
        EXPECT_EQ(CLanguageManager::GetInstance()->GetLanguage(), c.code);
        EXPECT_EQ(GetLangTableSuffix(), c.suffix) << c.code;
        EXPECT_EQ(GetLangId(), c.langId) << c.code;
        const std::string pic = GetPicDir();
        EXPECT_EQ(pic, m_dir.Path() + c.picDir) << c.code;
        EXPECT_EQ(CLanguageManager::GetInstance()->GetLanguageName(true), c.shortName);
    }
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(Language, EmptyAndMissingTextsAreEmpty) {
    OpenTexts();
    for (int code : {LANGUAGE_CHINESE, LANGUAGE_ENGLISH}) {
        CLanguageManager::SetInstance(nullptr);
        WriteLangCode(code);
        EXPECT_EQ(GetLangText(102), "") << "empty text, LangCode " << code;
        EXPECT_EQ(GetLangText(103), "") << "missing id, LangCode " << code;
        EXPECT_EQ(GetLangText(0), "");
        EXPECT_EQ(GetLangText(-1), "");
        // This text must be present; otherwise the empty results above could simply mean that
        // nothing was loaded.
        EXPECT_FALSE(GetLangText(101).empty());
    }
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(Language, TextIdsAreReadAsLeadingDecimalNumbers) {
    // The id column is TEXT so that the ids reach the reader as written. '0012' is then found as
    // 12, ' 13' as 13 and '14a' as 14, while 'abc' has no leading digits and counts as 0.
    OpenTexts("CREATE TABLE LanguageTable (LanId TEXT, CHINESE TEXT, ENGLISH TEXT);"
              "INSERT INTO LanguageTable VALUES ('0012', '十二', 'twelve'), (' 13', '十三', 'thirteen'),"
              " ('14a', '十四', 'fourteen'), ('abc', '零', 'zero');");
    WriteLangCode(LANGUAGE_ENGLISH);
    EXPECT_EQ(GetLangText(12), "twelve");
    EXPECT_EQ(GetLangText(13), "thirteen");
    EXPECT_EQ(GetLangText(14), "fourteen");
    EXPECT_EQ(GetLangText(0), "zero");
    EXPECT_EQ(GetLangText(1), "");
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(Language, WithoutSettingsFileTheEnvironmentDecides) {
    OpenTexts();
    ASSERT_FALSE(std::filesystem::exists(SettingsPath()));
    // LC_ALL and LC_MESSAGES take precedence over LANG in the POSIX locale rules, so both are
    // removed to let LANG alone decide.
    EnvVar all("LC_ALL", nullptr);
    EnvVar messages("LC_MESSAGES", nullptr);
    struct Case {
        const char* lang;
        int code;
        const char* text;
    };
    // Both zh locales give Chinese whatever the region, and German, which has no column of its
    // own, gives English.
    for (const Case& c :
         {Case{"zh_CN.UTF-8", LANGUAGE_CHINESE, "打开"}, Case{"de_DE.UTF-8", LANGUAGE_ENGLISH, "Open"},
          Case{"en_US.UTF-8", LANGUAGE_ENGLISH, "Open"}, Case{"zh_TW.UTF-8", LANGUAGE_CHINESE, "打开"}}) {
        // Lives for one pass of the loop, so the original LANG is back before the next case sets
        // its own.
        EnvVar lang("LANG", c.lang);
        CLanguageManager::SetInstance(nullptr);
        EXPECT_EQ(CLanguageManager::GetInstance()->GetLanguage(), c.code) << c.lang;
        EXPECT_EQ(GetLangText(100), c.text) << c.lang;
    }
    EXPECT_FALSE(std::filesystem::exists(SettingsPath())) << "reading writes no settings";
}

TEST_F(Language, SaveSettingWritesTheCodeAndKeepsTheLoadedTexts) {
    OpenTexts();
    // Sections stand before and after [Language], so a save that rewrote the file and lost its
    // neighbours would be noticed.
    WriteBytes(SettingsPath(), "[Display]\nCaption=Bench\n[Language]\nLangCode=4\n[Com]\nPort=3\n");
    // This request also creates the manager with code 4; the save below then has loaded texts that
    // it must leave alone.
    ASSERT_EQ(GetLangText(100), "打开");

    CLanguageManager::GetInstance()->SaveSetting(LANGUAGE_ENGLISH);
    EXPECT_EQ(GetLangText(100), "打开") << "the change takes effect at the next start";

    CIni ini;
    ini.SetPathName(SettingsPath().c_str());
    // The default of -1 makes a missing key fail the check instead of passing as a language.
    EXPECT_EQ(ini.GetInt("Language", "LangCode", -1), 9);
    EXPECT_EQ(ini.GetStringAlloc("Display", "Caption"), "Bench");
    EXPECT_EQ(ini.GetInt("Com", "Port", -1), 3);
    // Looks at the raw bytes, because a reader that stops at the first matching key could hide a
    // leftover old line.
    EXPECT_EQ(ReadBytes(SettingsPath()).find("LangCode=4"), std::string::npos);

    // The next start reads the saved language.
    CLanguageManager::SetInstance(nullptr);
    EXPECT_EQ(GetLangText(100), "Open");
    EXPECT_EQ(CLanguageManager::GetInstance()->GetLanguage(), LANGUAGE_ENGLISH);
}

TEST_F(Language, UnreadableTableWarnsOnceAndEveryTextIsEmpty) {
    struct Case {
        const char* label;
        std::optional<std::string> sql; // none: the database stays closed
    };
    const Case cases[] = {
        {"database closed", std::nullopt},
        {"no LanguageTable", "CREATE TABLE AlarmTable (AlarmNumber TEXT, AlarmName TEXT);"},
        {"LanguageTable without the language's column",
         "CREATE TABLE LanguageTable (LanId INTEGER, GERMAN TEXT); INSERT INTO LanguageTable VALUES (100, "
         "'Auf');"},
    };
    for (const auto& c : cases) {
        // Each case starts without a database file, so tables from the case before cannot answer
        // for this one.
        std::filesystem::remove(m_dir / "DATA.db");
        CLanguageManager::SetInstance(nullptr);
        {
            std::lock_guard<std::mutex> lock(m_lock);
            m_boxes.clear();
        }
        WriteLangCode(LANGUAGE_ENGLISH);
        if (c.sql)
            OpenTexts(*c.sql);
        // Three requests but one expected box: after a failed load the manager stays in place and
        // later requests do not load again.
        for (int id : {0, 100, 101})
            EXPECT_EQ(GetLangText(id), "") << c.label << ", id " << id;
        EXPECT_EQ(GetLangId(), 0x0409) << "the language is still known";
        const auto boxes = Boxes();
        ASSERT_EQ(boxes.size(), 1u) << c.label;
        // The failure may show up as a record set that did not open or as an exception, and either
        // wording is accepted.
        EXPECT_TRUE(boxes[0].text == "g_Ado.IsOpenSet error!" || boxes[0].text == "Exception!")
            << boxes[0].text;
        EXPECT_EQ(boxes[0].caption, kLoadFailed);
        // The type is a set of flags, so only the icon bits are compared and the buttons are left
        // open.
        EXPECT_EQ(boxes[0].type & MB_ICONWARNING, MB_ICONWARNING);
        g_Ado.CloseConnection();
    }
}

TEST_F(Language, DatabaseTextsHaveBuiltInWordingsWhenTheDatabaseFails) {
    // The boxes that report a database that cannot be read must not be empty.
    struct Case {
        int code;
        const char* error; // 39001
        const char* rows;  // 39002
    };
    // No database is opened in this loop, so these wordings can only come from the manager itself.
    // The %d has to survive in both languages because the row count is formatted into it.
    for (const Case& c : {Case{LANGUAGE_CHINESE, "数据库错误", "（已读取 %d 行）"},
                          Case{LANGUAGE_ENGLISH, "Database error", " (rows read: %d)"}}) {
        CLanguageManager::SetInstance(nullptr);
        WriteLangCode(c.code);
        EXPECT_EQ(GetLangText(39001), c.error) << c.code;
        EXPECT_EQ(GetLangText(39002), c.rows) << c.code;
        for (int id = 39000; id <= 39005; ++id)
            EXPECT_FALSE(GetLangText(id).empty()) << c.code << ", id " << id;
        // 39005 is the last id with a built-in wording; the next one is empty like any unknown id.
        EXPECT_EQ(GetLangText(39006), "");
    }
    // The database's own wording wins where it has one.
    CLanguageManager::SetInstance(nullptr);
    OpenTexts();
    WriteLangCode(LANGUAGE_ENGLISH);
    EXPECT_EQ(GetLangText(39004), "Warning");
    // The table loaded now has no row 39001, so the fallback works id by id and not only when the
    // whole table is unreadable.
    EXPECT_EQ(GetLangText(39001), "Database error");
}

TEST_F(Language, ABoxOfTheFailedLoadMayAskForTextsWhileItIsOpen) {
    // A real box runs an event loop, whose painting and timers ask for texts: on the creating thread
    // and on others. Neither may wait for the box to close.
    WriteLangCode(LANGUAGE_ENGLISH);
    // Written by the second thread and read by the test's thread, hence atomic.
    std::atomic<CLanguageManager*> seenInBox{nullptr};
    std::string textInBox = "unset";
    // No database is open, so creating the manager fails and this handler runs on the creating
    // thread, in the middle of GetInstance. It asks for texts there and replaces the recording
    // handler until TearDown.
    platform::SetMessageBoxHandler([&](HWND, const std::string& text, const std::string&, UINT, LANGID) {
        textInBox = GetLangText(100) + GetLangText(39001);
        EXPECT_EQ(GetLangId(), 0x0409);
        // Joined inside the handler: if creation held a lock while the box is open, this thread
        // would wait for the box and the box for this thread.
        std::thread other([&] { seenInBox = CLanguageManager::GetInstance(); });
        other.join();
        std::lock_guard<std::mutex> lock(m_lock);
        m_boxes.push_back({text, "", 0});
        return IDOK;
    });
    // A thread's join has no time limit, so the result travels through a promise whose future can
    // be waited on for ten seconds.
    std::promise<CLanguageManager*> created;
    std::future<CLanguageManager*> result = created.get_future();
    std::thread first([&] { created.set_value(CLanguageManager::GetInstance()); });
    if (result.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        first.detach(); // stuck for good: report instead of hanging the test run
        FAIL() << "the first text request never returned while its box asked for a text";
    }
    first.join();
    // The manager seen by the other thread during the box must be the one that creation finally
    // returns, not a temporary or a second one.
    EXPECT_EQ(seenInBox.load(), result.get());
    // Text 100 is empty without a table, so only the built-in wording of 39001 remains of the two
    // joined texts.
    EXPECT_EQ(textInBox, "Database error");
    EXPECT_EQ(Boxes().size(), 1u);
}

// Asks for a text while the program's globals are destroyed at exit, after the manager was made.
struct ExitUser {
    // Set only in the child process of the exit test, so a normal run prints nothing when it ends.
    bool armed = false;
    ~ExitUser() {
        if (armed)
            std::fprintf(stderr, "at exit: [%s]\n", GetLangText(100).c_str());
    }
} g_exitUser; // built before main, so destroyed after anything made later

TEST_F(Language, TheManagerOutlivesTheGlobalsThatUseIt) {
    // In this style the child runs the test program again from the start instead of continuing
    // from a fork, so it builds its own database and manager.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    OpenTexts();
    WriteLangCode(LANGUAGE_ENGLISH);
    // The child first loads the manager, then arms the global, and std::exit runs the static
    // destructors. The text printed to stderr must still be the loaded one; an empty pair of
    // brackets would not match.
    EXPECT_EXIT(
        {
            ASSERT_EQ(GetLangText(100), "Open");
            g_exitUser.armed = true;
            std::exit(0);
        },
        testing::ExitedWithCode(0), "at exit: \\[Open\\]");
}

// ---- First use from several threads ----

TEST_F(Language, ThreadsStartingTogetherShareOneManager) {
    OpenTexts();
    WriteLangCode(LANGUAGE_CHINESE);
    for (int threadCount : {2, 8}) {
        // A race shows up only now and then, so each thread count is tried twenty times with a
        // fresh manager.
        for (int round = 0; round < 20; ++round) {
            CLanguageManager::SetInstance(nullptr);
            // Holds every thread until the last has arrived, so that their first requests fall as
            // close together as possible.
            std::latch start(threadCount);
            // Each thread writes only its own element and the vectors are read after the joins, so
            // no lock is needed.
            std::vector<std::string> texts(static_cast<std::size_t>(threadCount));
            std::vector<CLanguageManager*> managers(static_cast<std::size_t>(threadCount));
            std::vector<std::thread> threads;
            for (int i = 0; i < threadCount; ++i)
                threads.emplace_back([&, i] {
                    start.arrive_and_wait();
                    const auto k = static_cast<std::size_t>(i);
                    // Neighbouring threads ask for different ids: thread 2 expects text 100 and
                    // thread 3 text 101, so a mixed-up or half-loaded table would show.
                    texts[k] = GetLangText(i % 2 == 0 ? 100 : 101);
                    managers[k] = CLanguageManager::GetInstance();
                });
            for (auto& t : threads)
                t.join();
            for (int i = 0; i < threadCount; ++i) {
                const auto k = static_cast<std::size_t>(i);
                EXPECT_EQ(texts[k], i % 2 == 0 ? "打开" : "关闭") << threadCount << " threads, thread " << i;
                EXPECT_EQ(managers[k], managers[0]) << threadCount << " threads, thread " << i;
            }
            EXPECT_EQ(managers[0], CLanguageManager::GetInstance());
        }
    }
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(Language, ThreadsStartingTogetherLoadTheTableOnce) {
    // Every load of a missing table shows a box: one box means one manager was made.
    OpenTexts("CREATE TABLE Other (A);");
    WriteLangCode(LANGUAGE_CHINESE);
    constexpr int kThreads = 8;
    for (int round = 0; round < 20; ++round) {
        CLanguageManager::SetInstance(nullptr);
        {
            std::lock_guard<std::mutex> lock(m_lock);
            // Emptied every round, so the count below belongs to this round's manager alone.
            m_boxes.clear();
        }
        std::latch start(kThreads);
        std::vector<std::thread> threads;
        for (int i = 0; i < kThreads; ++i)
            threads.emplace_back([&] {
                start.arrive_and_wait();
                // Threads that did not create the manager must also get an answer, even while the
                // creating thread is still reporting the failure.
                EXPECT_EQ(GetLangText(100), "");
            });
        for (auto& t : threads)
            t.join();
        EXPECT_EQ(Boxes().size(), 1u) << "round " << round;
    }
}

// ---- Names ----

TEST(LanguageName, ShortAndLongNames) {
    struct Case {
        int language;
        bool shortForm;
        const char* name;
    };
    // Code 4 has the Chinese names; 7 and even 0, which is no language here, fall back to the
    // English ones.
    for (const Case& c :
         {Case{4, true, "CN"}, Case{4, false, "CHINESE"}, Case{9, true, "EN"}, Case{9, false, "ENGLISH"},
          Case{7, true, "EN"}, Case{7, false, "ENGLISH"}, Case{0, false, "ENGLISH"}})
        EXPECT_EQ(GetLanguageNameOf(c.language, c.shortForm), c.name) << c.language << " " << c.shortForm;
}

} // namespace
