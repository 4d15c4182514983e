// The test-run window and the inertia page on a simulated drive: the servo button, jogging while
// a button is held and every way a hold ends, runs with the oscilloscope, alarms, the close and
// Escape sequences, position texts, the series with their own jog parameters, the gain panel and
// the inertia stages.
#include "TestPageFixture.h"

#include "core/MultiConnect.h"
#include "params/ParamAddress.h"
#include "platform/Dialogs.h"
#include "platform/Messages.h"
#include "scope/ScopeDisplay.h"
#include "scope/ScopeRegisters.h"
#include "testrun/TestModeCore.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

using testutil::TestPage;
using testutil::TestPageKind;
using testutil::WaitFor;
using Writes = std::vector<std::pair<std::uint16_t, std::int32_t>>;

constexpr TestPageKind kBoth[] = {TestPageKind::RunTest, TestPageKind::Inertia};

void Wait(int ms) {
    WaitFor([] { return false; }, ms);
}

TEST(TestPagesIntegration, ServoButtonFollowsTheStatusWord) {
    const struct {
        const char* name;
        std::function<void(sim::MainDrive&)> drive;
        int box;      // refusal text shown, 0 none
        bool entered; // TEST_ENTER written
        bool on;      // the page shows the servo on afterwards
    } cases[] = {
        {"unreadable",
         [](sim::MainDrive& d) { d.FailRegister(REG_STATUS_WORD, sim::MainDrive::Access::Read); }, 97170,
         false, false},
        {"0x100", [](sim::MainDrive& d) { d.SetStatusWord(0x100); }, 39118, false, false},
        {"0x800", [](sim::MainDrive& d) { d.SetStatusWord(0x800); }, 39119, false, false},
        {"0x1000", [](sim::MainDrive& d) { d.SetStatusWord(0x1000); }, 39120, false, false},
        {"off to on", [](sim::MainDrive&) {}, 0, true, true},
        {"unconfirmed", [](sim::MainDrive& d) { d.Test().SetNeverConfirms(true); }, 97171, true, false},
    };
    for (TestPageKind kind : kBoth)
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(Name(kind)) + " " + c.name);
            TestPage t(kind);
            ASSERT_TRUE(t.Open({}, [&] { c.drive(*t.env.main); }));
            if (std::string(c.name) == "unreadable") { // shown as not known from the start
                EXPECT_FALSE(t.Shown(IDC_TEST_SERVO_OFF_PIC));
            }
            t.Click(IDC_TEST_SERVO);
            if (c.box) {
                ASSERT_EQ(t.env.folder.boxes.size(), 1u);
                EXPECT_EQ(t.env.folder.boxes[0].text, GetLangText(c.box));
                EXPECT_EQ(t.env.folder.boxes[0].caption, GetLangText(39117));
            } else {
                EXPECT_TRUE(t.env.folder.boxes.empty());
            }
            const auto commands = t.Logged(REG_TEST_COMMAND);
            EXPECT_EQ(!commands.empty() && commands[0] == TEST_ENTER, c.entered);
            EXPECT_EQ(t.env.main->Test().Active(), c.on);
            for (int id : {IDC_TEST_JOG_CW, IDC_TEST_JOG_CCW, IDC_TEST_SET_POSITION1, IDC_TEST_RUN_STOP})
                EXPECT_EQ(t.Enabled(id), c.on) << id;
            EXPECT_EQ(t.Shown(IDC_TEST_SERVO_ON_PIC), c.on);
            // A state that could not be read is shown as neither.
            EXPECT_EQ(t.Shown(IDC_TEST_SERVO_OFF_PIC), !c.on && std::string(c.name) != "unreadable");
            if (std::string(c.name) == "unconfirmed") {
                // Withdrawn, and the position refresh stops.
                EXPECT_EQ(commands, (std::vector<std::int32_t>{TEST_ENTER, TEST_LEAVE}));
                EXPECT_FALSE(t.dialog->HasTimer(5));
            }
            if (c.on) { // and off again
                t.Click(IDC_TEST_SERVO);
                EXPECT_EQ(t.Logged(REG_TEST_COMMAND).back(), TEST_LEAVE);
                EXPECT_FALSE(t.env.main->Test().Active());
                EXPECT_FALSE(t.Enabled(IDC_TEST_JOG_CW));
                EXPECT_TRUE(t.dialog->HasTimer(5));
            }
        }
}

