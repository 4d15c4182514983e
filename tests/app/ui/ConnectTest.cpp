// End to end on a simulated drive: connecting through the connection window, identifying the
// drive, reading its parameters, the status poll, losing and regaining the port, the software
// reset, and the ways a connect fails.
#include "app/Connect.h"
#include "ProgramFolder.h"
#include "app/App.h"
#include "app/DriveIdentity.h"
#include "app/MainWindow.h"
#include "common/EventLoop.h"
#include "common/HoldMeter.h"
#include "core/DriveRegisters.h"
#include "core/MultiConnect.h"
#include "core/ParameterTable.h"
#include "core/TextFormat.h"
#include "link/LinkFixture.h"
#include "monitor/StateMonitor.h"
#include "params/LimitSetting.h"
#include "params/ParameterManage.h"
#include "platform/SerialScan.h"
#include "sim/MainDrive.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QTreeWidget>

#include <atomic>
#include <filesystem>
#include <iostream>
#include <thread>

namespace {

using testutil::Pump;
using testutil::WaitFor;

class Connecting : public testing::Test {
protected:
    void SetUp() override {
        RegisterTarnwellPages();
        drive.SetStablePath(folder.dir / "ttyUSB-sim");
        ASSERT_TRUE(drive.Start());
        testutil::MapComPort(folder.dir, 3, drive.PortPath());
        platform::WriteProfileString("ConnectType", "DeviceId", "1", platform::GetSettingsFilePath());
        window = testutil::ShowMainWindow();
    }
    void TearDown() override {
        window.reset();
        g_MultiConnect.m_pLink->CloseCom();
        platform::detail::SetSerialScanRoots("/dev", "/sys");
    }
    CConnect* OpenConnectWindow() {
        window->OpenPage(CConnect::kPageId);
        return dynamic_cast<CConnect*>(window->FindPage(CConnect::kPageId));
    }
    // Chooses the port and presses Connect.
    void Connect(CConnect* page, const char* port = "COM3") {
        auto* ports = page->m_OnlinePage.Item<QComboBox>(1010);
        ports->setCurrentIndex(ports->findText(port));
        page->OnConnect();
    }

