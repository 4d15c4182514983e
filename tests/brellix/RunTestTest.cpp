// The test page end to end on the simulated drive: each mode at protocols 200 and 300 untriggered,
// cyclic and triggered after a motion, with the frame plotted where it belongs; Stop during a wait
// and Start at once; cyclic frames each from one recording; typed texts refused by their fields;
// live positions; a drive that fails mid-run; the refusals while a test runs; settings read back
// as the pages show them.
#include "ZelDriveRig.h"
#include "brellix/ZelChannels.h"
#include "core/TextFormat.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <set>
#include <thread>

namespace {

using namespace brellix;
using testutil::WaitFor;
using Codes = std::array<std::uint16_t, 4>;

class TestPageIntegration : public testutil::ZelDriveRig {
protected:
    void Open(int protocol, int features = 7) {
        dlg = folder.ShowMainDialog(); // offline until the drive is there
        StartDrive(protocol, features);
        dlg->ShowPage(MAIN_PAGE_RUN_TEST);
        ASSERT_EQ(dlg->ShownPage(), MAIN_PAGE_RUN_TEST);
    }
    CRunTest& Page() { return dlg->m_RunTest; }
    void ChooseChannels(const Codes& codes) {
        for (int k = 0; k < 4; ++k) {
            auto* list = Page().Item<QComboBox>(CRunTest::kChannelLists[k]);
            list->setCurrentIndex(
                list->findText(QString::fromStdString(GetLangText(ChannelCodeTextId(codes[k])))));
        }
    }
    void ChooseTrigger(std::uint16_t source, bool cyclic) {
        Page().CheckRadioButton(1064, 1065, cyclic ? 1065 : 1064);
        auto* list = Page().Item<QComboBox>(1028);
        list->setCurrentIndex(list->findText(QString::fromStdString(GetLangText(ChannelCodeTextId(source)))));
    }
    void StartStop() {
        Page().OnStartStop();
        testutil::Pump();
    }
    bool WaitFrames(int n, int ms = 8000) {
        return WaitFor([&] { return Page().m_nFramesShown >= n; }, ms);
    }
    // The plotted frame: every drawn channel's points are the drive's values of one recording
    // (the last point repeats the one before it); returns that recording.
    int CheckPlot(const Codes& codes, int n) {
        brellix::Cscope& plot = Page().Scope();
        int recording = -1;
        for (int k = 0; k < 4; ++k) {
            if (codes[k] == 0) {
                EXPECT_TRUE(plot.m_Curves[k].empty()) << k;
                continue;
            }
            EXPECT_EQ(plot.m_ChannelNumber[k], codes[k]);
            const CScopePointList& curve = plot.m_Curves[k];
            EXPECT_EQ(static_cast<int>(curve.size()), n) << k;
            if (static_cast<int>(curve.size()) != n)
                return -1;
            if (recording < 0)
                recording = static_cast<int>(curve[0].y - sim::ZelSampleValue(codes[k], 0, 0)) / 10;
            for (int i = 0; i < n - 1; ++i)
                if (curve[i].y != sim::ZelSampleValue(codes[k], i, recording)) {
                    ADD_FAILURE() << "channel " << k + 1 << " point " << i << ": " << curve[i].y;
                    return -1;
                }
            EXPECT_EQ(curve[n - 1].y, curve[n - 2].y);
            EXPECT_EQ(curve[n - 1].x, n - 1);
        }
        return recording;
    }

