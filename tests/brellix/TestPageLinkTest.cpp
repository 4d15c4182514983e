// The test page and the link together, end to end on the simulated ZEL drive behind a stable port
// path: a drive that vanishes during a cyclic test and comes back, a start the drive takes only in
// part, a drive that falls silent, and a disconnect or the end of the program while a test runs.
#include "ZelSimPort.h"
#include "brellix/PlatformInfo.h"
#include "brellix/ZelChannels.h"
#include "brellix/ZelRegisters.h"
#include "core/TextFormat.h"
#include "platform/Messages.h"

#include <QComboBox>
#include <QTest>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <thread>

namespace {

using namespace brellix;
using testutil::Pump;
using testutil::WaitFor;

class TestPageLink : public testing::Test {
protected:
    void SetUp() override {
        drive = std::make_unique<sim::DriveSim>(sim::LineFormat{38400}, std::uint8_t{1});
        zel = std::make_unique<sim::ZelDrive>(*drive);
        drive->SetPacing(false);
        drive->SetStablePath(folder.dir / "ttyUSB-zel");
        drive->SetRequestObserver([this](const qvcom::Bytes& r) {
            std::lock_guard<std::mutex> lock(m_lock);
            if (r.size() >= 6 && r[1] == 0x06)
                m_writes.push_back({static_cast<std::uint16_t>((r[2] << 8) | r[3]), (r[4] << 8) | r[5]});
            else if (r.size() >= 6 && r[1] == 0x03)
                m_reads.push_back(static_cast<std::uint16_t>((r[2] << 8) | r[3]));
        });
        ASSERT_TRUE(drive->Start());
        testutil::MapComPort(folder.dir, 3, drive->PortPath());
    }
    void TearDown() override {
        dlg.reset();
        g_Link.CloseCom();
        zel.reset();
        drive.reset();
    }
    // The main dialog connected as the user connects, on the test page in the trapezoid mode.
    void OpenTestPage() {
        dlg = folder.ShowMainDialog();
        testutil::ConnectOnPage(*dlg);
        ASSERT_EQ(g_Link.GetConnectStatus(), 1);
        Pump();
        dlg->ShowPage(MAIN_PAGE_RUN_TEST);
        ASSERT_EQ(dlg->ShownPage(), MAIN_PAGE_RUN_TEST);
        Page().SelectMode(RUN_MODE_TRAPEZOID);
        auto* first = Page().Item<QComboBox>(CRunTest::kChannelLists[0]);
        first->setCurrentIndex(
            first->findText(QString::fromStdString(GetLangText(ChannelCodeTextId(0x0001)))));
        Page().CheckRadioButton(1064, 1065, 1065); // cyclic
        Page().OnCyclicSampling();
    }
    CRunTest& Page() { return dlg->m_RunTest; }
    void StartStop() {
        Page().OnStartStop();
        Pump();
    }
    // A run started on the open page whose drive then falls silent: the run's worker has ended on the
    // silence, and its end waits to be handled by the window.
    void RunEndedOnSilence() {
        OpenTestPage();
        zel->Sampling().SetRunNeverEnds(true);
        StartStop();
        ASSERT_NE(Page().m_bRunning, 0);
        ASSERT_TRUE(WaitFor([&] { return Page().m_nFramesShown >= 1; }, 8000));
        drive->InjectFault(sim::Fault::NoAnswer, 1000000);
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (Page().m_TWaveMode.WorkerBusy() && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ASSERT_FALSE(Page().m_TWaveMode.WorkerBusy());
    }
    std::uint16_t RunRegister() { return drive->Registers().Get(ZEL_REG_TRAPEZOID_RUN); }
    // The values the drive took requests to write into `reg` with (every attempt of the link).
    std::vector<int> WritesTo(std::uint16_t reg) {
        std::lock_guard<std::mutex> lock(m_lock);
        std::vector<int> values;
        for (const auto& [r, value] : m_writes)
            if (r == reg)
                values.push_back(value);
        return values;
    }
    std::vector<int> RunWrites() { return WritesTo(ZEL_REG_TRAPEZOID_RUN); }
    void ClearWrites() {
        std::lock_guard<std::mutex> lock(m_lock);
        m_writes.clear();
        m_reads.clear();
    }
    // Read requests to `reg` the drive saw (every attempt of the link).
    int ReadsAt(std::uint16_t reg) {
        std::lock_guard<std::mutex> lock(m_lock);
        return static_cast<int>(std::count(m_reads.begin(), m_reads.end(), reg));
    }
    std::vector<std::string> BoxTexts() {
        std::vector<std::string> texts;
        for (const auto& box : folder.boxes)
            texts.push_back(box.text);
        return texts;
    }

    testutil::BrellixFolder folder{LANGUAGE_ENGLISH};
    std::unique_ptr<sim::DriveSim> drive;
    std::unique_ptr<sim::ZelDrive> zel;
    std::unique_ptr<CMainDlg> dlg;

private:
    std::mutex m_lock;
    std::vector<std::pair<std::uint16_t, int>> m_writes;
    std::vector<std::uint16_t> m_reads;
};

// The drive vanishes during a cyclic test: the run ends as Stop ends it (the box, the button back
// to Start, the page free), and the stop reaches the drive as soon as it answers again; the next
// start then runs as usual.
TEST_F(TestPageLink, ADriveThatVanishesMidTestAndComesBackHasItsTestStopped) {
    OpenTestPage();
    zel->Sampling().SetRunNeverEnds(true);
    StartStop();
    ASSERT_NE(Page().m_bRunning, 0);
    ASSERT_TRUE(WaitFor([&] { return Page().m_nFramesShown >= 1; }, 8000));
    EXPECT_EQ(RunRegister(), 1);

    folder.boxes.clear();
    drive->Vanish();
    ASSERT_TRUE(WaitFor([&] { return Page().m_bRunning == 0; }, 20000));
    EXPECT_EQ(Page().GetDlgItemText(1022), GetLangText(40705));
    // The drive is gone: not an answer that was incomplete.
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"The drive does not answer.\nThe stop will be sent again "
                                                   "as soon as the drive answers."});
    EXPECT_EQ(Page().PendingStop(), RUN_MODE_TRAPEZOID);
    EXPECT_EQ(RunRegister(), 1); // the stop could not reach the drive
    // The page is free meanwhile.
    dlg->ShowPage(MAIN_PAGE_INFO);
    EXPECT_EQ(dlg->ShownPage(), MAIN_PAGE_INFO);