TEST(TestPagesIntegration, HeldJogRepeatsAtItsPeriodAndReleaseSendsNothing) {
    for (TestPageKind kind : kBoth) {
        SCOPED_TRACE(Name(kind));
        TestPage t(kind);
        ASSERT_TRUE(t.Open());
        ASSERT_TRUE(t.ServoOn());
        const int period = t.JogPeriod();
        const auto pressed = std::chrono::steady_clock::now();
        t.Press(IDC_TEST_JOG_CW);
        // A busy machine delays the ticks: the hold goes on until several commands arrived, and
        // their count is judged by the time actually held.
        ASSERT_TRUE(WaitFor([&] { return t.Jogs() >= 5; }, 100 * period));
        const auto heldFor = std::chrono::steady_clock::now() - pressed;
        const std::size_t held = t.Jogs();
        // The first command goes one period after the press, not at the press.
        EXPECT_GE(t.env.main->Test().JogTimes().front() - pressed, std::chrono::milliseconds(period - 5));
        // Never more than one a period.
        EXPECT_LE(held, static_cast<std::size_t>(heldFor / std::chrono::milliseconds(period)) + 1);
        const int start = t.env.main->Test().Position();
        EXPECT_GT(start, 0); // clockwise
        t.Release(IDC_TEST_JOG_CW);
        const std::size_t released = t.LogSize();
        Wait(3 * period + 300);
        EXPECT_EQ(t.LogSize(), released); // nothing on release, nothing after it
        EXPECT_FALSE(t.env.main->Test().Moving());
        for (std::int32_t c : t.Logged(REG_TEST_COMMAND))
            EXPECT_TRUE(c == TEST_ENTER || c == TEST_JOG_CW) << c;

        t.Press(IDC_TEST_JOG_CCW);
        EXPECT_TRUE(WaitFor([&] { return t.Logged(REG_TEST_COMMAND).back() == TEST_JOG_CCW; }, 100 * period));
        t.Release(IDC_TEST_JOG_CCW);
        EXPECT_EQ(t.Logged(REG_TEST_COMMAND).back(), TEST_JOG_CCW);
        EXPECT_FALSE(t.dialog->HasTimer(3));
        EXPECT_FALSE(t.dialog->HasTimer(4));
    }
}

TEST(TestPagesIntegration, JogRepeatsInTheMainWindowRunModally) {
    // The program runs its main window as a modal dialog: that alone ends no hold, a box above it does.
    for (TestPageKind kind : kBoth) {
        SCOPED_TRACE(Name(kind));
        TestPage t(kind);
        ASSERT_TRUE(t.Open());
        t.env.window->hide();
        t.env.window->setWindowModality(Qt::ApplicationModal);
        t.env.window->show();
        ASSERT_EQ(QApplication::activeModalWidget(), t.env.window.get());
        ASSERT_TRUE(t.ServoOn());
        t.Press(IDC_TEST_JOG_CW);
        EXPECT_TRUE(WaitFor([&] { return t.Jogs() >= 3; }, 2000));
        MessageBoxExW(t.page->GetSafeHwnd(), "?", "?", MB_OK, 0);
        const std::size_t jogs = t.Jogs();
        Wait(3 * t.JogPeriod() + 100);
        EXPECT_EQ(t.Jogs(), jogs);
        t.Release(IDC_TEST_JOG_CW);
    }
}

