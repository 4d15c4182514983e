// The pages through a lost connection, end to end on a simulated drive behind an adapter that is
// unplugged and plugged back in: the test pages show the servo and run state as unknown while the
// drive cannot be reached, say so of every press the drive did not take, and show the drive's own
// state when it is back; the status monitor shows nothing it has not read since the loss; the
// status bar shows the servo the test mode switched on; and a page whose worker waits for a
// triggered scope frame closes when another drive is found behind the adapter.
#include "ProgramFolder.h"
#include "app/App.h"
#include "app/Connect.h"
#include "app/MainWindow.h"
#include "app/lists/ListSupport.h"
#include "common/EventLoop.h"
#include "core/DriveRegisters.h"
#include "core/MultiConnect.h"
#include "core/TextFormat.h"
#include "link/LinkFixture.h"
#include "monitor/StateMonitor.h"
#include "platform/SerialScan.h"
#include "scope/ScopeDisplay.h"
#include "scope/ScopeRegisters.h"
#include "sim/MainDrive.h"
#include "testrun/InertiaTest.h"
#include "testrun/RunTest.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace {

using testutil::Pump;
using testutil::WaitFor;

class LinkLoss : public testing::Test {
protected:
    void SetUp() override {
        RegisterTarnwellPages();
        drive.SetStablePath(folder.dir / "ttyUSB-sim");
        drive.SetPacing(false);
        SwitchedOn();
        ASSERT_TRUE(drive.Start());
        testutil::MapComPort(folder.dir, 3, drive.PortPath());
        platform::WriteProfileString("ConnectType", "DeviceId", "1", platform::GetSettingsFilePath());
        window = testutil::ShowMainWindow();
        window->OpenPage(CConnect::kPageId);
        auto* connect = dynamic_cast<CConnect*>(window->FindPage(CConnect::kPageId));
        ASSERT_NE(connect, nullptr);
        auto* ports = connect->m_OnlinePage.Item<QComboBox>(1010);
        ports->setCurrentIndex(ports->findText("COM3"));
        connect->OnConnect();
        ASSERT_TRUE(WaitFor([&] { return window->m_ConnectionItem.text == GetLangText(39500); }, 5000));
        ASSERT_TRUE(WaitFor([&] { return !window->ParameterReader().IsRunning(); }, 20000));
    }
    void TearDown() override {
        window.reset();
        g_MultiConnect.m_pLink->CloseCom();
        platform::detail::SetSerialScanRoots("/dev", "/sys");
    }

    // The drive as it is after being switched on: every state anew, test mode off.
    void SwitchedOn() {
        main.reset();
        main = std::make_unique<sim::MainDrive>(drive);
        main->EnableTestMode();
        main->SetTestRunValues();
    }
    // The scope page open and sampling a triggered single frame on channel 1.
    void StartTriggeredScope(CScopeDisplay*& scope) {
        drive.Registers().Set(REG_SCOPE_TRIGGER, 0x0101);
        window->OpenPage(CScopeDisplay::kPageId);
        scope = dynamic_cast<CScopeDisplay*>(window->FindPage(CScopeDisplay::kPageId));
        ASSERT_NE(scope, nullptr);
        auto* channel = scope->Item<QComboBox>(CScopeDisplay::IDC_CHANNEL1);
        channel->setCurrentIndex(1);
        emit channel->activated(1);
        scope->Item<QAbstractButton>(CScopeDisplay::IDC_START_STOP)->click();
    }
    // The adapter is unplugged: the status bar shows the connection lost and the pages are told.
    void Unplug() {
        drive.Vanish();
        ASSERT_TRUE(WaitFor([&] { return window->HasTimer(TIMER_RECONNECT); }, 10000));
        EXPECT_EQ(window->m_ConnectionItem.text, GetLangText(39502));
        Pump();
    }
    // Plugged back in: the drive is taken back and the pages are told.
    void PlugBackIn() {
        ASSERT_TRUE(drive.Start());
        ASSERT_TRUE(WaitFor(
            [&] {
                return !window->HasTimer(TIMER_RECONNECT) &&
                       window->m_ConnectionItem.text == GetLangText(39500);
            },
            10000));
        Pump();
    }
    std::vector<int> BoxTexts() const {
        std::vector<int> ids;
        for (const testutil::ShownBox& box : folder.boxes)
            for (int id : {97170, 97171, 97172, 97173, 97174, 97175})
                if (box.text == GetLangText(id))
                    ids.push_back(id);
        return ids;
    }