    // The drive is back: the watchdog's reconnection brings the stop it missed.
    ASSERT_TRUE(drive->Start());
    ASSERT_TRUE(WaitFor([&] { return Page().PendingStop() == 0; }, 20000));
    EXPECT_EQ(RunRegister(), 0);
    EXPECT_EQ(RunWrites().back(), 0);

    // And a new test runs as usual.
    dlg->ShowPage(MAIN_PAGE_RUN_TEST);
    const int frames = Page().m_nFramesShown;
    folder.boxes.clear();
    StartStop();
    ASSERT_NE(Page().m_bRunning, 0);
    EXPECT_TRUE(WaitFor([&] { return Page().m_nFramesShown > frames; }, 8000));
    StartStop();
    EXPECT_EQ(RunRegister(), 0);
    EXPECT_TRUE(folder.boxes.empty());
}

// The user disconnects during a test: the drive's test is stopped first, as Stop stops it, then the
// link closes. A stop the drive does not take stays pending and reaches it once the user has
// connected again and the drive answers.
TEST_F(TestPageLink, ADisconnectDuringATestStopsTheDrivesTestFirst) {
    OpenTestPage();
    zel->Sampling().SetRunNeverEnds(true);
    using Refusal = sim::RegisterHooks::Refusal;
    const struct {
        const char* what;
        Refusal how;
        std::string box; // empty: none
    } cases[] = {
        {"the drive takes the stop", Refusal::None, ""},
        {"the drive refuses the stop", Refusal::Exception,
         "The drive did not take the stop. The stop will be sent again as soon as the drive answers."},
        {"the drive does not answer the stop", Refusal::NoAnswer,
         "The drive does not answer. The stop will be sent again as soon as the drive answers."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const bool driveTakesTheStop = c.how == Refusal::None;
        StartStop();
        ASSERT_NE(Page().m_bRunning, 0);
        ASSERT_EQ(RunRegister(), 1);
        if (!driveTakesTheStop)
            zel->FailRegister(ZEL_REG_TRAPEZOID_RUN, sim::ZelDrive::Access::Write, c.how);
        folder.boxes.clear();
        dlg->m_Connect.OnConnect(); // Disconnect
        Pump();
        EXPECT_EQ(g_Link.GetConnectStatus(), 0);
        EXPECT_EQ(dlg->m_Connect.GetDlgItemText(1000), GetLangText(39045));
        EXPECT_EQ(Page().m_bRunning, 0);
        EXPECT_EQ(Page().GetDlgItemText(1022), GetLangText(40705));
        // A stop the drive missed is told: the motor may still run.
        EXPECT_EQ(BoxTexts(),
                  driveTakesTheStop ? std::vector<std::string>{} : std::vector<std::string>{c.box});
        if (driveTakesTheStop) {
            EXPECT_EQ(RunRegister(), 0);
            EXPECT_EQ(RunWrites().back(), 0);
            EXPECT_EQ(Page().PendingStop(), 0);
        } else {
            EXPECT_EQ(RunRegister(), 1);
            EXPECT_EQ(Page().PendingStop(), RUN_MODE_TRAPEZOID);
            zel->MendRegister(ZEL_REG_TRAPEZOID_RUN);
        }
        testutil::ConnectOnPage(*dlg);
        ASSERT_EQ(g_Link.GetConnectStatus(), 1);
        ASSERT_TRUE(WaitFor([&] { return Page().PendingStop() == 0; }, 20000));
        EXPECT_EQ(RunRegister(), 0);
        dlg->ShowPage(MAIN_PAGE_RUN_TEST);
        ASSERT_EQ(dlg->ShownPage(), MAIN_PAGE_RUN_TEST);
    }
}

// A stop the drive missed belongs to that drive: once another drive (another drive code) answers
// behind the adapter, or the user connects another one by hand, the stop is not sent to it, and
// the user is told that the first drive's stop did not reach it (its motor may still run). The
// first drive gets it as soon as it is connected again.
TEST_F(TestPageLink, AStopTheDriveMissedIsSentToThatDriveOnly) {
    OpenTestPage();
    zel->Sampling().SetRunNeverEnds(true);
    std::mutex lock;
    std::vector<std::pair<int, int>> stops; // drive code, register of each 0 written to a run register
    std::atomic<int> codeReads{0};
    std::atomic<int> code{0x101}; // the drive code the simulated drive has
    struct Unobserve {
        sim::DriveSim& drive;
        ~Unobserve() { drive.SetRequestObserver(nullptr); }
    } unobserve{*drive};
    drive->SetRequestObserver([&](const qvcom::Bytes& r) {
        const int reg = (r[2] << 8) | r[3];
        if (r[1] == 0x03 && reg == ZEL_REG_DRIVER_CODE)
            ++codeReads;
        if (r[1] == 0x06 && (r[4] << 8 | r[5]) == 0 &&
            (reg == ZEL_REG_TRAPEZOID_RUN || reg == ZEL_REG_SAMPLING || reg == ZEL_REG_CURRENT_RUN)) {
            std::lock_guard<std::mutex> guard(lock);
            stops.emplace_back(code.load(), reg);
        }
    });
    auto stopsTo = [&](int driverCode) {
        std::lock_guard<std::mutex> guard(lock);
        return std::count_if(stops.begin(), stops.end(),
                             [&](const auto& s) { return s.first == driverCode; });
    };
    // Two watchdog ticks of the link made now have passed (the first one has done all it does).
    auto watched = [&] {
        const int from = codeReads;
        return WaitFor([&] { return codeReads >= from + 2; }, kWatchdogMs * 5);
    };
    auto identity = [&](std::int16_t driverCode) {
        sim::ZelIdentity id = zel->Identity();
        id.driverCode = driverCode;
        code = driverCode;
        zel->SetIdentity(id);
    };
    const std::string first = DriveText(DriverTypeOf(0x101, 300), 0x101);
    const std::string notSent = Format(GetLangText(40619), first);

    // The drive vanishes during the test; another drive answers behind the adapter when it returns.
    StartStop();
    ASSERT_NE(Page().m_bRunning, 0);
    ASSERT_TRUE(WaitFor([&] { return Page().m_nFramesShown >= 1; }, 8000));
    drive->Vanish();
    ASSERT_TRUE(
        WaitFor([&] { return Page().m_bRunning == 0 && dlg->HasTimer(TIMER_LINK_RECONNECT); }, 20000));
    ASSERT_EQ(Page().PendingStop(), RUN_MODE_TRAPEZOID);
    folder.boxes.clear();
    identity(0x102);
    ASSERT_TRUE(drive->Start());
    ASSERT_TRUE(WaitFor([&] { return !folder.boxes.empty(); }, 8000));
    ASSERT_EQ(BoxTexts().size(), 1u);
    EXPECT_EQ(BoxTexts()[0],
              Format(GetLangText(40611), "COM3", DriveText(DriverTypeOf(0x102, 300), 0x102), first) + "\n" +
                  notSent);
    EXPECT_EQ(g_Link.GetConnectStatus(), 0);

    // The user connects the other drive by hand: its tests are its own, the first drive's stop is
    // kept for the first drive (and told once).
    folder.boxes.clear();
    testutil::ConnectOnPage(*dlg);
    ASSERT_EQ(g_ZelDriverCode, 0x102);
    ASSERT_TRUE(watched());
    EXPECT_EQ(stopsTo(0x102), 0);
    EXPECT_EQ(Page().PendingStop(), 0);
    ASSERT_EQ(Page().PendingStops().size(), 1u);
    EXPECT_EQ(Page().PendingStops()[0].code, 0x101);
    EXPECT_TRUE(folder.boxes.empty());
    // Disconnecting sends it nothing either.
    testutil::ConnectOnPage(*dlg);
    ASSERT_EQ(g_Link.GetConnectStatus(), 0);
    EXPECT_EQ(stopsTo(0x102), 0);

    // The first drive is connected again: it gets its stop.
    identity(0x101);
    testutil::ConnectOnPage(*dlg);
    ASSERT_EQ(g_ZelDriverCode, 0x101);
    ASSERT_TRUE(WaitFor([&] { return Page().PendingStops().empty(); }, kWatchdogMs * 5));
    EXPECT_GE(stopsTo(0x101), 1);
    EXPECT_EQ(RunRegister(), 0);
    EXPECT_TRUE(folder.boxes.empty());

    // A stop the first drive does not answer when the user disconnects, then another drive
    // connected by hand: it gets no stop, and the user is told that the first drive's did not go.
    dlg->ShowPage(MAIN_PAGE_RUN_TEST);
    StartStop();
    ASSERT_NE(Page().m_bRunning, 0);
    zel->FailRegister(ZEL_REG_TRAPEZOID_RUN, sim::ZelDrive::Access::Write);
    testutil::ConnectOnPage(*dlg); // Disconnect
    ASSERT_EQ(g_Link.GetConnectStatus(), 0);
    ASSERT_EQ(Page().PendingStop(), RUN_MODE_TRAPEZOID);
    zel->MendAllRegisters();
    identity(0x102);
    folder.boxes.clear();
    const long long before = stopsTo(0x102);
    testutil::ConnectOnPage(*dlg);
    ASSERT_EQ(g_ZelDriverCode, 0x102);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{notSent});
    ASSERT_TRUE(watched());
    EXPECT_EQ(stopsTo(0x102), before);
    EXPECT_EQ(RunRegister(), 1); // the first drive's run, as far as the simulated drive is concerned
    EXPECT_EQ(Page().PendingStops().size(), 1u);
    drive->Registers().Set(ZEL_REG_TRAPEZOID_RUN, 0);
}