TEST(TestPagesIntegration, EveryLostReleaseStopsTheJogAtOnce) {
    const struct {
        const char* name;
        std::function<void(TestPage&)> lose;
    } cases[] = {
        {"focus lost",
         [](TestPage& t) {
             QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
             QCoreApplication::sendEvent(t.Control(IDC_TEST_JOG_CW), &out);
         }},
        {"window deactivated",
         [](TestPage& t) {
             QEvent deactivate(QEvent::WindowDeactivate);
             QCoreApplication::sendEvent(t.Control(IDC_TEST_JOG_CW), &deactivate);
         }},
        {"page hidden", [](TestPage& t) { t.page->hide(); }},
        {"modal box", [](TestPage& t) { MessageBoxExW(t.page->GetSafeHwnd(), "?", "?", MB_OK, 0); }},
        {"servo off", [](TestPage& t) { t.Click(IDC_TEST_SERVO); }},
        {"alarm",
         [](TestPage& t) {
             t.env.main->RaiseAlarm(0x0101);
             g_AlarmCode = 0x0101;
         }},
        {"link lost",
         [](TestPage& t) {
             t.env.drive.Vanish();
             g_MultiConnect.CloseCom(); // as the status poll does once the drive is gone
         }},
    };
    for (TestPageKind kind : kBoth)
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(Name(kind)) + " " + c.name);
            TestPage t(kind);
            ASSERT_TRUE(t.Open());
            ASSERT_TRUE(t.ServoOn());
            const int period = t.JogPeriod();
            t.Press(IDC_TEST_JOG_CW);
            ASSERT_TRUE(WaitFor([&] { return t.Jogs() >= 3; }, 2000));
            c.lose(t);
            if (std::string(c.name) == "alarm")
                Wait(600); // the alarm watch's period
            const std::size_t jogs = t.Jogs();
            Wait(3 * period + 100);
            EXPECT_EQ(t.Jogs(), jogs);
            EXPECT_FALSE(t.dialog->HasTimer(4));
            EXPECT_FALSE(t.env.main->Test().Moving());
            // The button comes up again later: nothing starts by itself.
            QTest::mouseRelease(t.Control(IDC_TEST_JOG_CW), Qt::LeftButton);
            Wait(2 * period);
            EXPECT_EQ(t.Jogs(), jogs);
        }
}

TEST(TestPagesIntegration, RunStartsAndStopsTheOscilloscopeWhereverItIs) {
    enum class Scope { Visible, Hidden, NeverOpened };
    for (TestPageKind kind : kBoth)
        for (Scope scope : {Scope::Visible, Scope::Hidden, Scope::NeverOpened}) {
            SCOPED_TRACE(std::string(Name(kind)) + " scope " + std::to_string(static_cast<int>(scope)));
            TestPage t(kind);
            ASSERT_TRUE(t.Open({}, [&] {
                t.env.SetPr(6, 21, 20);
                t.env.SetPr(6, 22, 0); // until stopped
            }));
            if (scope != Scope::NeverOpened) {
                t.env.window->OpenPage(CScopeDisplay::kPageId);
                ASSERT_NE(g_hScopeWnd.load(), nullptr);
                if (scope == Scope::Hidden)
                    t.env.window->FindPage(CScopeDisplay::kPageId)->hide();
            }
            ASSERT_TRUE(t.ServoOn());
            t.Type(IDC_TEST_WAIT, "30");
            t.Click(IDC_TEST_RUN_STOP);
            EXPECT_TRUE(t.Running());
            EXPECT_TRUE(t.env.main->Test().Running());
            EXPECT_EQ(t.env.Pr(6, 21), 30);
            EXPECT_FALSE(t.Enabled(IDC_TEST_JOG_CW));
            EXPECT_TRUE(t.Enabled(IDC_TEST_RUN_STOP));
            // Visible: the scope page starts sampling itself; never opened: the run page does;
            // hidden: nobody (the page ignores the start while hidden).
            EXPECT_EQ(t.env.main->ScopeStarts(), scope == Scope::Hidden ? 0 : 1);
            t.Click(IDC_TEST_RUN_STOP);
            EXPECT_FALSE(t.Running());
            EXPECT_FALSE(t.env.main->Test().Running());
            EXPECT_EQ(t.Logged(REG_TEST_RUN), (std::vector<std::int32_t>{TEST_RUN_START, TEST_RUN_STOP}));
            EXPECT_EQ(t.Logged(REG_SCOPE_COMMAND).back(), SCOPE_STOP);
            EXPECT_TRUE(t.Enabled(IDC_TEST_JOG_CW));
            if (kind == TestPageKind::Inertia) {
                EXPECT_EQ(t.inertia->Stage(), 3);
            }
        }
}