    std::unique_ptr<CMainDlg> dlg;
};

TEST_F(TestPageIntegration, EachModeSamplesAndPlotsAtProtocols200And300) {
    struct Case {
        const char* what;
        int protocol;
        std::uint16_t mode;
        Codes codes;
        std::uint16_t trigger;
        bool cyclic;
        int points;   // per channel in the frame
        int timeAxis; // ms
    } cases[] = {
        {"waveform FIFO", 200, RUN_MODE_WAVEFORM, {0x0001, 0x0002, 0, 0}, 0, false, 200, 1000},
        {"waveform FIFO cyclic", 200, RUN_MODE_WAVEFORM, {0, 0x0008, 0, 0}, 0, true, 200, 1000},
        {"trapezoid FIFO triggered",
         200,
         RUN_MODE_TRAPEZOID,
         {0x0010, 0x0004, 0, 0},
         0x0010,
         false,
         200,
         1000},
        {"waveform buffer", 300, RUN_MODE_WAVEFORM, {0x0001, 0x0002, 0x0004, 0x0008}, 0, false, 512, 51},
        {"waveform triggered after a motion",
         300,
         RUN_MODE_WAVEFORM,
         {0x0010, 0, 0x0001, 0},
         0x0010,
         false,
         512,
         51},
        {"trapezoid FIFO", 200, RUN_MODE_TRAPEZOID, {0, 0x0004, 0, 0}, 0, false, 200, 1000},
        {"trapezoid FIFO, channel 3 not recorded",
         200,
         RUN_MODE_TRAPEZOID,
         {0x0001, 0, 0x0004, 0},
         0,
         false,
         200,
         1000},
        {"trapezoid buffer cyclic", 300, RUN_MODE_TRAPEZOID, {0x0020, 0x0040, 0, 0}, 0, true, 512, 51},
        {"trapezoid triggered after its motion",
         300,
         RUN_MODE_TRAPEZOID,
         {0x0001, 0, 0, 0x0400},
         0x0001,
         false,
         512,
         51},
        {"current loop FIFO", 200, RUN_MODE_CURRENT_LOOP, {0x0400, 0, 0, 0}, 0, false, 200, 200},
        {"current loop buffer", 300, RUN_MODE_CURRENT_LOOP, {0x0400, 0, 0, 0}, 0, false, 512, 51},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Open(c.protocol);
        Page().SelectMode(c.mode);
        if (c.mode != RUN_MODE_CURRENT_LOOP)
            ChooseChannels(c.codes);
        ChooseTrigger(c.trigger, c.cyclic);
        ClearRequests();
        StartStop();
        EXPECT_NE(Page().m_bRunning, 0);
        EXPECT_EQ(Page().GetDlgItemText(1022), GetLangText(40706));
        ASSERT_TRUE(WaitFrames(c.cyclic ? 2 : 1));
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(WritesTo(static_cast<std::uint16_t>(ZEL_REG_SCOPE_CHANNEL + k)),
                      std::vector<int>{c.codes[k]});
        EXPECT_EQ(WritesTo(ZEL_REG_TRIGGER_SOURCE).empty(), c.mode == RUN_MODE_CURRENT_LOOP);
        // Below protocol 300 the drive records channels 1 and 2 only.
        Codes drawn = c.codes;
        if (c.protocol < 300)
            drawn[2] = drawn[3] = 0;
        CheckPlot(drawn, c.points);
        brellix::Cscope& plot = Page().Scope();
        EXPECT_EQ(plot.m_FramePoints, c.points);
        EXPECT_DOUBLE_EQ(plot.m_XLabelMax[0], c.timeAxis);
        if (c.mode == RUN_MODE_CURRENT_LOOP) {
            EXPECT_EQ(WritesTo(ZEL_REG_CURRENT_RUN), std::vector<int>{1});
        }
        if (c.mode == RUN_MODE_TRAPEZOID) {
            EXPECT_EQ(WritesTo(ZEL_REG_TRAPEZOID_RUN), std::vector<int>{1});
        }
        // Channels 3 and 4 with a code are shown whatever their boxes, unless not recorded;
        // channel 1 without one is not.
        for (int k = 2; k < 4; ++k)
            EXPECT_EQ(plot.m_ChannelShown[k],
                      drawn[k] != 0 ||
                          (c.codes[k] == 0 && Page().IsDlgButtonChecked(CRunTest::kChannelBoxes[k])));
        if (c.codes[0] == 0) {
            EXPECT_FALSE(plot.m_ChannelShown[0]);
        }
        const int shown = Page().m_nFramesShown;
        StartStop();
        EXPECT_EQ(Page().m_bRunning, 0);
        EXPECT_EQ(Page().GetDlgItemText(1022), GetLangText(40705));
        const std::uint16_t stopRegister = c.mode == RUN_MODE_WAVEFORM    ? ZEL_REG_SAMPLING
                                           : c.mode == RUN_MODE_TRAPEZOID ? ZEL_REG_TRAPEZOID_RUN
                                                                          : ZEL_REG_CURRENT_RUN;
        EXPECT_EQ(WritesTo(stopRegister).back(), 0);
        EXPECT_TRUE(WaitFor([&] { return !Page().ModePage(c.mode)->WorkerBusy(); }, 2000));
        testutil::Pump();
        if (!c.cyclic) {
            EXPECT_EQ(Page().m_nFramesShown, shown);
        }
        dlg.reset();
        g_Link.CloseCom();
    }
}

TEST_F(TestPageIntegration, StopDuringAWaitThenStartAtOnceShowsOnlyTheNewRun) {
    Open(300);
    Page().SelectMode(RUN_MODE_WAVEFORM);
    ChooseChannels({0x0001, 0x0002, 0, 0});
    ChooseTrigger(0, false);
    zel->Sampling().SetRecordingNeverEnds(true);
    StartStop();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    StartStop(); // Stop: ends the worker's wait
    EXPECT_TRUE(WaitFor([&] { return !Page().m_ScopeMode.WorkerBusy(); }, 300));
    EXPECT_EQ(Page().m_ScopeMode.m_bSampling, 0);
    zel->Sampling().SetRecordingNeverEnds(false);
    const std::uint32_t before = Page().m_ScopeMode.Run();
    StartStop();
    EXPECT_EQ(Page().m_ScopeMode.Run(), before + 1);
    ASSERT_TRUE(WaitFrames(1));
    CheckPlot({0x0001, 0x0002, 0, 0}, 512);
    StartStop();
    testutil::Pump();
    EXPECT_EQ(Page().m_nFramesShown, 1);
    EXPECT_TRUE(Posts().size() == 1u);
}

TEST_F(TestPageIntegration, CyclicFramesAreEachFromOneRecording) {
    Open(300);
    Page().SelectMode(RUN_MODE_WAVEFORM);
    const Codes codes{0x0001, 0x0008, 0x0002, 0x0080};
    ChooseChannels(codes);
    ChooseTrigger(0, true);
    StartStop();
    std::set<int> recordings;
    int seen = 0;
    ASSERT_TRUE(WaitFor(
        [&] {
            if (Page().m_nFramesShown != seen) {
                seen = Page().m_nFramesShown;
                recordings.insert(CheckPlot(codes, 512));
            }
            return seen >= 4;
        },
        15000));
    StartStop();
    EXPECT_FALSE(recordings.count(-1));
    EXPECT_GE(recordings.size(), 3u);
    // Related channels share their range: 0x0002 and 0x0008 (speeds) alike.
    brellix::Cscope& plot = Page().Scope();
    EXPECT_DOUBLE_EQ(plot.m_YMax[1][0], plot.m_YMax[2][0]);
    EXPECT_GE(plot.m_YMax[1][0], 4800 * 1.2);        // speed command peaks above 4800
    EXPECT_LT(plot.m_YMax[0][0], plot.m_YMax[1][0]); // position error is another group
}

// Every number field of a start reads its text as a number of its kind or refuses it, naming the
// field: nothing is written then, and the page stays idle. A text that is a number is written as
// typed.
TEST_F(TestPageIntegration, EveryNumberFieldTakesOnlyANumberOfItsKindAndNamesItsRefusal) {
    Open(300);
    const std::string speed = GetLangText(40150), acceleration = GetLangText(40151),
                      interval = GetLangText(41124), level = GetLangText(41118);
    struct Case {
        std::uint16_t mode;
        int id; // 0: the trigger level of the test page
        const char* text;
        std::string field; // named by the refusal; empty: taken
        std::uint16_t reg;
        int written;
    } cases[] = {
        {RUN_MODE_TRAPEZOID, 1037, "12ab", speed, 0, 0},
        {RUN_MODE_TRAPEZOID, 1037, "abc", speed, 0, 0},
        {RUN_MODE_TRAPEZOID, 1037, "1.5", speed, 0, 0},
        {RUN_MODE_TRAPEZOID, 1037, "70000", speed, 0, 0},
        {RUN_MODE_TRAPEZOID, 1037, "0x1F", speed, 0, 0},
        {RUN_MODE_TRAPEZOID, 1037, "", speed, 0, 0},
        {RUN_MODE_TRAPEZOID, 1037, " 7", "", ZEL_REG_TRAP_SPEED, 7},
        {RUN_MODE_TRAPEZOID, 1037, "-0", "", ZEL_REG_TRAP_SPEED, 0},
        {RUN_MODE_TRAPEZOID, 1038, "12ab", acceleration, 0, 0},
        {RUN_MODE_TRAPEZOID, 1038, "400", acceleration, 0, 0},
        {RUN_MODE_TRAPEZOID, 1038, "1.5", "", ZEL_REG_TRAP_ACCEL, 150},
        {RUN_MODE_TRAPEZOID, 1038, "1.505", acceleration, 0, 0}, // never written as 1.50
        {RUN_MODE_TRAPEZOID, 1038, "1.500", "", ZEL_REG_TRAP_ACCEL, 150},
        {RUN_MODE_TRAPEZOID, 1039, "1.5", GetLangText(40152), 0, 0},
        {RUN_MODE_TRAPEZOID, 1040, "-40000", GetLangText(40153), 0, 0},
        {RUN_MODE_TRAPEZOID, 1041, "0x1F", GetLangText(40154), 0, 0},
        {RUN_MODE_TRAPEZOID, 1054, "12x", interval, 0, 0},
        {RUN_MODE_TRAPEZOID, 1054, "70000", interval, 0, 0},
        {RUN_MODE_CURRENT_LOOP, 1050, "12ab", "KP", 0, 0},
        {RUN_MODE_CURRENT_LOOP, 1051, "-33000", "KI", 0, 0},
        {RUN_MODE_CURRENT_LOOP, 1052, "33", CTorqueMode::CurrentName(), 0, 0},
        {RUN_MODE_CURRENT_LOOP, 1052, "1.5", "", ZEL_REG_TEST_CURRENT, 1500},
        {RUN_MODE_CURRENT_LOOP, 1052, "0.0015", CTorqueMode::CurrentName(), 0, 0},
        {RUN_MODE_WAVEFORM, 1054, "abc", interval, 0, 0},
        {RUN_MODE_WAVEFORM, 0, "12ab", level, 0, 0},
        {RUN_MODE_WAVEFORM, 0, "70000", level, 0, 0},
        {RUN_MODE_WAVEFORM, 0, "-7", "", ZEL_REG_TRIGGER_LEVEL, -7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << " " << c.id << " \"" << c.text << "\"");
        Page().SelectMode(c.mode);
        CModePage* page = Page().ModePage(c.mode);
        platform::gui::CDialogBase& owner = c.id ? static_cast<platform::gui::CDialogBase&>(*page) : Page();
        const int id = c.id ? c.id : 1058;
        const std::string before = owner.GetDlgItemText(id);
        ChooseTrigger(c.id ? 0 : 0x0001, false);
        owner.SetDlgItemText(id, c.text);
        folder.boxes.clear();
        ClearRequests();
        StartStop();
        if (!c.field.empty()) {
            ASSERT_EQ(folder.boxes.size(), 1u);
            EXPECT_EQ(folder.boxes[0].text.rfind(c.field + ": ", 0), 0u) << folder.boxes[0].text;
            EXPECT_NE(folder.boxes[0].text.find("Nothing was written."), std::string::npos);
            EXPECT_EQ(Writes(), 0);
            EXPECT_EQ(Page().m_bRunning, 0);
            EXPECT_EQ(Page().GetDlgItemText(1022), GetLangText(40705));
            EXPECT_FALSE(page->WorkerBusy());
        } else {
            EXPECT_TRUE(folder.boxes.empty());
            EXPECT_EQ(WritesTo(c.reg), std::vector<int>{c.written});
            EXPECT_NE(Page().m_bRunning, 0);
            StartStop();
        }
        owner.SetDlgItemText(id, before);
    }
    // Cyclic sampling writes no trigger level: one that is none, left in its disabled field, does
    // not stop the start.
    Page().SelectMode(RUN_MODE_WAVEFORM);
    ChooseTrigger(0x0001, false);
    Page().SetDlgItemText(1058, "99999");
    Page().OnCyclicSampling();
    folder.boxes.clear();
    StartStop();
    EXPECT_TRUE(folder.boxes.empty());
    EXPECT_NE(Page().m_bRunning, 0);
    StartStop();
    Page().SetDlgItemText(1058, "0");
}

// The sampling interval is checked when its entry is done (Enter, or the focus leaving the field),
// never while it is typed: emptying the field to type a new number shows no box.
TEST_F(TestPageIntegration, TheSamplingIntervalIsCheckedWhenItsEntryIsDone) {
    Open(300);
    Page().SelectMode(RUN_MODE_WAVEFORM);
    CScopeMode& page = Page().m_ScopeMode;
    auto* edit = page.Item<QLineEdit>(1054);
    dlg->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dlg.get()));
    auto typeAfresh = [&](const char* text) {
        edit->setFocus();
        testutil::Pump();
        ASSERT_TRUE(edit->hasFocus());
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Backspace);
        EXPECT_EQ(page.GetDlgItemText(1054), "");
        QTest::keyClicks(edit, text);
        testutil::Pump();
    };
    const struct {
        const char* typed;
        bool byEnter; // else the focus leaves for another field
        std::string shown;
        bool box;
    } cases[] = {
        {"25", true, "25", false}, {"", true, "1", true},        {"0", true, "1", true},
        {"-", false, "1", true},   {"250", false, "250", false}, {"", false, "1", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.typed << "\" " << (c.byEnter ? "Enter" : "focus out"));
        folder.boxes.clear();
        typeAfresh(c.typed);
        EXPECT_TRUE(folder.boxes.empty()); // while typing
        EXPECT_EQ(page.GetDlgItemText(1054), c.typed);
        if (c.byEnter)
            QTest::keyClick(edit, Qt::Key_Return);
        else
            Page().GetDlgItem(1022)->setFocus(); // the Start button, without a click
        testutil::Pump();
        EXPECT_EQ(page.GetDlgItemText(1054), c.shown);
        ASSERT_EQ(folder.boxes.size(), c.box ? 1u : 0u);
        if (c.box) {
            EXPECT_EQ(folder.boxes[0].text.rfind(GetLangText(41124) + ": ", 0), 0u) << folder.boxes[0].text;
        }
    }
    // Enter in the field starts no test.
    EXPECT_EQ(Page().m_bRunning, 0);
}