// However the program ends, a test the drive runs is stopped first, as Stop stops it.
TEST_F(TestPageLink, TheEndOfTheProgramStopsTheDrivesTestFirst) {
    const struct {
        const char* how;
        std::function<void(CMainDlg&)> end;
    } ways[] = {
        {"Exit", [](CMainDlg& d) { d.OnExit(); }},
        {"Esc", [](CMainDlg& d) { QTest::keyClick(&d, Qt::Key_Escape); }},
        {"close button", [](CMainDlg& d) { d.close(); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        OpenTestPage();
        zel->Sampling().SetRunNeverEnds(true);
        StartStop();
        ASSERT_NE(Page().m_bRunning, 0);
        ASSERT_EQ(RunRegister(), 1);
        way.end(*dlg);
        Pump();
        // Before the dialog and the link go.
        EXPECT_EQ(RunRegister(), 0);
        EXPECT_EQ(RunWrites().back(), 0);
        EXPECT_FALSE(Page().m_TWaveMode.WorkerBusy());
        dlg.reset();
        g_Link.CloseCom();
        drive->Registers().Set(ZEL_REG_TRAPEZOID_RUN, 0);
    }
}

// A start that a command moving the motor is part of: a setting before it that the drive did not
// take (or whose answer was lost) keeps the command from going out; once it went out, a start
// that failed (the command's answers lost) ends as Stop ends a test. The drive runs nothing the
// page shows stopped, and the box never says "not started" of a test the drive may run.
TEST_F(TestPageLink, AStartTheDriveTookInPartStopsWhatItStarted) {
    OpenTestPage();
    zel->Sampling().SetRunNeverEnds(true);
    using Refusal = sim::RegisterHooks::Refusal;
    const std::string notStarted = "The drive did not take these settings, and the test was not started:\n  ";
    // Answers that never came are the link's silence: the drive is told as one that does not answer.
    const std::string silent = "The drive does not answer.\n";
    const struct {
        const char* what;
        std::uint16_t mode, failing, run;
        Refusal how;
        int times; // failed requests (the link tries each call three times); -1: for ever
        std::string box;
        std::uint16_t pendingStop;
    } cases[] = {
        {"recording start refused", RUN_MODE_TRAPEZOID, ZEL_REG_SAMPLING, ZEL_REG_TRAPEZOID_RUN,
         Refusal::Exception, -1, notStarted + GetLangText(40703), 0},
        {"recording start's answers lost", RUN_MODE_TRAPEZOID, ZEL_REG_SAMPLING, ZEL_REG_TRAPEZOID_RUN,
         Refusal::AnswerLost, 3, silent + "The test was not started.", 0},
        {"trapezoid run's answers lost", RUN_MODE_TRAPEZOID, ZEL_REG_TRAPEZOID_RUN, ZEL_REG_TRAPEZOID_RUN,
         Refusal::AnswerLost, 3, silent + "The test was stopped.", 0},
        {"trapezoid run refused", RUN_MODE_TRAPEZOID, ZEL_REG_TRAPEZOID_RUN, ZEL_REG_TRAPEZOID_RUN,
         Refusal::Exception, 3,
         "The drive did not confirm these settings:\n  " + GetLangText(40702) + "\nThe test was stopped.", 0},
        {"current loop run's answers lost", RUN_MODE_CURRENT_LOOP, ZEL_REG_CURRENT_RUN, ZEL_REG_CURRENT_RUN,
         Refusal::AnswerLost, 3, silent + "The test was stopped.", 0},
        {"current loop run and stop answers lost", RUN_MODE_CURRENT_LOOP, ZEL_REG_CURRENT_RUN,
         ZEL_REG_CURRENT_RUN, Refusal::AnswerLost, -1,
         silent + "The stop will be sent again as soon as the drive answers.", RUN_MODE_CURRENT_LOOP},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Page().SelectMode(c.mode);
        ASSERT_EQ(Page().m_nMode, c.mode);
        ClearWrites();
        folder.boxes.clear();
        zel->FailRegister(c.failing, sim::ZelDrive::Access::Write, c.how, c.times);
        StartStop();
        // The page shows the test stopped, and the drive runs none.
        EXPECT_EQ(Page().m_bRunning, 0);
        EXPECT_EQ(Page().GetDlgItemText(1022), GetLangText(40705));
        EXPECT_EQ(drive->Registers().Get(c.run), 0);
        EXPECT_EQ(BoxTexts(), std::vector<std::string>{c.box});
        EXPECT_EQ(Page().PendingStop(), c.pendingStop);
        EXPECT_FALSE(Page().ModePage(c.mode)->WorkerBusy());
        const std::vector<int> runWrites = WritesTo(c.run);
        if (c.failing != c.run) {
            EXPECT_TRUE(runWrites.empty()); // the run command never went out
        } else {
            ASSERT_FALSE(runWrites.empty());
            EXPECT_EQ(runWrites.front(), 1);
            EXPECT_EQ(runWrites.back(), 0);
        }
        // A stop the drive did not confirm goes out again once it answers as before.
        zel->MendAllRegisters();
        EXPECT_TRUE(WaitFor([&] { return Page().PendingStop() == 0; }, 10000));
        // The page is free, and the next start runs.
        folder.boxes.clear();
        StartStop();
        EXPECT_NE(Page().m_bRunning, 0);
        EXPECT_EQ(drive->Registers().Get(c.run), 1);
        StartStop();
        EXPECT_EQ(drive->Registers().Get(c.run), 0);
        EXPECT_TRUE(folder.boxes.empty());
    }
}

// A drive that falls silent is told as one that does not answer: a Stop it misses says so and that
// the stop goes out again once it answers (which it does), and a run that ends on the silence says
// the same rather than that an answer was incomplete.
TEST_F(TestPageLink, ASilentDriveIsToldAsOneThatDoesNotAnswer) {
    OpenTestPage();
    zel->Sampling().SetRunNeverEnds(true);
    const std::string silentStop =
        "The drive does not answer. The stop will be sent again as soon as the drive answers.";
    // Stop pressed while the drive is silent.
    StartStop();
    ASSERT_NE(Page().m_bRunning, 0);
    ASSERT_TRUE(WaitFor([&] { return Page().m_nFramesShown >= 1; }, 8000));
    folder.boxes.clear();
    drive->InjectFault(sim::Fault::NoAnswer, 1000000); // (it may take what it does not answer)
    StartStop();
    EXPECT_EQ(Page().m_bRunning, 0);
    EXPECT_EQ(Page().GetDlgItemText(1022), GetLangText(40705));
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{silentStop});
    EXPECT_EQ(Page().PendingStop(), RUN_MODE_TRAPEZOID);
    drive->ClearFaults();
    ASSERT_TRUE(WaitFor([&] { return Page().PendingStop() == 0; }, 20000));
    EXPECT_EQ(RunRegister(), 0);

    // The drive falls silent during a run: the run ends, and the box says why.
    StartStop();
    ASSERT_NE(Page().m_bRunning, 0);
    ASSERT_TRUE(WaitFor([&] { return Page().m_nFramesShown >= 2; }, 8000));
    folder.boxes.clear();
    drive->InjectFault(sim::Fault::NoAnswer, 1000000);
    ASSERT_TRUE(WaitFor([&] { return Page().m_bRunning == 0; }, 30000));
    EXPECT_EQ(BoxTexts(),
              std::vector<std::string>{"The drive does not answer.\nThe stop will be sent again as "
                                       "soon as the drive answers."});
    EXPECT_EQ(Page().PendingStop(), RUN_MODE_TRAPEZOID);
    drive->ClearFaults();
    ASSERT_TRUE(WaitFor([&] { return Page().PendingStop() == 0; }, 20000));
    EXPECT_EQ(RunRegister(), 0);
}

// A live-position tick that meets a silent drive holds the ticks after it, which would each wait
// out the link's retries on the UI thread; they read again once the drive answers.
TEST_F(TestPageLink, LivePositionsWaitForASilentDriveWithoutAskingItAgainAndAgain) {
    OpenTestPage();
    CTWaveMode& live = Page().m_TWaveMode;
    drive->InjectFault(sim::Fault::NoAnswer, 1000000);
    ClearWrites();
    live.OnLivePositionTimer(TIMER_LIVE_POSITION);
    const int firstTick = ReadsAt(ZEL_REG_LIVE_POSITIONS);
    EXPECT_GE(firstTick, 1);
    for (int tick = 0; tick < 5; ++tick)
        live.OnLivePositionTimer(TIMER_LIVE_POSITION);
    EXPECT_EQ(ReadsAt(ZEL_REG_LIVE_POSITIONS), firstTick);

    // The drive answers the watchdog again: the positions follow it.
    drive->ClearFaults();
    drive->Registers().SetPair(ZEL_REG_LIVE_POSITIONS, 4321);
    ASSERT_TRUE(WaitFor([&] { return !live.LivePositionsHeld(); }, 20000));
    live.OnLivePositionTimer(TIMER_LIVE_POSITION);
    EXPECT_EQ(live.GetDlgItemText(1102), "4321");
}

// Exit while a run has ended on a silent drive: the stop is written once, without the link's
// retries, and stays pending for that drive; the window goes without waiting them out.
TEST_F(TestPageLink, ExitOnASilentDriveWritesTheStopOnce) {
    ASSERT_NO_FATAL_FAILURE(RunEndedOnSilence());
    ClearWrites();
    dlg->OnExit();
    ASSERT_TRUE(WaitFor([&] { return !dlg->isVisible(); }, 20000));
    EXPECT_EQ(RunWrites(), std::vector<int>{0});
    EXPECT_EQ(Page().PendingStop(), RUN_MODE_TRAPEZOID);
    EXPECT_EQ(Page().m_bRunning, 0);
    dlg.reset();
    g_Link.CloseCom();
    drive->ClearFaults();
    drive->Registers().Set(ZEL_REG_TRAPEZOID_RUN, 0);

    // A drive that answers, its answer to the stop spoiled, gets the stop again at once.
    OpenTestPage();
    StartStop();
    ASSERT_NE(Page().m_bRunning, 0);
    ASSERT_TRUE(WaitFor([&] { return Page().m_nFramesShown >= 1; }, 8000));
    Page().m_TWaveMode.StopSampling();
    Page().m_TWaveMode.JoinWorker();
    drive->InjectFault(sim::Fault::BadCrc, 1);
    dlg->OnExit();
    ASSERT_TRUE(WaitFor([&] { return !dlg->isVisible(); }, 20000));
    EXPECT_EQ(RunRegister(), 0);
    EXPECT_EQ(Page().PendingStop(), 0);
}

// Once the program has begun to end, no box of a page appears: Exit pressed while a run ends on a
// silent drive shows none, and a box that is open when the end comes keeps the window under it
// until it is closed.
TEST_F(TestPageLink, NoBoxOfAPageOutlivesTheWindow) {
    ASSERT_NO_FATAL_FAILURE(RunEndedOnSilence());
    folder.boxes.clear();
    dlg->OnExit();
    ASSERT_TRUE(WaitFor([&] { return !dlg->isVisible(); }, 20000));
    Pump();
    EXPECT_TRUE(folder.boxes.empty());
    dlg.reset();
    g_Link.CloseCom();
    drive->ClearFaults();
    drive->Registers().Set(ZEL_REG_TRAPEZOID_RUN, 0);

    // A box of the main dialog is open (a page change refused while a test runs) when Exit comes.
    OpenTestPage();
    StartStop();
    ASSERT_NE(Page().m_bRunning, 0);
    bool shownUnderTheBox = false;
    platform::SetMessageBoxHandler(
        [&](HWND, const std::string& text, const std::string& caption, UINT, LANGID) {
            folder.boxes.push_back({text, caption});
            dlg->OnExit();
            WaitFor([] { return false; }, 200); // the box's own loop
            shownUnderTheBox = dlg->isVisible();
            return IDOK;
        });
    folder.boxes.clear();
    dlg->ShowPage(MAIN_PAGE_INFO);
    EXPECT_TRUE(shownUnderTheBox);
    ASSERT_TRUE(WaitFor([&] { return !dlg->isVisible(); }, 20000));
    EXPECT_EQ(folder.boxes.size(), 1u);
    EXPECT_EQ(RunRegister(), 0); // the end stopped the test first
}

} // namespace