TEST(TestPagesIntegration, AlarmSwitchesTestModeOffAndEndsARun) {
    for (TestPageKind kind : kBoth)
        for (bool running : {false, true}) {
            SCOPED_TRACE(std::string(Name(kind)) + (running ? " running" : " idle"));
            TestPage t(kind);
            ASSERT_TRUE(t.Open({}, [&] { t.env.SetPr(6, 22, 0); }));
            ASSERT_TRUE(t.ServoOn());
            if (running)
                t.Click(IDC_TEST_RUN_STOP);
            const std::size_t from = t.LogSize();
            t.env.main->RaiseAlarm(0x0101);
            g_AlarmCode = 0x0101;
            ASSERT_TRUE(WaitFor([&] { return !t.Log(from).empty(); }, 1500));
            Wait(100);
            const Writes log = t.Log(from);
            EXPECT_EQ(log.front(), std::make_pair(REG_TEST_COMMAND, std::int32_t{TEST_LEAVE}));
            const bool stopped =
                std::count(log.begin(), log.end(), std::make_pair(REG_TEST_RUN, std::int32_t{TEST_RUN_STOP}));
            const bool scopeStopped = std::count(log.begin(), log.end(),
                                                 std::make_pair(REG_SCOPE_COMMAND, std::int32_t{SCOPE_STOP}));
            EXPECT_EQ(stopped, running);
            EXPECT_EQ(scopeStopped, running);
            EXPECT_FALSE(t.Running());
            EXPECT_FALSE(t.env.main->Test().Active());
            // Nothing to move with: the jog controls stay off although the run ended.
            EXPECT_FALSE(t.Enabled(IDC_TEST_JOG_CW));
            EXPECT_FALSE(t.Enabled(IDC_TEST_RUN_STOP));
            EXPECT_TRUE(t.Shown(IDC_TEST_SERVO_OFF_PIC));
            // Download and the gain panel need no servo: they stay usable after the alarm.
            EXPECT_TRUE(t.Enabled(IDC_TEST_DOWNLOAD));
            if (kind == TestPageKind::RunTest) {
                EXPECT_TRUE(t.Enabled(1175));
            }
        }
}

TEST(TestPagesIntegration, TheRunPagesAlarmWatchRepeatsAlsoWhileThePageIsHidden) {
    TestPage t(TestPageKind::RunTest);
    ASSERT_TRUE(t.Open());
    ASSERT_TRUE(t.ServoOn());
    t.page->hide();
    const std::size_t from = t.LogSize();
    t.env.main->RaiseAlarm(0x0101);
    g_AlarmCode = 0x0101;
    // Test mode is left at once, and again at every tick of the 200 ms refresh while the alarm stays
    // (a busy machine delays the ticks, so the repeats are awaited).
    const auto leaves = [&] {
        const Writes log = t.Log(from);
        return std::count(log.begin(), log.end(), std::make_pair(REG_TEST_COMMAND, std::int32_t{TEST_LEAVE}));
    };
    EXPECT_TRUE(WaitFor([&] { return leaves() >= 4; }, 15000)) << leaves();
    EXPECT_FALSE(t.env.main->Test().Active());
}

TEST(TestPagesIntegration, CloseAndEscapeLeaveTestModeAndClearTheMask) {
    for (TestPageKind kind : kBoth)
        for (bool escape : {false, true}) {
            SCOPED_TRACE(std::string(Name(kind)) + (escape ? " Escape" : " close"));
            TestPage t(kind);
            ASSERT_TRUE(t.Open({}, [&] { t.env.SetPr(6, 22, 0); }));
            ASSERT_TRUE(t.ServoOn());
            t.Click(IDC_TEST_MASK_ENABLE);
            EXPECT_TRUE(t.env.main->Test().EnableMasked());
            t.Click(IDC_TEST_RUN_STOP);
            t.Press(IDC_TEST_JOG_CW); // disabled during the run: no hold
            const std::size_t from = t.LogSize();
            if (escape) {
                QTest::keyClick(t.Control(IDC_TEST_WAIT), Qt::Key_Escape);
            } else {
                PostMessage(t.page->GetSafeHwnd(), platform::gui::WM_CLOSE, 0, 0);
            }
            const int id = t.page->GetPageId();
            ASSERT_TRUE(WaitFor([&] { return t.env.window->FindPage(id) == nullptr; }, 3000));
            const Writes expected = {{REG_TEST_RUN, TEST_RUN_STOP},
                                     {REG_TEST_COMMAND, TEST_LEAVE},
                                     {REG_COMMAND, CMD_CLEAR_ENABLE_MASK}};
            EXPECT_EQ(t.Log(from), expected);
            EXPECT_FALSE(t.env.main->Test().Active());
            EXPECT_FALSE(t.env.main->Test().EnableMasked());
            EXPECT_EQ(g_ExclusivePages & EXCLUSIVE_TEST_PAGE, 0);
        }
}