    testutil::ProgramFolder folder{LANGUAGE_ENGLISH};
    sim::DriveSim drive;
    std::unique_ptr<sim::MainDrive> main;
    std::unique_ptr<CVrmPrjDlg> window;
};

class TestPageLinkLoss : public LinkLoss, public testing::WithParamInterface<int> {
protected:
    // The dialog that holds the test controls: the test run's tab page, or the inertia page.
    platform::gui::CDialogBase* Controls() {
        CMyDialogEx* page = window->FindPage(GetParam());
        if (auto* run = dynamic_cast<CRunTest*>(page))
            return &run->Page();
        return page;
    }
    void Click(int id) { Controls()->Item<QAbstractButton>(id)->click(); }
    bool Enabled(int id) { return Controls()->GetDlgItem(id)->isEnabled(); }
    bool Shown(int id) { return Controls()->GetDlgItem(id)->isVisible(); }
    std::string Caption() { return Controls()->GetDlgItemText(IDC_TEST_RUN_STOP); }
};

// Servo on and a run, then the adapter is unplugged: the page shows neither servo picture, offers
// only the run's stop, and says that the stop and the servo button did not reach the drive. The drive
// comes back switched off and on: the page shows the run ended and the servo off, as the drive
// reports them, and the next press switches the servo on where the page shows it. Meanwhile the
// status bar shows the servo as the drive reports it in test mode.
TEST_P(TestPageLinkLoss, ShowsTheDrivesStateThroughALossAndAReturn) {
    window->OpenPage(GetParam());
    ASSERT_NE(window->FindPage(GetParam()), nullptr);
    Click(IDC_TEST_SERVO);
    ASSERT_TRUE(main->Test().Active());
    EXPECT_TRUE(WaitFor([&] { return window->m_ServoItem.text == GetLangText(39510); }, 3000))
        << window->m_ServoItem.text;
    Click(IDC_TEST_RUN_STOP);
    ASSERT_EQ(Caption(), GetLangText(40706));
    ASSERT_TRUE(main->Test().Running());

    Unplug();
    EXPECT_FALSE(Shown(IDC_TEST_SERVO_ON_PIC));
    EXPECT_FALSE(Shown(IDC_TEST_SERVO_OFF_PIC));
    for (int id : {IDC_TEST_JOG_CW, IDC_TEST_JOG_CCW, IDC_TEST_SET_POSITION1, IDC_TEST_SET_POSITION2})
        EXPECT_FALSE(Enabled(id)) << id;
    EXPECT_TRUE(Enabled(IDC_TEST_RUN_STOP)); // the run's stop may still be tried
    Click(IDC_TEST_RUN_STOP);
    EXPECT_EQ(Caption(), GetLangText(40706)); // not taken: the run is still shown under way
    EXPECT_FALSE(Shown(IDC_TEST_SERVO_ON_PIC));
    Click(IDC_TEST_SERVO);
    EXPECT_EQ(BoxTexts(), (std::vector<int>{97173, 97170}));
    EXPECT_FALSE(Shown(IDC_TEST_SERVO_ON_PIC));

    SwitchedOn();
    PlugBackIn();
    EXPECT_EQ(Caption(), GetLangText(39035));
    EXPECT_FALSE(Shown(IDC_TEST_SERVO_ON_PIC));
    EXPECT_TRUE(Shown(IDC_TEST_SERVO_OFF_PIC));
    for (int id : {IDC_TEST_JOG_CW, IDC_TEST_SET_POSITION1, IDC_TEST_RUN_STOP})
        EXPECT_FALSE(Enabled(id)) << id;
    EXPECT_TRUE(WaitFor([&] { return window->m_ServoItem.text == GetLangText(39511); }, 3000));

    Click(IDC_TEST_SERVO);
    EXPECT_TRUE(main->Test().Active());
    EXPECT_TRUE(Shown(IDC_TEST_SERVO_ON_PIC));
    EXPECT_FALSE(Shown(IDC_TEST_SERVO_OFF_PIC));
    EXPECT_TRUE(Enabled(IDC_TEST_JOG_CW));
    EXPECT_TRUE(WaitFor([&] { return window->m_ServoItem.text == GetLangText(39510); }, 3000));
    EXPECT_EQ(BoxTexts().size(), 2u);
}