TEST_F(TestPageIntegration, LivePositionsFollowTheDriveWhileTheirPageIsShown) {
    Open(300);
    EXPECT_EQ(Page().m_nMode, RUN_MODE_TRAPEZOID);
    EXPECT_TRUE(Page().m_TWaveMode.HasTimer(TIMER_LIVE_POSITION));
    drive->Registers().SetPair(ZEL_REG_LIVE_POSITIONS, 100000);
    drive->Registers().SetPair(ZEL_REG_LIVE_POSITIONS + 2, 0xFFFFFFFFu);
    Page().m_TWaveMode.OnLivePositionTimer(TIMER_LIVE_POSITION);
    EXPECT_EQ(Page().m_TWaveMode.GetDlgItemText(1102), "100000");
    EXPECT_EQ(Page().m_TWaveMode.GetDlgItemText(1103), "-1");

    // A short answer leaves them as they are.
    drive->InjectFault(sim::Fault::ShortAnswer, 3);
    drive->Registers().SetPair(ZEL_REG_LIVE_POSITIONS, 5);
    Page().m_TWaveMode.OnLivePositionTimer(TIMER_LIVE_POSITION);
    EXPECT_EQ(Page().m_TWaveMode.GetDlgItemText(1102), "100000");
    drive->ClearFaults();

    // A run moves them; the timer shows it.
    Page().m_TWaveMode.SetDlgItemText(1039, "2");
    StartStop();
    EXPECT_TRUE(WaitFor([&] { return Page().m_TWaveMode.GetDlgItemText(1102) == "20005"; }, 3000));
    StartStop();

    // Another mode hides the page: its timer stops at its next tick.
    Page().SelectMode(RUN_MODE_WAVEFORM);
    EXPECT_TRUE(Page().m_ScopeMode.HasTimer(TIMER_LIVE_POSITION));
    EXPECT_TRUE(WaitFor([&] { return !Page().m_TWaveMode.HasTimer(TIMER_LIVE_POSITION); }, 1000));
    dlg->ShowPage(MAIN_PAGE_INFO);
    EXPECT_TRUE(WaitFor([&] { return !Page().m_ScopeMode.HasTimer(TIMER_LIVE_POSITION); }, 1000));
}