TEST(TestPagesIntegration, ServoOffDuringARunStopsTheRunFirst) {
    for (TestPageKind kind : kBoth) {
        SCOPED_TRACE(Name(kind));
        TestPage t(kind);
        ASSERT_TRUE(t.Open({}, [&] { t.env.SetPr(6, 22, 0); }));
        ASSERT_TRUE(t.ServoOn());
        t.Click(IDC_TEST_RUN_STOP);
        const std::size_t from = t.LogSize();
        t.Click(IDC_TEST_SERVO);
        const Writes expected = {
            {REG_TEST_RUN, TEST_RUN_STOP}, {REG_SCOPE_COMMAND, SCOPE_STOP}, {REG_TEST_COMMAND, TEST_LEAVE}};
        EXPECT_EQ(t.Log(from), expected);
        EXPECT_FALSE(t.Running());
        EXPECT_EQ(t.Text(IDC_TEST_RUN_STOP), GetLangText(TEXT_RUN));
        EXPECT_FALSE(t.Enabled(IDC_TEST_RUN_STOP));
        if (kind == TestPageKind::Inertia) {
            EXPECT_FALSE(t.inertia->HasTimer(7));
        }
    }
}

// A press whose command the drive does not take says so, and the page goes on showing what the
// drive reports: a stop not taken leaves the run shown under way, a start not taken is stopped
// again (here not taken either), a servo off not taken shows the servo still on, a jog command not
// taken ends the hold.
TEST(TestPagesIntegration, APressTheDriveDoesNotTakeIsToldAndNothingIsShownAsDone) {
    using Access = sim::MainDrive::Access;
    for (TestPageKind kind : kBoth)
        for (const char* press : {"stop", "start", "servo off", "jog"}) {
            SCOPED_TRACE(std::string(Name(kind)) + " " + press);
            TestPage t(kind);
            ASSERT_TRUE(t.Open({}, [&] { t.env.SetPr(6, 22, 0); }));
            ASSERT_TRUE(t.ServoOn());
            const std::string what = press;
            if (what == "stop")
                t.Click(IDC_TEST_RUN_STOP);
            t.env.main->FailRegister(what == "stop" || what == "start" ? REG_TEST_RUN : REG_TEST_COMMAND,
                                     Access::Write);
            std::string told;
            if (what == "stop" || what == "start") {
                t.Click(IDC_TEST_RUN_STOP);
                told = what == "stop" ? GetLangText(97173) : GetLangText(97174) + "\n\n" + GetLangText(97173);
                EXPECT_TRUE(t.Running()); // the drive may run: the stop button stays
                EXPECT_TRUE(t.Enabled(IDC_TEST_RUN_STOP));
            } else if (what == "servo off") {
                t.Click(IDC_TEST_SERVO);
                told = GetLangText(97172);
                EXPECT_TRUE(t.env.main->Test().Active());
                EXPECT_TRUE(t.Shown(IDC_TEST_SERVO_ON_PIC));
                EXPECT_TRUE(t.Enabled(IDC_TEST_JOG_CW));
            } else {
                t.Press(IDC_TEST_JOG_CW);
                ASSERT_TRUE(WaitFor([&] { return !t.env.folder.boxes.empty(); }, 100 * t.JogPeriod()));
                told = GetLangText(97175);
                EXPECT_FALSE(t.dialog->HasTimer(TIMER_JOG_CW)); // the hold has ended
                EXPECT_EQ(t.Jogs(), 0u);
                t.Release(IDC_TEST_JOG_CW);
            }
            ASSERT_EQ(t.env.folder.boxes.size(), 1u);
            EXPECT_EQ(t.env.folder.boxes[0].text, told);
            EXPECT_EQ(t.env.folder.boxes[0].caption, GetLangText(39117));
        }
}

TEST(TestPagesIntegration, PositionTextsAreStoredExactlyOrRefused) {
    const struct {
        const char* text;
        std::optional<int> value;
    } cases[] = {{"1.23456", 12345}, {"0.0003", 3}, {"-2.5", -25000}, {"abc", std::nullopt}};
    for (TestPageKind kind : kBoth)
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(Name(kind)) + " " + c.text);
            TestPage t(kind);
            ASSERT_TRUE(t.Open({}, [&] { t.env.SetAt(REG_TEST_POSITION1, 777); }));
            ASSERT_TRUE(t.ServoOn());
            t.Type(IDC_TEST_POSITION, c.text);
            t.Click(IDC_TEST_SET_POSITION1);
            t.Type(IDC_TEST_POSITION, c.text);
            t.Click(IDC_TEST_SET_POSITION2);
            if (c.value) {
                EXPECT_EQ(t.env.At(REG_TEST_POSITION1), *c.value);
                EXPECT_EQ(t.env.At(REG_TEST_POSITION2), *c.value);
                EXPECT_EQ(t.Text(IDC_TEST_POSITION1), c.text);
                EXPECT_TRUE(t.env.folder.boxes.empty());
            } else {
                EXPECT_EQ(t.env.At(REG_TEST_POSITION1), 777);
                EXPECT_TRUE(t.Logged(REG_TEST_POSITION2).empty());
                ASSERT_EQ(t.env.folder.boxes.size(), 2u);
                EXPECT_EQ(t.env.folder.boxes[0].text, GetLangText(39141));
            }
        }
}