    testutil::ProgramFolder folder{LANGUAGE_ENGLISH};
    sim::DriveSim drive;
    sim::MainDrive main{drive};
    std::unique_ptr<CVrmPrjDlg> window;
};

TEST_F(Connecting, IdentifiesTheDriveAndReadsItsParameters) {
    main.SetParameter(7 * 64 + 15, {0x05, 255, 0, 0, 0x3041}); // motor number 5
    main.SetParameter(7 * 64 + 16, {0, 4, 0, 0, 0x3040});      // encoder selection 0
    main.SetParameter(300, {-123456, 500000, -500000, 7, 0x3041});
    CConnect* page = OpenConnectWindow();
    ASSERT_NE(page, nullptr);
    Connect(page);
    EXPECT_TRUE(folder.boxes.empty()) << folder.boxes[0].text;
    EXPECT_EQ(page->GetDlgItemText(1007), GetLangText(39046));
    EXPECT_EQ(page->m_OnlinePage.GetDlgItemText(1031), "PQV2-0400_A1");
    EXPECT_EQ(page->m_OnlinePage.GetDlgItemText(1029), "IN:8,OUT:6");
    EXPECT_EQ(page->m_OnlinePage.GetDlgItemText(1033), "1.23");
    EXPECT_EQ(page->m_OnlinePage.GetDlgItemText(1030), GetLangText(44600));
    EXPECT_NE(page->m_OnlinePage.GetDlgItemText(1032), "Unknown Type");
    EXPECT_EQ(g_DriveModel, "PQV2-0400");

    // The main window reads every plane of every parameter and watches the drive.
    ASSERT_TRUE(WaitFor([&] { return window->ParameterReader().IsRunning(); }, 2000));
    ASSERT_TRUE(WaitFor([&] { return !window->ParameterReader().IsRunning(); }, 10000));
    EXPECT_EQ(g_ParameterTable.GetValue(601), -123456);
    EXPECT_EQ(g_ParameterTable.GetMaxValue(601), 500000);
    EXPECT_EQ(g_ParameterTable.GetMinValue(601), -500000);
    EXPECT_EQ(g_ParameterTable.GetDefaultValue(601), 7);
    EXPECT_EQ(g_ParameterTable.GetAttribute(601), 0x3041u);
    EXPECT_EQ(g_ParameterTable.GetMaxValue(1023), 1000 + 511);
    EXPECT_EQ(window->Tree()->topLevelItem(0)->text(0).toStdString(), "PQV2-0400");
    main.SetStatusWord(STATUS_SERVO_ENABLED);
    main.SetAlarmCode(0x10A1);
    ASSERT_TRUE(WaitFor([&] { return window->m_AlarmItem.state == 1; }, 2000));
    EXPECT_EQ(window->m_ConnectionItem.text, GetLangText(39500));
    EXPECT_EQ(window->m_ServoItem.text, GetLangText(39510));
    EXPECT_EQ(window->m_AlarmItem.text, GetLangText(40105) + ":" + window->GetAlarmText(0x0A1));

    // The window closes itself some five seconds after the connection.
    EXPECT_TRUE(WaitFor([&] { return !window->HasPage(CConnect::kPageId); }, 8000));
}

TEST_F(Connecting, AnotherDriveTypeGetsItsOwnDefinitions) {
    sim::DriveIdentity id;
    id.idText = "QUORVAN_XK3-0750_B2";
    id.driveType = DRIVE_TYPE_XK;
    id.dbExtCode = 2;
    id.inputs = 9;
    id.outputs = 8;
    main.SetIdentity(id);
    CConnect* page = OpenConnectWindow();
    Connect(page);
    EXPECT_EQ(g_DriveType, DRIVE_TYPE_XK);
    EXPECT_EQ(g_ParamTableExtName, "XK");
    EXPECT_EQ(page->m_OnlinePage.GetDlgItemText(1031), "XK3-0750"); // three fields: no variant
    EXPECT_EQ(page->m_OnlinePage.GetDlgItemText(1029), "IN:9,OUT:8");
    ASSERT_TRUE(WaitFor([&] { return window->Tree()->topLevelItem(0)->text(0) == "XK3-0750"; }, 2000));
}

TEST_F(Connecting, FailedConnectsLeaveNothingHalfConnected) {
    CConnect* page = OpenConnectWindow();
    struct Case {
        const char* what;
        std::function<void()> arrange;
        int textId;
    } cases[] = {
        {"silent drive",
         [&] {
             platform::WriteProfileString("ConnectType", "DeviceId", "9", platform::GetSettingsFilePath());
         },
         39116},
        {"no identification",
         [&] {
             platform::WriteProfileString("ConnectType", "DeviceId", "1", platform::GetSettingsFilePath());
             sim::DriveIdentity id;
             id.answersIdText = false;
             main.SetIdentity(id);
         },
         39102},
        {"station out of range",
         [&] {
             platform::WriteProfileString("ConnectType", "DeviceId", "300", platform::GetSettingsFilePath());
         },
         97103},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.arrange();
        window->OnPageClosed(page);
        page = OpenConnectWindow();
        folder.boxes.clear();
        Connect(page);
        ASSERT_FALSE(folder.boxes.empty());
        EXPECT_EQ(folder.boxes.back().text, GetLangText(c.textId));
        EXPECT_EQ(g_MultiConnect.m_pLink->GetConnectStatus(), 0);
        EXPECT_EQ(page->GetDlgItemText(1007), GetLangText(39045));
        QApplication::processEvents();
        EXPECT_FALSE(window->HasTimer(TIMER_STATUS_POLL)); // no WM_DRIVE_CONNECTED
    }
    // A port that cannot be opened says so.
    platform::WriteProfileString("ConnectType", "DeviceId", "1", platform::GetSettingsFilePath());
    window->OnPageClosed(page);
    page = OpenConnectWindow();
    testutil::MapComPort(folder.dir, 9, folder.dir / "nothing-here");
    page->m_OnlinePage.OnRefreshPorts();
    folder.boxes.clear();
    Connect(page, "COM9");
    ASSERT_EQ(folder.boxes.size(), 1u);
    EXPECT_NE(folder.boxes[0].text.find("COM9"), std::string::npos);

    // A connect made while a lost connection is still awaited takes the port over: the reconnect
    // stops, so its timer cannot open and probe the port while a box of the connect is open.
    window->SetTimer(TIMER_RECONNECT, 500);
    folder.boxes.clear();
    Connect(page, "COM9");
    EXPECT_EQ(folder.boxes.size(), 1u);
    EXPECT_FALSE(window->HasTimer(TIMER_RECONNECT));
}

TEST_F(Connecting, PortThatVanishesIsReconnectedWhenItComesBack) {
    CConnect* page = OpenConnectWindow();
    Connect(page);
    ASSERT_TRUE(WaitFor([&] { return window->m_ConnectionItem.text == GetLangText(39500); }, 3000));
    drive.Vanish();
    ASSERT_TRUE(WaitFor([&] { return window->HasTimer(TIMER_RECONNECT); }, 8000));
    EXPECT_EQ(window->m_ConnectionItem.text, GetLangText(39502));
    EXPECT_EQ(g_MultiConnect.m_pLink->GetConnectStatus(), 0);

    ASSERT_TRUE(drive.Start()); // the adapter is back under its path
    ASSERT_TRUE(WaitFor([&] { return window->m_ConnectionItem.text == GetLangText(39500); }, 8000));
    EXPECT_FALSE(window->HasTimer(TIMER_RECONNECT));
    EXPECT_EQ(g_MultiConnect.m_pLink->GetConnectStatus(), 1);
}

// Another drive behind the same adapter after a loss (the first stopped, an XK drive started on
// the same path) is not taken for the first: the connection ends with a box naming both, the pages
// opened for the first drive close with it, nothing is sent to the other drive afterwards, and the
// user connects to it anew with its own tables.
TEST_F(Connecting, AnotherDriveBehindTheAdapterEndsTheConnectionInsteadOfReconnecting) {
    Connect(OpenConnectWindow());
    ASSERT_TRUE(WaitFor([&] { return window->m_ConnectionItem.text == GetLangText(39500); }, 3000));
    for (int pageId : {CLimitSetting::kPageId, CParameterManage::kPageId, CStateMonitor::kPageId}) {
        window->OpenPage(pageId);
        ASSERT_TRUE(window->HasPage(pageId)) << pageId;
    }
    drive.Vanish();
    ASSERT_TRUE(WaitFor([&] { return window->HasTimer(TIMER_RECONNECT); }, 8000));

    sim::DriveSim xk;
    sim::MainDrive xkMain{xk, sim::XkIdentity()};
    xk.SetStablePath(folder.dir / "ttyUSB-sim");
    std::atomic<int> writesSeen{0};
    xk.SetRequestObserver([&](const qvcom::Bytes& request) {
        if (request.size() > 1 && (request[1] == 0x06 || request[1] == 0x10))
            ++writesSeen;
    });
    // Work of the first drive that goes on through the loss (a download, say) writes all along.
    std::atomic<bool> stopWriting{false};
    std::thread work([&] {
        while (!stopWriting)
            g_MultiConnect.WriteAddressValue32Bit(REQUEST_PRIORITY_NORMAL, 0x0003, 77);
    });
    ASSERT_TRUE(xk.Start());
    const bool told = WaitFor([&] { return !folder.boxes.empty(); }, 8000);
    stopWriting = true;
    work.join();
    ASSERT_TRUE(told);
    EXPECT_EQ(writesSeen.load(), 0);
    ASSERT_EQ(folder.boxes.size(), 1u);
    EXPECT_EQ(folder.boxes[0].text, Format(GetLangText(97602), "COM3", "XK3-0750_B2", "PQV2-0400_A1"));
    EXPECT_EQ(folder.boxes[0].caption, GetLangText(39100));
    EXPECT_EQ(g_MultiConnect.m_pLink->GetConnectStatus(), 0);
    EXPECT_FALSE(window->HasTimer(TIMER_RECONNECT));
    EXPECT_FALSE(window->HasTimer(TIMER_STATUS_POLL));
    EXPECT_EQ(window->m_ConnectionItem.text, GetLangText(39501));
    EXPECT_EQ(g_DriveModel, GetLangText(40208));
    EXPECT_EQ(window->Tree()->topLevelItem(0)->text(0).toStdString(), GetLangText(40208));
    ASSERT_TRUE(WaitFor([&] { return window->Pages().empty() && window->ClosedPages().empty(); }, 5000));
    EXPECT_EQ(g_ExclusivePages, 0);
    EXPECT_EQ(folder.boxes.size(), 1u); // the pages end without a word of their own
    const std::size_t asked = xk.RequestCount();
    WaitFor([] { return false; }, 1000); // several poll and reconnect periods
    EXPECT_EQ(xk.RequestCount(), asked);

    folder.boxes.clear();
    Connect(OpenConnectWindow());
    EXPECT_TRUE(folder.boxes.empty());
    EXPECT_EQ(g_DriveType, DRIVE_TYPE_XK);
    EXPECT_EQ(g_ParamTableExtName, "XK");
    ASSERT_TRUE(WaitFor([&] { return window->Tree()->topLevelItem(0)->text(0) == "XK3-0750"; }, 2000));
    ASSERT_TRUE(WaitFor([&] { return window->m_ConnectionItem.text == GetLangText(39500); }, 3000));
}

// A page whose box or dialog is open when the other drive is found closes once it has ended, also
// when what the user chose there starts work that a close from the user would wait for (here the
// download of the parameter manager, asked for by the list of edited values).
TEST_F(Connecting, APageBusyInADialogWhenAnotherDriveIsFoundClosesAfterIt) {
    Connect(OpenConnectWindow());
    ASSERT_TRUE(WaitFor([&] { return window->m_ConnectionItem.text == GetLangText(39500); }, 3000));
    window->OpenPage(CParameterManage::kPageId);
    auto* page = dynamic_cast<CParameterManage*>(window->FindPage(CParameterManage::kPageId));
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(WaitFor([&] { return !page->IsWorking(); }, 5000));
    g_ParameterTable.SetModified(3, 1);
    drive.Vanish();
    ASSERT_TRUE(WaitFor([&] { return window->HasTimer(TIMER_RECONNECT); }, 8000));

    sim::DriveSim xk;
    sim::MainDrive xkMain{xk, sim::XkIdentity()};
    xk.SetStablePath(folder.dir / "ttyUSB-sim");
    bool found = false;
    std::size_t asked = 0;
    testutil::WhenModal([&](QDialog* dialog) {
        // The other drive turns up while the list is open; then the user goes on with the download.
        found = xk.Start() && WaitFor([&] { return page->CloseWaiting(); }, 8000);
        asked = xk.RequestCount();
        dialog->accept();
    });
    page->OnDownload();
    ASSERT_TRUE(found);
    ASSERT_TRUE(WaitFor([&] { return window->Pages().empty() && window->ClosedPages().empty(); }, 5000));
    ASSERT_EQ(folder.boxes.size(), 1u) << folder.boxes.back().text; // no busy box, no transfer report
    EXPECT_EQ(folder.boxes[0].caption, GetLangText(39100));
    EXPECT_EQ(g_ExclusivePages, 0);
    EXPECT_EQ(xk.RequestCount(), asked);
}

// A drive whose identity cannot be read after the probe is neither taken back nor turned away: the
// reconnect goes on trying, without a word, and takes the drive back once it answers whole.
TEST_F(Connecting, ReconnectWaitsForAnIdentityItCanRead) {
    Connect(OpenConnectWindow());
    ASSERT_TRUE(WaitFor([&] { return window->m_ConnectionItem.text == GetLangText(39500); }, 3000));
    drive.Vanish();
    ASSERT_TRUE(WaitFor([&] { return window->HasTimer(TIMER_RECONNECT); }, 8000));

    for (std::uint16_t reg : {REG_ID_TEXT, REG_DRIVE_TYPE}) {
        SCOPED_TRACE(reg);
        main.FailRegister(reg, sim::MainDrive::Access::Read);
        const int refused = main.RefusedRequests();
        ASSERT_TRUE(drive.Start());
        ASSERT_TRUE(WaitFor([&] { return main.RefusedRequests() > refused + 1; }, 8000));
        EXPECT_TRUE(window->HasTimer(TIMER_RECONNECT));
        EXPECT_EQ(window->m_ConnectionItem.text, GetLangText(39502));
        EXPECT_TRUE(folder.boxes.empty());
        drive.Vanish();
        main.MendAllRegisters();
    }
    ASSERT_TRUE(drive.Start());
    ASSERT_TRUE(WaitFor([&] { return window->m_ConnectionItem.text == GetLangText(39500); }, 8000));
    EXPECT_FALSE(window->HasTimer(TIMER_RECONNECT));
    EXPECT_TRUE(folder.boxes.empty());
    EXPECT_EQ(window->Tree()->topLevelItem(0)->text(0).toStdString(), "PQV2-0400");
}

// The window keeps running its events while the drive restarts; the status poll does not take the
// closed port for a lost connection, and resumes on the reopened port.
TEST_F(Connecting, SoftwareResetWaitsWithoutBlockingTheWindow) {
    platform::WriteProfileString("ConnectType", "ResetReconnectionTimeout", "1500",
                                 platform::GetSettingsFilePath());
    CConnect* page = OpenConnectWindow();
    Connect(page);
    ASSERT_TRUE(WaitFor([&] { return window->m_ConnectionItem.text == GetLangText(39500); }, 3000));
    folder.answer = IDNO;
    window->OnSoftwareReset();
    EXPECT_EQ(main.Resets(), 0);
    EXPECT_EQ(g_MultiConnect.m_pLink->GetConnectStatus(), 1);

    folder.answer = IDYES;
    folder.boxes.clear();
    QElapsedTimer took;
    took.start();
    window->OnSoftwareReset();
    EXPECT_LT(took.elapsed(), 700);
    EXPECT_EQ(main.Resets(), 1);
    EXPECT_EQ(g_MultiConnect.m_pLink->GetConnectStatus(), 0);
    window->OnSoftwareReset(); // a second request while the first waits asks nothing
    EXPECT_EQ(folder.boxes.size(), 1u);

    bool lostShown = false;
    ASSERT_TRUE(WaitFor(
        [&] {
            lostShown |= window->m_ConnectionItem.text == GetLangText(39502);
            return g_MultiConnect.m_pLink->GetConnectStatus() == 1;
        },
        4000));
    EXPECT_GE(took.elapsed(), 1400);
    EXPECT_FALSE(lostShown);
    EXPECT_EQ(main.Resets(), 1);
    const std::size_t before = drive.RequestCount();
    ASSERT_TRUE(WaitFor([&] { return drive.RequestCount() > before + 2; }, 3000)); // polled again
    EXPECT_EQ(window->m_ConnectionItem.text, GetLangText(39500));
}

// A reset opens only the port it closed; a window closed during the reset's wait leaves it closed.
TEST_F(Connecting, ResetReopensOnlyThePortItClosed) {
    platform::WriteProfileString("ConnectType", "ResetReconnectionTimeout", "300",
                                 platform::GetSettingsFilePath());
    folder.answer = IDYES;
    CConnect* page = OpenConnectWindow();
    window->OnSoftwareReset(); // not connected: nothing to reopen
    ASSERT_TRUE(WaitFor([&] { return !window->HasTimer(TIMER_RESET_REOPEN); }, 5000));
    EXPECT_EQ(g_MultiConnect.m_pLink->GetConnectStatus(), 0);
    EXPECT_EQ(drive.RequestCount(), 0u);

    Connect(page);
    ASSERT_EQ(g_MultiConnect.m_pLink->GetConnectStatus(), 1);
    window->OnSoftwareReset();
    window.reset();
    WaitFor([] { return false; }, 600);
    EXPECT_EQ(g_MultiConnect.m_pLink->GetConnectStatus(), 0);
}

// A user's Disconnect goes back to the state before any connection; it is no lost connection.
TEST_F(Connecting, DisconnectShowsNoDriveAndNoLoss) {
    CConnect* page = OpenConnectWindow();
    Connect(page);
    ASSERT_TRUE(WaitFor([&] { return window->m_ConnectionItem.text == GetLangText(39500); }, 3000));
    ASSERT_EQ(window->Tree()->topLevelItem(0)->text(0).toStdString(), "PQV2-0400");

    page->OnConnect(); // Disconnect
    EXPECT_EQ(g_MultiConnect.m_pLink->GetConnectStatus(), 0);
    EXPECT_EQ(page->GetDlgItemText(1007), GetLangText(39045));
    for (int id : {1030, 1031, 1032, 1029, 1033})
        EXPECT_EQ(page->m_OnlinePage.GetDlgItemText(id), "") << id;
    WaitFor([] { return false; }, 600); // several poll periods
    EXPECT_EQ(window->m_ConnectionItem.text, GetLangText(39501));
    EXPECT_EQ(window->m_ConnectionItem.state, 1);
    EXPECT_EQ(window->m_ServoItem.text, GetLangText(39511));
    EXPECT_EQ(window->m_AlarmItem.text, GetLangText(39604));
    EXPECT_EQ(window->m_AlarmItem.state, 0);
    EXPECT_FALSE(window->HasTimer(TIMER_STATUS_POLL));
    EXPECT_EQ(g_DriveModel, GetLangText(40208));
    EXPECT_EQ(window->Tree()->topLevelItem(0)->text(0).toStdString(), GetLangText(40208));

    // Opened again, the window shows no drive either, and connects as before.
    window->OnPageClosed(page);
    page = OpenConnectWindow();
    EXPECT_EQ(page->m_OnlinePage.GetDlgItemText(1031), "");
    Connect(page);
    ASSERT_TRUE(WaitFor([&] { return window->m_ConnectionItem.text == GetLangText(39500); }, 3000));
    EXPECT_EQ(window->Tree()->topLevelItem(0)->text(0).toStdString(), "PQV2-0400");
}

// Opened again while connected, the window shows the connection as it was made and changes none
// of it: a station and port stored in the settings file meanwhile do not redirect the link, and
// what the drive answers now (here a drive type that cannot be read) is shown without replacing
// the identity the connection was made with.
TEST_F(Connecting, ReopenedWhileConnectedLeavesTheStationAndTheLinkAsTheyWere) {
    CConnect* page = OpenConnectWindow();
    Connect(page);
    ASSERT_TRUE(WaitFor([&] { return window->m_ConnectionItem.text == GetLangText(39500); }, 3000));
    window->OnPageClosed(page);
    const DriveIdentityKey identity = g_ConnectedDrive;
    const std::int16_t driveType = g_DriveType;
    platform::WriteProfileString("ConnectType", "DeviceId", "9", platform::GetSettingsFilePath());
    testutil::MapComPort(folder.dir, 9, folder.dir / "nothing-here");
    platform::WriteProfileString("COM", "Port", "COM9", platform::GetSettingsFilePath());
    main.FailRegister(REG_DRIVE_TYPE, sim::MainDrive::Access::Read);

    page = OpenConnectWindow();
    EXPECT_EQ(g_StationAddress, 1);
    EXPECT_EQ(page->GetDlgItemText(1007), GetLangText(39046));
    auto* ports = page->m_OnlinePage.Item<QComboBox>(1010);
    EXPECT_EQ(ports->currentText().toStdString(), "COM3");
    EXPECT_EQ(page->m_OnlinePage.GetDlgItemText(1163), "1");
    for (int id : {1010, 1011, 1163})
        EXPECT_FALSE(page->m_OnlinePage.GetDlgItem(id)->isEnabled()) << id;
    EXPECT_EQ(page->m_OnlinePage.GetDlgItemText(1031), "PQV2-0400_A1"); // read afresh
    EXPECT_EQ(page->m_OnlinePage.GetDlgItemText(1030), "");             // the type that failed
    EXPECT_EQ(g_DriveType, driveType);
    EXPECT_TRUE(g_ConnectedDrive == identity);
    page->m_OnlinePage.OnRefreshPorts();
    EXPECT_EQ(ports->currentText().toStdString(), "COM3");

    // The link goes on with its drive.
    main.MendAllRegisters();
    const std::size_t before = drive.RequestCount();
    WaitFor([] { return false; }, 1000); // several poll periods
    EXPECT_GT(drive.RequestCount(), before + 3);
    EXPECT_EQ(window->PollFailures(), 0u);
    EXPECT_EQ(window->m_ConnectionItem.text, GetLangText(39500));
    EXPECT_EQ(g_MultiConnect.m_pLink->GetPortName(), "COM3");
    EXPECT_EQ(g_MultiConnect.m_pLink->GetConnectStatus(), 1);
}

// Disconnect ends the connection whatever the window's fields hold, also while a software reset
// has closed the port and when the port of the connection was lost and is still awaited: no box,
// the link closed for good, the status poll and the reconnect stopped.
TEST_F(Connecting, DisconnectClosesTheLinkWhateverTheFieldsHold) {
    platform::WriteProfileString("ConnectType", "ResetReconnectionTimeout", "300",
                                 platform::GetSettingsFilePath());
    struct Case {
        const char* what;
        std::function<void(CConnect&)> arrange;
    } cases[] = {
        {"station out of range", [](CConnect& p) { p.m_OnlinePage.SetDlgItemText(1163, "300"); }},
        {"no port listed", [](CConnect& p) { p.m_OnlinePage.Item<QComboBox>(1010)->clear(); }},
        {"software reset under way",
         [&](CConnect&) {
             folder.answer = IDYES;
             window->OnSoftwareReset();
             ASSERT_EQ(g_MultiConnect.m_pLink->GetConnectStatus(), 0);
         }},
        {"port lost", // the last: the drive stays away
         [&](CConnect&) {
             drive.Vanish();
             ASSERT_TRUE(WaitFor([&] { return window->HasTimer(TIMER_RECONNECT); }, 8000));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CConnect* page = OpenConnectWindow();
        Connect(page);
        ASSERT_TRUE(WaitFor([&] { return window->m_ConnectionItem.text == GetLangText(39500); }, 3000));
        c.arrange(*page);
        folder.boxes.clear();
        page->OnConnect(); // Disconnect
        EXPECT_TRUE(folder.boxes.empty()) << folder.boxes[0].text;
        EXPECT_EQ(g_MultiConnect.m_pLink->GetConnectStatus(), 0);
        EXPECT_EQ(page->GetDlgItemText(1007), GetLangText(39045));
        Pump();
        EXPECT_FALSE(window->HasTimer(TIMER_STATUS_POLL));
        EXPECT_FALSE(window->HasTimer(TIMER_RECONNECT));
        EXPECT_EQ(window->m_ConnectionItem.text, GetLangText(39501));
        WaitFor([] { return false; }, 500); // nothing opens the port again
        EXPECT_EQ(g_MultiConnect.m_pLink->GetConnectStatus(), 0);
        // The fields are the user's again for the next connect.
        EXPECT_TRUE(page->m_OnlinePage.GetDlgItem(1163)->isEnabled());
        window->OnPageClosed(page);
    }
    // The lost drive that comes back is not taken back.
    const std::size_t asked = drive.RequestCount();
    ASSERT_TRUE(drive.Start());
    WaitFor([] { return false; }, 1000);
    EXPECT_EQ(drive.RequestCount(), asked);
    EXPECT_EQ(g_MultiConnect.m_pLink->GetConnectStatus(), 0);
}

// A drive that stops answering: the servo and alarm fields show nothing rather than the failure
// value as an alarm, and the port, still there and held, is not closed. Once the loss is shown, the
// poll rests at the page kit's slower pace, so that the window is not held by its time-outs.
TEST_F(Connecting, FailedReadsShowNoValue) {
    main.SetAlarmCode(0x10A1);
    CConnect* page = OpenConnectWindow();
    Connect(page);
    ASSERT_TRUE(WaitFor([&] { return window->m_AlarmItem.state == 1; }, 3000));

    drive.InjectFault(sim::Fault::NoAnswer, 1000);
    ASSERT_TRUE(WaitFor([&] { return window->m_ConnectionItem.text == GetLangText(39502); }, 8000));
    EXPECT_EQ(window->m_ServoItem.text, "");
    EXPECT_EQ(window->m_AlarmItem.text, "");
    EXPECT_EQ(window->m_AlarmItem.state, 0);
    EXPECT_EQ(g_AlarmCode, -1);
    EXPECT_EQ(g_StatusWord, 0xFFFF);
    EXPECT_TRUE(window->HasTimer(TIMER_STATUS_POLL));
    EXPECT_FALSE(window->HasTimer(TIMER_RECONNECT));
    testutil::HoldMeter meter;
    WaitFor([] { return false; }, 12000);
    std::cout << "[ figures ] status poll: held by reads " << static_cast<int>(meter.HeldPerSecond())
              << " ms per second (longest hold " << meter.LongestMs() << " ms)" << std::endl;
    EXPECT_LT(meter.HeldPerSecond(), 200);

    // Answering again, the drive is seen once the poll that met the silence has rested ten times as
    // long as it took.
    drive.ClearFaults();
    ASSERT_TRUE(WaitFor([&] { return window->m_ConnectionItem.text == GetLangText(39500); }, 30000));
    EXPECT_EQ(window->m_AlarmItem.text, GetLangText(40105) + ":" + window->GetAlarmText(0x0A1));
    EXPECT_EQ(window->m_AlarmItem.state, 1);
}

// Adapters in a made-up /dev: the drive's adapter is unplugged, a stranger's takes its device node,
// and the drive's comes back behind it. Only the drive's adapter is tried, under its own number.
TEST_F(Connecting, ReconnectFindsTheDrivesAdapterByItsIdentity) {
    const std::string dev = folder.dir / "dev", byId = dev + "/serial/by-id";
    std::filesystem::create_directories(byId);
    platform::detail::SetSerialScanRoots(dev, folder.dir / "sys");
    auto plug = [&](sim::DriveSim& sim, const std::string& adapter, const std::string& node) {
        sim.SetStablePath(dev + "/" + node);
        ASSERT_TRUE(sim.Start());
        std::filesystem::create_symlink("../../" + node, byId + "/usb-" + adapter);
    };
    sim::DriveSim other, ours, stranger;
    sim::MainDrive oursMain{ours};
    plug(other, "Other", "ttyUSB0");
    plug(ours, "Ours", "ttyUSB1");

    CConnect* page = OpenConnectWindow();
    Connect(page, "COM2"); // COM1 the other adapter, COM3 the settings file's
    ASSERT_TRUE(WaitFor([&] { return window->m_ConnectionItem.text == GetLangText(39500); }, 3000));

    ours.Vanish();
    std::filesystem::remove(byId + "/usb-Ours");
    ASSERT_TRUE(WaitFor([&] { return window->HasTimer(TIMER_RECONNECT); }, 8000));
    plug(stranger, "Stranger", "ttyUSB1");
    WaitFor([] { return false; }, 1500);
    EXPECT_TRUE(window->HasTimer(TIMER_RECONNECT));
    EXPECT_EQ(stranger.RequestCount(), 0u);
    EXPECT_EQ(other.RequestCount(), 0u);

    const std::size_t before = ours.RequestCount();
    plug(ours, "Ours", "ttyUSB2");
    ASSERT_TRUE(WaitFor([&] { return window->m_ConnectionItem.text == GetLangText(39500); }, 8000));
    EXPECT_FALSE(window->HasTimer(TIMER_RECONNECT));
    EXPECT_EQ(g_MultiConnect.m_pLink->GetPortName(), "COM2");
    EXPECT_GT(ours.RequestCount(), before);
    EXPECT_EQ(stranger.RequestCount() + other.RequestCount(), 0u);
}

// The adapter's device node outlives the silence for a while (as it does while the system removes
// it): the loss is told with the adapter still there, and the poll goes on at its slower pace until
// the adapter is gone. Once the drive is back, the poll that the reconnection starts reads at once.
TEST_F(Connecting, AReconnectionPollsAtOnceWhateverTheSilenceBeforeIt) {
    const std::string dev = folder.dir / "dev", byId = dev + "/serial/by-id";
    std::filesystem::create_directories(byId);
    platform::detail::SetSerialScanRoots(dev, folder.dir / "sys");
    auto plug = [&](sim::DriveSim& sim, const std::string& node) {
        sim.SetStablePath(dev + "/" + node);
        ASSERT_TRUE(sim.Start());
        std::filesystem::create_symlink("../../" + node, byId + "/usb-Ours");
    };
    sim::DriveSim ours;
    sim::MainDrive oursMain{ours};
    plug(ours, "ttyUSB0");
    CConnect* page = OpenConnectWindow();
    Connect(page, "COM1");
    ASSERT_TRUE(WaitFor([&] { return window->m_ConnectionItem.text == GetLangText(39500); }, 3000));

    ours.InjectFault(sim::Fault::NoAnswer, 1000000);
    ASSERT_TRUE(WaitFor([&] { return window->m_ConnectionItem.text == GetLangText(39502); }, 8000));
    // A poll after the loss was told meets the silence too: the poll rests.
    const std::size_t told = ours.RequestCount();
    ASSERT_TRUE(WaitFor([&] { return ours.RequestCount() > told; }, 8000));
    EXPECT_FALSE(window->HasTimer(TIMER_RECONNECT));

    ours.Vanish();
    std::filesystem::remove(byId + "/usb-Ours");
    ASSERT_TRUE(WaitFor([&] { return window->HasTimer(TIMER_RECONNECT); }, 40000));
    sim::DriveSim back;
    sim::MainDrive backMain{back};
    plug(back, "ttyUSB1");
    ASSERT_TRUE(WaitFor([&] { return !window->HasTimer(TIMER_RECONNECT); }, 8000));
    // The reconnection's probe was answered: the status bar follows within a few polls.
    EXPECT_TRUE(WaitFor([&] { return window->m_ConnectionItem.text == GetLangText(39500); }, 3000));
}

} // namespace