// The adapter comes back with the drive as it was (it kept its power): the run and the servo are
// still on, and the page shows them so.
TEST_P(TestPageLinkLoss, ADriveThatKeptItsStateIsShownAsItIs) {
    window->OpenPage(GetParam());
    Click(IDC_TEST_SERVO);
    Click(IDC_TEST_RUN_STOP);
    ASSERT_TRUE(main->Test().Running());
    Unplug();
    ASSERT_FALSE(Shown(IDC_TEST_SERVO_ON_PIC));
    PlugBackIn();
    EXPECT_TRUE(Shown(IDC_TEST_SERVO_ON_PIC));
    EXPECT_EQ(Caption(), GetLangText(40706));
    EXPECT_FALSE(Enabled(IDC_TEST_JOG_CW)); // no jog during a run
    Click(IDC_TEST_RUN_STOP);
    EXPECT_EQ(Caption(), GetLangText(39035));
    EXPECT_FALSE(main->Test().Running());
    EXPECT_TRUE(Enabled(IDC_TEST_JOG_CW));
    EXPECT_TRUE(BoxTexts().empty());
}

INSTANTIATE_TEST_SUITE_P(Pages, TestPageLinkLoss, testing::Values(CRunTest::kPageId, CInertiaTest::kPageId),
                         [](const testing::TestParamInfo<int>& info) {
                             return info.param == CRunTest::kPageId ? std::string("RunTest")
                                                                    : std::string("Inertia");
                         });

// The monitor shows what it read before the loss no longer: from the loss on every value and pin
// state is unread until the drive is read again.
TEST_F(LinkLoss, TheStatusMonitorShowsNothingItHasNotReadSinceTheLoss) {
    main->SetInputState(0x5);
    window->OpenPage(CStateMonitor::kPageId);
    auto* page = dynamic_cast<CStateMonitor*>(window->FindPage(CStateMonitor::kPageId));
    ASSERT_NE(page, nullptr);
    auto cell = [&](int list, int row, int column) { return CellText(page->List(list), row, column); };
    ASSERT_TRUE(WaitFor([&] { return !cell(IDC_MONITOR_STATE_LIST, 41, 1).empty(); }, 3000));
    ASSERT_EQ(cell(IDC_MONITOR_INPUT_LIST, 0, 3), "ON");
    // The page's refresh comes only after the loss is shown: what it shows then is what the loss
    // left it, not what a refresh between the unplugging and the loss read.
    page->KillTimer(CStateMonitor::kTimer);
    Unplug();
    page->SetTimer(CStateMonitor::kTimer, CStateMonitor::kRefreshMs);
    WaitFor([] { return false; }, 1200); // a refresh of the page with the link closed
    for (int row = 0; row < 42; ++row)
        EXPECT_EQ(cell(IDC_MONITOR_STATE_LIST, row, 1), "") << row;
    for (int list : {IDC_MONITOR_INPUT_LIST, IDC_MONITOR_OUTPUT_LIST})
        for (int row = 0; row < page->List(list)->rowCount(); ++row)
            EXPECT_EQ(cell(list, row, 3), "") << list << " " << row;

    PlugBackIn();
    EXPECT_TRUE(WaitFor([&] { return !cell(IDC_MONITOR_STATE_LIST, 41, 1).empty(); }, 3000));
    EXPECT_EQ(cell(IDC_MONITOR_INPUT_LIST, 0, 3), "ON");
}