// A test position the drive does not take is not shown as set: the page names it and shows what the
// drive holds.
TEST(TestPagesIntegration, APositionTheDriveDoesNotTakeIsNamedAndNotShownAsSet) {
    for (TestPageKind kind : kBoth) {
        SCOPED_TRACE(Name(kind));
        TestPage t(kind);
        ASSERT_TRUE(t.Open({}, [&] {
            t.env.SetAt(REG_TEST_POSITION1, 777);
            t.env.main->FailRegister(REG_TEST_POSITION1, sim::MainDrive::Access::Write);
        }));
        ASSERT_TRUE(t.ServoOn());
        t.env.folder.boxes.clear();
        t.Type(IDC_TEST_POSITION, "1.5");
        t.Click(IDC_TEST_SET_POSITION1);
        EXPECT_EQ(t.env.At(REG_TEST_POSITION1), 777);
        EXPECT_EQ(t.Text(IDC_TEST_POSITION1), PositionText(777));
        ASSERT_EQ(t.env.folder.boxes.size(), 1u);
        EXPECT_EQ(t.env.folder.boxes[0].text, t.env.Warning(97106, {REG_TEST_POSITION1}));
        EXPECT_EQ(t.env.folder.boxes[0].type, MB_ICONWARNING);
    }
}

TEST(TestPagesIntegration, DownloadsWriteOnlyWhatWasReadOrEntered) {
    for (TestPageKind kind : kBoth) {
        SCOPED_TRACE(Name(kind));
        TestPage t(kind);
        ASSERT_TRUE(t.Open({}, [&] {
            t.env.SetPr(6, 25, 150);
            t.env.SetPr(0, 4, 250);
            t.env.main->FailRegister(PARAM_ADDRESS_RULE(6, 4), sim::MainDrive::Access::Read);
        }));
        t.env.main->MendAllRegisters();
        EXPECT_EQ(t.Text(IDC_TEST_JOG_SPEED), "-1"); // the failed read, as the page shows it
        const int ratioEdit = kind == TestPageKind::RunTest ? IDC_TEST_INERTIA_RATIO : 1133;
        t.Type(ratioEdit, "300");
        t.Click(IDC_TEST_DOWNLOAD);
        EXPECT_EQ(t.env.Pr(6, 4), 600); // unread: not written as -1
        EXPECT_EQ(t.env.Pr(6, 25), 150);
        EXPECT_EQ(t.env.Pr(0, 4), 300);
        t.env.folder.boxes.clear();
        t.Type(IDC_TEST_ACCELERATION, "abc");
        t.Type(ratioEdit, "310");
        t.Click(IDC_TEST_DOWNLOAD);
        EXPECT_EQ(t.env.Pr(6, 25), 150); // refused, not written as 0
        ASSERT_FALSE(t.env.folder.boxes.empty());
        EXPECT_EQ(t.env.folder.boxes[0].text, t.env.Warning(39141, {PARAM_ADDRESS_RULE(6, 25)}));
    }
}

TEST(TestPagesIntegration, InertiaDownloadAsksToSaveOnlyWhenEverythingWasWritten) {
    TestPage t(TestPageKind::Inertia);
    ASSERT_TRUE(t.Open());
    t.Type(1133, "280");
    t.Click(IDC_TEST_DOWNLOAD);
    EXPECT_EQ(t.env.Pr(0, 4), 280);
    EXPECT_TRUE(t.env.AskedToSave());
}