// A read that fails ends the test as Stop ends it: the drive's sampling is stopped, the button
// says Start again, and the page is free; while a test runs, mode and page stay.
TEST_F(TestPageIntegration, AFailedReadEndsTheTestAsStopDoesAndWhileATestRunsModeAndPageStay) {
    Open(300);
    Page().SelectMode(RUN_MODE_WAVEFORM);
    ChooseChannels({0x0001, 0, 0, 0});
    ChooseTrigger(0, true);
    // The drive refuses its sample buffer (a buffer that goes unanswered is told as a drive that
    // does not answer).
    zel->FailRegister(0x1000, sim::ZelDrive::Access::Read, sim::RegisterHooks::Refusal::Exception);
    folder.boxes.clear();
    StartStop();
    ASSERT_TRUE(WaitFor([&] { return !folder.boxes.empty(); }, 8000));
    EXPECT_EQ(folder.boxes[0].text, GetLangText(39160) + "\n" + GetLangText(40585));
    EXPECT_EQ(folder.boxes[0].caption, "");
    EXPECT_EQ(Page().m_bRunning, 0);
    EXPECT_EQ(Page().GetDlgItemText(1022), GetLangText(40705));
    EXPECT_EQ(WritesTo(ZEL_REG_SAMPLING).back(), 0);
    EXPECT_EQ(Page().PendingStop(), 0);
    EXPECT_FALSE(Page().m_ScopeMode.WorkerBusy());

    // The page is usable again: the next run shows its frames, and while it runs the mode and the
    // main dialog's page stay.
    zel->MendAllRegisters();
    StartStop();
    ASSERT_TRUE(WaitFrames(1));
    CheckPlot({0x0001, 0, 0, 0}, 512);
    folder.boxes.clear();
    Page().SelectMode(RUN_MODE_TRAPEZOID);
    ASSERT_EQ(folder.boxes.size(), 1u);
    EXPECT_EQ(folder.boxes[0].text, Format(GetLangText(39155), GetLangText(40402)));
    EXPECT_EQ(Page().m_nMode, RUN_MODE_WAVEFORM);
    folder.boxes.clear();
    dlg->ShowPage(MAIN_PAGE_CONNECT);
    ASSERT_EQ(folder.boxes.size(), 1u);
    EXPECT_EQ(dlg->ShownPage(), MAIN_PAGE_RUN_TEST);
    StartStop();
    EXPECT_EQ(Page().m_bRunning, 0);

    // A port that vanishes mid-run ends the run by itself: the stop the drive could not take waits
    // for the drive, and the page is free.
    StartStop();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    drive->Vanish();
    EXPECT_TRUE(WaitFor([&] { return Page().m_bRunning == 0; }, 15000));
    EXPECT_EQ(Page().GetDlgItemText(1022), GetLangText(40705));
    EXPECT_EQ(Page().PendingStop(), RUN_MODE_WAVEFORM);
    dlg->ShowPage(MAIN_PAGE_INFO);
    EXPECT_EQ(dlg->ShownPage(), MAIN_PAGE_INFO);
}

} // namespace