// A frame triggered on the drive is awaited without a time limit. Another drive behind the adapter
// ends the connection, and the pages with it: the wait ends with the scope's worker, and the window
// goes on. (Should it freeze, a watchdog ends the wait through the page's own stop flag after 20 s
// and the test fails.)
TEST_F(LinkLoss, AnotherDriveFoundDuringATriggeredScopeWaitClosesThePageWithoutFreezing) {
    CScopeDisplay* scope = nullptr;
    ASSERT_NO_FATAL_FAILURE(StartTriggeredScope(scope));
    ASSERT_TRUE(scope->IsSampling());
    ASSERT_TRUE(WaitFor([&] { return main->ScopeArmed(); }, 3000));
    Unplug();
    ASSERT_TRUE(scope->IsSampling()); // the wait goes on through the loss

    sim::DriveSim xk;
    sim::MainDrive xkMain{xk, sim::XkIdentity()};
    xk.SetStablePath(folder.dir / "ttyUSB-sim");
    xk.SetPacing(false);
    std::atomic<bool> told{false}, frozen{false};
    std::thread watchdog([&] {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!told && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (!told) {
            frozen = true;
            scope->m_StopFlag = 1;
        }
    });
    ASSERT_TRUE(xk.Start());
    const bool shown = WaitFor([&] { return !folder.boxes.empty(); }, 15000);
    told = true;
    watchdog.join();
    ASSERT_TRUE(shown);
    EXPECT_FALSE(frozen);
    EXPECT_EQ(folder.boxes[0].caption, GetLangText(39100));
    EXPECT_TRUE(WaitFor([&] { return !scope->IsSampling() && !scope->isVisible(); }, 2000));
    EXPECT_EQ(g_MultiConnect.m_pLink->GetConnectStatus(), 0);
}

// The reconnect empties the request queue while a page's worker waits there for its turn, which
// then never comes. When the page closes for another drive behind the adapter (or the user closes
// it), its worker is stopped and joined on the window's thread: the wait ends with the stop, and
// the window is not held for the ten seconds the turn would have been awaited.
TEST_F(LinkLoss, APageClosedWhileItsWorkerWaitsForATurnTheQueueDroppedDoesNotHoldTheWindow) {
    CScopeDisplay* scope = nullptr;
    ASSERT_NO_FATAL_FAILURE(StartTriggeredScope(scope));
    ASSERT_TRUE(WaitFor([&] { return main->ScopeArmed(); }, 3000));

    // A transaction holds the link, as the reconnect's probe does; the scope's next reading of the
    // status word queues behind it. The window's thread is not let to run meanwhile (its status
    // poll would queue too).
    const int held = g_MultiConnect.EnqueueRequest(REQUEST_PRIORITY_POLL);
    ASSERT_EQ(g_MultiConnect.WaitRequestTurn(held), 1);
    for (int i = 0; i < 300 && g_MultiConnect.QueuedRequests() < 2; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(g_MultiConnect.QueuedRequests(), 2);
    g_MultiConnect.ResetQueue();
    g_MultiConnect.DequeueRequest(held);

    const auto start = std::chrono::steady_clock::now();
    scope->CloseForDriveGone();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    EXPECT_TRUE(WaitFor([&] { return !scope->IsSampling() && !scope->isVisible(); }, 2000));
}

} // namespace