TEST(TestPagesIntegration, SeriesWithTheirOwnJogParameters) {
    TestPage t(TestPageKind::RunTest);
    sim::DriveIdentity yb;
    yb.driveType = 0x6000;
    ASSERT_TRUE(t.Open(yb, [&] {
        t.env.SetPr(3, 48, 500);
        t.env.SetPr(3, 49, 40);
        t.env.SetPr(3, 50, 0);
        t.env.SetPr(3, 51, 90);
    }));
    EXPECT_EQ(t.Text(IDC_TEST_JOG_SPEED), "500");
    EXPECT_EQ(t.Text(IDC_TEST_ACCELERATION), "90");
    EXPECT_EQ(t.Text(IDC_TEST_WAIT), "40");
    EXPECT_EQ(t.Text(IDC_TEST_INERTIA_RATIO), "0");
    EXPECT_FALSE(t.Shown(IDC_TEST_INERTIA_RATIO));
    EXPECT_FALSE(t.Shown(1251));
    EXPECT_FALSE(t.Shown(1175));
    EXPECT_EQ(t.Text(1252), GetLangText(60600));
    const int ratio = t.env.Pr(0, 4);
    t.Type(IDC_TEST_JOG_SPEED, "450");
    t.Click(IDC_TEST_DOWNLOAD);
    EXPECT_EQ(t.env.Pr(3, 48), 450);
    EXPECT_EQ(t.env.Pr(0, 4), ratio);
    ASSERT_TRUE(t.ServoOn());
    EXPECT_FALSE(t.Enabled(1175));
    t.Type(IDC_TEST_WAIT, "60");
    t.Click(IDC_TEST_RUN_STOP);
    EXPECT_EQ(t.env.Pr(3, 49), 60);
    EXPECT_TRUE(t.env.main->Test().Running());
}

TEST(TestPagesIntegration, GainPanelOfStation17KeepsWhatItCouldNotShowOrRead) {
    // A drive at station 17 (its own stiffness list), opened as the factory opens the page.
    testutil::ProgramFolder folder(9);
    sim::DriveSim drive({}, 17);
    sim::MainDrive main(drive);
    main.SetGainValues();
    auto set = [&](int g, int n, int v) {
        sim::ParameterPlanes p = main.Parameter(64 * g + n);
        p.value = v;
        main.SetParameter(64 * g + n, p);
    };
    set(0, 2, 0); // tuning off: the drive derives nothing from what the panel writes
    set(0, 3, 5); // no item of station 17's list is 5
    set(1, 10, 300);
    const int pr100 = main.Parameter(64 * 1 + 0).value;
    main.FailRegister(PARAM_ADDRESS_RULE(1, 0), sim::MainDrive::Access::Read);
    drive.SetPacing(false);
    RegisterTarnwellPages();
    auto window = testutil::ShowMainWindow();
    testutil::OpenArbiter(g_MultiConnect, folder.dir, drive);
    g_MultiConnect.m_pLink->SetCurrentUseMode(USE_MODE_ONLINE);
    g_StationAddress = 17;
    window->OpenPage(CRunTest::kPageId);
    auto* page = dynamic_cast<CRunTest*>(window->FindPage(CRunTest::kPageId));
    ASSERT_NE(page, nullptr);
    CTestPositionMode& tab = page->Page();
    testutil::DrivePage::Click(tab, 1175);
    CPositionModeMore& more = tab.More();
    ASSERT_TRUE(more.isVisible());
    auto* list = more.Item<QComboBox>(1156);
    ASSERT_EQ(list->count(), 31);
    EXPECT_EQ(list->itemText(0).toStdString(), "80");
    EXPECT_EQ(list->itemText(30).toStdString(), "50");
    EXPECT_EQ(more.GetDlgItemText(1137), "300");

    EXPECT_EQ(more.GetDlgItemText(1136), "-1");
    main.MendAllRegisters();
    // Slides in 20 pixels a tick, the run button hidden meanwhile.
    ASSERT_TRUE(testutil::WaitFor([&] { return !tab.HasTimer(1); }, 5000));
    EXPECT_LT(more.geometry().right(), tab.width());
    EXPECT_FALSE(tab.GetDlgItem(IDC_TEST_RUN_STOP)->isVisible());
    // No label is left beside the edits the panel hides (acceleration and inertia ratio).
    for (int id : {int{IDC_TEST_ACCELERATION}, 1253, int{IDC_TEST_INERTIA_RATIO}, 1251})
        EXPECT_FALSE(tab.GetDlgItem(id)->isVisible()) << id;
    more.SetDlgItemText(1137, "320");
    testutil::DrivePage::Click(tab, 1175); // closing writes the panel
    EXPECT_EQ(main.Parameter(64 * 1 + 10).value, 320);
    EXPECT_EQ(main.Parameter(64 * 0 + 3).value, 5);     // not the first entry, not "59"
    EXPECT_EQ(main.Parameter(64 * 1 + 0).value, pr100); // unread: not written as -1
    ASSERT_TRUE(testutil::WaitFor([&] { return !more.isVisible(); }, 5000));
    EXPECT_TRUE(tab.GetDlgItem(IDC_TEST_RUN_STOP)->isVisible());
    for (int id : {int{IDC_TEST_ACCELERATION}, 1253, int{IDC_TEST_INERTIA_RATIO}, 1251})
        EXPECT_TRUE(tab.GetDlgItem(id)->isVisible()) << id;
    // A stiffness the user picks goes to the drive at once.
    testutil::DrivePage::Click(tab, 1175);
    testutil::DrivePage::Pick(more, 1156, 10);
    EXPECT_EQ(main.Parameter(64 * 0 + 3).value, 70);
    window.reset();
    testutil::CloseArbiter(g_MultiConnect);
}