namespace {

TEST_F(TestPageIntegration, SettingsReadBackAsThePagesShowThemAndTheirSwitches) {
    Open(300);
    auto set = [&](std::uint16_t reg, int value) {
        drive->Registers().Set(reg, static_cast<std::uint16_t>(value));
    };
    // Trapezoid: acceleration in hundredths, direction and mode by zero or not.
    set(ZEL_REG_TRAP_SPEED, -5);
    set(ZEL_REG_TRAP_ACCEL, 1234);
    set(ZEL_REG_TRAP_DIRECTION, 1);
    set(ZEL_REG_TRAP_MODE, 0);
    set(ZEL_REG_SAMPLE_PERIOD, 3);
    set(ZEL_REG_SAMPLE_BASE_PERIOD, 250);
    Page().SelectMode(RUN_MODE_TRAPEZOID);
    CTWaveMode& trapezoid = Page().m_TWaveMode;
    EXPECT_EQ(trapezoid.GetDlgItemText(1037), "-5");
    // Every place the register holds, so that a start with the field untouched writes it back as
    // the drive held it, not cut to 1230.
    EXPECT_EQ(trapezoid.GetDlgItemText(1038), "12.34");
    ClearRequests();
    trapezoid.WriteSettings();
    EXPECT_EQ(WritesTo(ZEL_REG_TRAP_ACCEL), std::vector<int>{1234});
    EXPECT_EQ(trapezoid.IsDlgButtonChecked(1044), platform::gui::BST_CHECKED);
    EXPECT_EQ(trapezoid.IsDlgButtonChecked(1045), platform::gui::BST_CHECKED);
    EXPECT_EQ(trapezoid.GetDlgItemText(1054), "3");
    EXPECT_EQ(trapezoid.GetDlgItemText(1056), GetLangText(41124) + "（0.2ms）");
    EXPECT_TRUE(trapezoid.GetDlgItem(1054)->isVisibleTo(&trapezoid));
    EXPECT_FALSE(trapezoid.GetDlgItem(1042)->isVisibleTo(&trapezoid));

    // Current loop: the test current in amperes to the milliampere; auto-tuning locks the gains.
    set(ZEL_REG_CURRENT_KP, 1200);
    set(ZEL_REG_TEST_CURRENT, 1234);
    Page().SelectMode(RUN_MODE_CURRENT_LOOP);
    CTorqueMode& current = Page().m_TorqueMode;
    EXPECT_EQ(current.GetDlgItemText(1050), "1200");
    EXPECT_EQ(current.GetDlgItemText(1052), "1.234");
    EXPECT_EQ(ReadField(current.GetDlgItemText(1052), ScaledInt16Field(3)).value, 1234);
    for (int k = 0; k < 4; ++k)
        EXPECT_FALSE(Page().GetDlgItem(CRunTest::kChannelLists[k])->isEnabled());
    EXPECT_EQ(Page().Item<QComboBox>(1020)->currentText().toStdString(), GetLangText(40012));
    ClearRequests();
    current.CheckDlgButton(1053, platform::gui::BST_CHECKED);
    current.OnAutoTune();
    EXPECT_EQ(WritesTo(ZEL_REG_CURRENT_AUTOTUNE), std::vector<int>{1});
    EXPECT_FALSE(current.GetDlgItem(1050)->isEnabled());
    current.CheckDlgButton(1053, platform::gui::BST_UNCHECKED);
    current.OnAutoTune();
    EXPECT_EQ(WritesTo(ZEL_REG_CURRENT_AUTOTUNE), (std::vector<int>{1, 0}));
    EXPECT_TRUE(current.GetDlgItem(1052)->isEnabled());

    // A sampling interval of 0 or less, or none, goes back to 1 with a warning.
    for (const char* typed : {"0", "-3", "", "x"}) {
        folder.boxes.clear();
        current.SetDlgItemText(1054, typed); // as typed: the change handler follows
        current.OnSamplingIntervalChange();
        EXPECT_EQ(current.GetDlgItemText(1054), "1") << typed;
        ASSERT_FALSE(folder.boxes.empty()) << typed;
        EXPECT_EQ(folder.boxes.back().text.rfind(GetLangText(41124) + ": ", 0), 0u)
            << folder.boxes.back().text;
    }

    // Leaving the current loop gives the lists back by the drive's channel count.
    set(ZEL_REG_CHANNEL_COUNT, 1);
    Page().SelectMode(RUN_MODE_WAVEFORM);
    EXPECT_TRUE(Page().GetDlgItem(1020)->isEnabled());
    EXPECT_FALSE(Page().GetDlgItem(1021)->isEnabled());
    EXPECT_EQ(Page().IsDlgButtonChecked(1061), platform::gui::BST_CHECKED); // one list, two boxes
    EXPECT_EQ(Page().IsDlgButtonChecked(1062), platform::gui::BST_UNCHECKED);
    // Sample points outside 201..2048 count as 200.
    for (auto [points, expected] : {std::pair{200, 200}, {2049, 200}, {201, 201}, {2048, 2048}, {-1, 200}}) {
        set(ZEL_REG_SAMPLE_POINTS, points);
        Page().ReadSampleLimits();
        EXPECT_EQ(g_SamplePoints, expected) << points;
    }
}

// A direction, run mode, trigger source, sampling interval or trigger mode the drive did not
// answer shows no choice, and a start is refused naming it until the user makes one: reverse,
// reciprocating, the source shown before, interval 1 or the falling edge is never written for a
// drive that did not say so.
TEST_F(TestPageIntegration, ASettingTheDriveDidNotAnswerIsNoChoiceUntilTheUserMakesOne) {
    Open(300);
    CTWaveMode& trapezoid = Page().m_TWaveMode;
    using platform::gui::BST_CHECKED;
    using platform::gui::BST_UNCHECKED;
    struct Case {
        std::uint16_t reg;
        int first, second, name;
    } cases[] = {{ZEL_REG_TRAP_DIRECTION, 1043, 1044, 40155}, {ZEL_REG_TRAP_MODE, 1045, 1046, 40158}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reg);
        drive->Registers().Set(c.reg, 0);
        zel->FailRegister(c.reg, sim::ZelDrive::Access::Read, sim::RegisterHooks::Refusal::Exception);
        Page().SelectMode(RUN_MODE_TRAPEZOID);
        EXPECT_EQ(trapezoid.IsDlgButtonChecked(c.first), BST_UNCHECKED);
        EXPECT_EQ(trapezoid.IsDlgButtonChecked(c.second), BST_UNCHECKED);
        folder.boxes.clear();
        ClearRequests();
        StartStop();
        ASSERT_EQ(folder.boxes.size(), 1u);
        EXPECT_EQ(folder.boxes[0].text.rfind(GetLangText(c.name) + ": ", 0), 0u) << folder.boxes[0].text;
        EXPECT_EQ(Writes(), 0);
        EXPECT_EQ(Page().m_bRunning, 0);
        zel->MendAllRegisters();
        // The user's choice is written.
        trapezoid.CheckRadioButton(c.first, c.second, c.second);
        folder.boxes.clear();
        ClearRequests();
        StartStop();
        EXPECT_TRUE(folder.boxes.empty());
        EXPECT_EQ(WritesTo(c.reg), std::vector<int>{1});
        StartStop();
        // Read again, the drive's value shows.
        drive->Registers().Set(c.reg, 0);
        Page().SelectMode(RUN_MODE_TRAPEZOID);
        EXPECT_EQ(trapezoid.IsDlgButtonChecked(c.first), BST_CHECKED);
        EXPECT_EQ(trapezoid.IsDlgButtonChecked(c.second), BST_UNCHECKED);
    }

