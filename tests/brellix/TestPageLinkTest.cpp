// The test page and the link together, end to end on the simulated ZEL drive behind a stable port
// path: a drive that vanishes during a cyclic test and comes back, and a disconnect or the end of
// the program while a test runs.
#include "ZelSimPort.h"
#include "brellix/ZelChannels.h"
#include "brellix/ZelRegisters.h"
#include "platform/Messages.h"

#include <QComboBox>
#include <QTest>

#include <functional>
#include <mutex>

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
            if (r.size() >= 6 && r[1] == 0x06 && ((r[2] << 8) | r[3]) == ZEL_REG_TRAPEZOID_RUN) {
                std::lock_guard<std::mutex> lock(m_lock);
                m_runWrites.push_back((r[4] << 8) | r[5]);
            }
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
    std::uint16_t RunRegister() { return drive->Registers().Get(ZEL_REG_TRAPEZOID_RUN); }
    std::vector<int> RunWrites() {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_runWrites;
    }

    testutil::BrellixFolder folder{LANGUAGE_ENGLISH};
    std::unique_ptr<sim::DriveSim> drive;
    std::unique_ptr<sim::ZelDrive> zel;
    std::unique_ptr<CMainDlg> dlg;

private:
    std::mutex m_lock;
    std::vector<int> m_runWrites;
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
    ASSERT_EQ(folder.boxes.size(), 1u);
    EXPECT_TRUE(folder.boxes[0].text == GetLangText(39160) || folder.boxes[0].text == GetLangText(40581))
        << folder.boxes[0].text;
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
    for (const bool driveTakesTheStop : {true, false}) {
        SCOPED_TRACE(driveTakesTheStop ? "the drive takes the stop" : "the drive misses the stop");
        StartStop();
        ASSERT_NE(Page().m_bRunning, 0);
        ASSERT_EQ(RunRegister(), 1);
        if (!driveTakesTheStop)
            zel->FailRegister(ZEL_REG_TRAPEZOID_RUN, sim::ZelDrive::Access::Write);
        folder.boxes.clear();
        dlg->m_Connect.OnConnect(); // Disconnect
        Pump();
        EXPECT_EQ(g_Link.GetConnectStatus(), 0);
        EXPECT_EQ(dlg->m_Connect.GetDlgItemText(1000), GetLangText(39045));
        EXPECT_EQ(Page().m_bRunning, 0);
        EXPECT_EQ(Page().GetDlgItemText(1022), GetLangText(40705));
        EXPECT_TRUE(folder.boxes.empty());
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

} // namespace