TEST(TestPagesIntegration, InertiaStagesFollowEachOtherAndTheMeasuredRatioIsWrittenOnlyWhenRead) {
    TestPage t(TestPageKind::Inertia);
    ASSERT_TRUE(t.Open({}, [&] {
        t.env.SetPr(0, 4, 100);
        t.env.SetPr(6, 22, 0);
        t.env.main->Test().SetLoadInertiaRatio(420);
    }));
    CInertiaTest& page = *t.inertia;
    EXPECT_EQ(page.Stage(), 1);
    ASSERT_TRUE(t.ServoOn());
    EXPECT_EQ(page.Stage(), 2);
    t.Click(IDC_TEST_RUN_STOP);
    EXPECT_EQ(page.Stage(), 3);
    EXPECT_TRUE(page.HasTimer(7));
    // The live ratio converges while the run goes on.
    ASSERT_TRUE(WaitFor([&] { return t.Text(IDC_TEST_INERTIA_RATIO) == "420"; }, 8000));
    t.Click(IDC_TEST_RUN_STOP);
    EXPECT_FALSE(page.HasTimer(7));
    EXPECT_EQ(page.Stage(), 3);
    t.Click(1184);
    EXPECT_EQ(t.env.Pr(0, 4), 420);
    EXPECT_TRUE(t.env.folder.boxes.empty()); // no save question

    // A live read that failed is never written.
    t.env.SetPr(0, 4, 111);
    t.Click(IDC_TEST_RUN_STOP);
    t.env.main->FailRegister(REG_LIVE_INERTIA_RATIO, sim::MainDrive::Access::Read);
    ASSERT_TRUE(WaitFor([&] { return t.Text(IDC_TEST_INERTIA_RATIO) == "-1"; }, 3000));
    t.Click(IDC_TEST_RUN_STOP);
    t.Click(1184);
    EXPECT_EQ(t.env.Pr(0, 4), 111);
    ASSERT_FALSE(t.env.folder.boxes.empty());
}

TEST(TestPagesIntegration, InertiaOpensWithMotionOnlyInTestMode) {
    const struct {
        std::uint16_t status;
        bool on;
    } cases[] = {{0x0100, false}, {0x0800, false}, {0x1000, false}, {0x0000, false}, {0x0200, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        TestPage t(TestPageKind::Inertia);
        ASSERT_TRUE(t.Open({}, [&] {
            if (c.status == STATUS_TEST_MODE) // left on by an earlier session
                g_MultiConnect.WriteAddressValue(REG_TEST_COMMAND, static_cast<short>(TEST_ENTER));
            else
                t.env.main->SetStatusWord(c.status);
        }));
        EXPECT_EQ(t.Enabled(IDC_TEST_JOG_CW), c.on);
        EXPECT_EQ(t.Enabled(IDC_TEST_RUN_STOP), c.on);
        EXPECT_EQ(t.Shown(IDC_TEST_SERVO_ON_PIC), c.on);
        EXPECT_EQ(t.inertia->HasTimer(6), c.on); // test mode found on: its alarm watch runs
        if (c.status == 0x0100) {
            t.Click(IDC_TEST_SERVO);
            ASSERT_EQ(t.env.folder.boxes.size(), 1u);
            EXPECT_EQ(t.env.folder.boxes[0].text, GetLangText(39118));
        }
    }
}

} // namespace