    // The trigger source likewise: the one shown before is not written in its place.
    drive->Registers().Set(ZEL_REG_TRIGGER_SOURCE, 0x0002);
    zel->FailRegister(ZEL_REG_TRIGGER_SOURCE, sim::ZelDrive::Access::Read,
                      sim::RegisterHooks::Refusal::Exception);
    Page().SelectMode(RUN_MODE_WAVEFORM);
    ChooseTrigger(0x0001, false);
    Page().LoadTriggerSettings();
    EXPECT_EQ(Page().Item<QComboBox>(1028)->currentIndex(), -1);
    folder.boxes.clear();
    ClearRequests();
    StartStop();
    ASSERT_EQ(folder.boxes.size(), 1u);
    EXPECT_EQ(folder.boxes[0].text.rfind(GetLangText(41116) + ": ", 0), 0u) << folder.boxes[0].text;
    EXPECT_EQ(Writes(), 0);
    zel->MendAllRegisters();
    Page().LoadTriggerSettings();
    EXPECT_EQ(Page().Item<QComboBox>(1028)->currentText().toStdString(),
              GetLangText(ChannelCodeTextId(0x0002)));

    // The sampling interval and, with a trigger source, the trigger mode likewise: neither 1 nor
    // the falling edge is written in their place.
    drive->Registers().Set(ZEL_REG_SAMPLE_PERIOD, 4);
    drive->Registers().Set(ZEL_REG_TRIGGER_MODE, 0);
    zel->FailRegister(ZEL_REG_SAMPLE_PERIOD, sim::ZelDrive::Access::Read,
                      sim::RegisterHooks::Refusal::Exception);
    zel->FailRegister(ZEL_REG_TRIGGER_MODE, sim::ZelDrive::Access::Read,
                      sim::RegisterHooks::Refusal::Exception);
    Page().SelectMode(RUN_MODE_WAVEFORM);
    Page().LoadTriggerSettings();
    CScopeMode& waveform = Page().m_ScopeMode;
    EXPECT_EQ(waveform.GetDlgItemText(1054), "");
    EXPECT_EQ(Page().Item<QComboBox>(1029)->currentIndex(), -1);
    ChooseTrigger(0x0001, false);
    for (int name : {41124, 41117}) {
        folder.boxes.clear();
        ClearRequests();
        StartStop();
        ASSERT_EQ(folder.boxes.size(), 1u);
        EXPECT_EQ(folder.boxes[0].text.rfind(GetLangText(name) + ": ", 0), 0u) << folder.boxes[0].text;
        EXPECT_EQ(Writes(), 0);
        waveform.SetDlgItemText(1054, "2"); // the user's interval
    }
    zel->MendAllRegisters();
    Page().Item<QComboBox>(1029)->setCurrentIndex(1);
    folder.boxes.clear();
    ClearRequests();
    StartStop();
    EXPECT_TRUE(folder.boxes.empty());
    EXPECT_EQ(WritesTo(ZEL_REG_SAMPLE_PERIOD), std::vector<int>{2});
    EXPECT_EQ(WritesTo(ZEL_REG_TRIGGER_MODE), std::vector<int>{1});
    StartStop();
    Page().LoadTriggerSettings();
    EXPECT_EQ(Page().Item<QComboBox>(1029)->currentIndex(), 1);
}

// Below protocol 300 a tracking time the drive did not answer is no entry of the list, and a
// start is refused naming it until the user chooses one: 1000 ms is not written in its place.
TEST_F(TestPageIntegration, AnUnreadTrackingTimeIsNoChoiceUntilTheUserMakesOne) {
    Open(200);
    for (std::uint16_t mode : {RUN_MODE_WAVEFORM, RUN_MODE_TRAPEZOID}) {
        SCOPED_TRACE(mode);
        drive->Registers().Set(ZEL_REG_SAMPLE_PERIOD, 50);
        zel->FailRegister(ZEL_REG_SAMPLE_PERIOD, sim::ZelDrive::Access::Read,
                          sim::RegisterHooks::Refusal::Exception);
        Page().SelectMode(mode);
        auto* list = Page().ModePage(mode)->Item<QComboBox>(1042);
        EXPECT_EQ(list->currentIndex(), -1);
        ChooseTrigger(0, false);
        folder.boxes.clear();
        ClearRequests();
        StartStop();
        ASSERT_EQ(folder.boxes.size(), 1u);
        EXPECT_EQ(folder.boxes[0].text.rfind(GetLangText(40800) + ": ", 0), 0u) << folder.boxes[0].text;
        EXPECT_EQ(Writes(), 0);
        zel->MendAllRegisters();
        list->setCurrentIndex(list->findText("300"));
        folder.boxes.clear();
        ClearRequests();
        StartStop();
        EXPECT_TRUE(folder.boxes.empty());
        EXPECT_EQ(WritesTo(ZEL_REG_SAMPLE_PERIOD), std::vector<int>{30});
        StartStop();
        drive->Registers().Set(ZEL_REG_SAMPLE_PERIOD, 50);
        Page().SelectMode(mode); // read again: the drive's 500 ms
        EXPECT_EQ(list->currentText().toStdString(), "500");
    }
}

TEST_F(TestPageIntegration, TheWaitCoversTheWholeRecordingWhenTheFrameTakesFewerPoints) {
    // 2048 points of 4 ms: the recording lasts 8192 ms, though four channels take 512 points each.
    Open(300);
    drive->Registers().Set(ZEL_REG_SAMPLE_POINTS, 2048);
    drive->Registers().Set(ZEL_REG_SAMPLE_BASE_PERIOD, 1000);
    drive->Registers().Set(ZEL_REG_SAMPLE_PERIOD, 4);
    Page().SelectMode(RUN_MODE_WAVEFORM);
    ASSERT_EQ(g_SamplePoints, 2048);
    const Codes codes = {0x0001, 0x0002, 0x0004, 0x0008};
    ChooseChannels(codes);
    ChooseTrigger(0, false);
    StartStop();
    ASSERT_TRUE(WaitFrames(1, 15000));
    CheckPlot(codes, 512);
    StartStop();
}

TEST_F(TestPageIntegration, ATriggeredFifoRecordingIsWaitedForTenSecondsWhateverTheTrackingTime) {
    Open(200);
    Page().SelectMode(RUN_MODE_TRAPEZOID);
    Page().m_TWaveMode.Item<QComboBox>(1042)->setCurrentIndex(0); // 100 ms
    ChooseChannels({0x0010, 0, 0, 0});
    ChooseTrigger(0x0010, false);
    zel->Sampling().SetRecordingNeverEnds(true); // the trigger comes late
    StartStop();
    std::this_thread::sleep_for(std::chrono::milliseconds(6000));
    zel->Sampling().SetRecordingNeverEnds(false);
    ASSERT_TRUE(WaitFrames(1, 3000));
    CheckPlot({0x0010, 0, 0, 0}, 200);
    StartStop();
}

} // namespace
