// End to end on the simulated ZEL drive over a pseudo-terminal: connecting from the connection page,
// what the identity registers give, the ways a connect fails, the offline mode, and the watchdog
// with a silent drive and with a port that vanishes and comes back.
#include "ZelSimPort.h"
#include "brellix/ZelRegisters.h"
#include "core/TextFormat.h"
#include "link/LinkFixture.h"
#include "link/SerialPort.h"
#include "platform/Messages.h"
#include "sim/DriveSim.h"
#include "sim/ZelDrive.h"

#include <QCheckBox>
#include <QComboBox>
#include <QTimer>
#include <QTimerEvent>

#include <atomic>

#include <fcntl.h>
#include <unistd.h>

namespace {

using namespace brellix;
using testutil::Pump;
using testutil::WaitFor;

// The rate the terminal is set to, read through a second descriptor of it.
int LineRate(const std::string& path) {
    const int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    const int rate = qvcom::ReadBaudRate(fd);
    close(fd);
    return rate;
}

class BrellixLinkIntegration : public testing::Test {
protected:
    void StartDrive(int baud, std::uint8_t station) {
        drive = std::make_unique<sim::DriveSim>(sim::LineFormat{baud}, station);
        zel = std::make_unique<sim::ZelDrive>(*drive);
        drive->SetPacing(false);
        drive->SetStablePath(folder.dir / "ttyUSB-zel");
        ASSERT_TRUE(drive->Start());
        testutil::MapComPort(folder.dir, 3, drive->PortPath());
        SetIdentity(0x101, 300, 7, 250);
        dlg = folder.ShowMainDialog();
    }
    void SetIdentity(int code, int protocol, int features, int firmware) {
        zel->SetIdentity({static_cast<std::int16_t>(code), static_cast<std::int16_t>(protocol),
                          static_cast<std::uint16_t>(features), static_cast<std::int16_t>(firmware)});
    }
    // The drive stops answering the reads of a connect and of the watchdog (or answers again).
    void Silence(bool silent) {
        for (std::uint16_t reg : {ZEL_REG_DRIVER_CODE, ZEL_REG_FEATURE_MASK, ZEL_REG_PROTOCOL_VERSION})
            if (silent)
                zel->FailRegister(reg);
            else
                zel->MendRegister(reg);
    }
    CConnect& Page() { return dlg->m_Connect; }
    void Choose(int combo, const char* text) {
        auto* box = Page().Item<QComboBox>(combo);
        box->setCurrentIndex(box->findText(text));
    }
    void Connect(const char* port = "COM3", const char* baud = "38400", const char* device = "1") {
        testutil::ConnectOnPage(*dlg, port, baud, device);
    }

    testutil::BrellixFolder folder{LANGUAGE_ENGLISH};
    std::unique_ptr<sim::DriveSim> drive;
    std::unique_ptr<sim::ZelDrive> zel;
    std::unique_ptr<CMainDlg> dlg;
};

TEST_F(BrellixLinkIntegration, ConnectsAsStation17At115200AndIdentifiesTheDrive) {
    StartDrive(115200, 17);
    int ready = 0;
    platform::MessageSink previous = platform::SetMessageSink(nullptr);
    platform::SetMessageSink([&](platform::Delivery how, HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
        if (msg == WM_LINK_READY && wParam == kLinkReadyTag)
            ++ready;
        return previous(how, wnd, msg, wParam, lParam);
    });
    Connect("COM3", "115200", "17");
    platform::SetMessageSink(previous);

    EXPECT_TRUE(folder.boxes.empty());
    EXPECT_EQ(ready, 1);
    EXPECT_EQ(g_StationAddress, 17);
    EXPECT_EQ(g_Link.GetConnectStatus(), 1);
    EXPECT_EQ(g_Link.GetReceiveTimeOut(), 500);
    EXPECT_EQ(LineRate(drive->PortPath()), 115200);
    EXPECT_EQ(g_ZelDriverCode, 0x101);
    EXPECT_EQ(g_FeatureMask, 7);
    EXPECT_EQ(g_ProtocolVersion, 300);
    EXPECT_EQ(Page().GetDlgItemText(1000), GetLangText(39046));
    EXPECT_EQ(dlg->ShownPage(), MAIN_PAGE_INFO);
    EXPECT_EQ(dlg->m_PlatformInfo.GetDlgItemText(1031), "ZEL3-0101");
    EXPECT_EQ(dlg->m_PlatformInfo.GetDlgItemText(1036), "Ver 2.50");
    EXPECT_EQ(g_ParaTableName, "ParameterTable101_EN");
    EXPECT_TRUE(dlg->HasTimer(TIMER_LINK_WATCHDOG));

    // Connect again: the port closes, the drive state stays.
    Connect("COM3", "115200", "17");
    EXPECT_EQ(g_Link.GetConnectStatus(), 0);
    EXPECT_EQ(Page().GetDlgItemText(1000), GetLangText(39045));
    EXPECT_EQ(g_ZelDriverCode, 0x101);
    EXPECT_EQ(g_FeatureMask, 7);
    EXPECT_TRUE(WaitFor([&] { return !dlg->HasTimer(TIMER_LINK_WATCHDOG); }, kWatchdogMs + 1500));
}

TEST_F(BrellixLinkIntegration, IdentityRegistersAndTheirReplacements) {
    StartDrive(38400, 1);
    struct Case {
        const char* what;
        int code, protocol, features, firmware, unanswered;
        bool connects;
        std::int32_t mask;
        std::int16_t version;
        const char* firmwareText;
    } cases[] = {
        {"feature register unanswered", 0x101, 300, 7, 250, ZEL_REG_FEATURE_MASK, true, 0, 300, "Ver 2.50"},
        {"protocol 250", 0x102, 250, 3, 99, -1, true, 3, 200, "Ver 1.00"},
        {"protocol unanswered", 0x100, 300, 1, 100, ZEL_REG_PROTOCOL_VERSION, true, 1, 200, "Ver 1.00"},
        {"drive code 0", 0, 300, 7, 250, -1, false, 7, 300, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetIdentity(c.code, c.protocol, c.features, c.firmware);
        zel->MendAllRegisters();
        if (c.unanswered >= 0)
            zel->FailRegister(static_cast<std::uint16_t>(c.unanswered), sim::ZelDrive::Access::Read);
        folder.boxes.clear();
        Connect();
        EXPECT_EQ(g_Link.GetConnectStatus(), c.connects ? 1 : 0);
        EXPECT_EQ(g_FeatureMask, c.mask);
        EXPECT_EQ(g_ProtocolVersion, c.version);
        if (!c.connects) {
            ASSERT_EQ(folder.boxes.size(), 1u);
            EXPECT_EQ(folder.boxes[0].text, GetLangText(40206));
            EXPECT_EQ(folder.boxes[0].caption, GetLangText(40207));
            EXPECT_EQ(Page().GetDlgItemText(1000), GetLangText(39045));
            continue;
        }
        EXPECT_TRUE(folder.boxes.empty());
        EXPECT_EQ(dlg->m_PlatformInfo.GetDlgItemText(1036), c.firmwareText);
        Connect(); // disconnect
        ASSERT_EQ(g_Link.GetConnectStatus(), 0);
    }
}

TEST_F(BrellixLinkIntegration, SilentOrGarbledDriveLeavesNoOpenPort) {
    StartDrive(38400, 1);
    for (bool silent : {true, false}) {
        Silence(silent);
        if (!silent)
            drive->InjectFault(sim::Fault::BadCrc, 1000);
        folder.boxes.clear();
        Connect();
        EXPECT_EQ(g_Link.GetConnectStatus(), 0) << silent;
        ASSERT_EQ(folder.boxes.size(), 1u) << silent;
        EXPECT_EQ(folder.boxes[0].text, GetLangText(40206));
        EXPECT_EQ(dlg->ShownPage(), MAIN_PAGE_CONNECT);
        EXPECT_FALSE(dlg->HasTimer(TIMER_LINK_WATCHDOG));
    }
}

TEST_F(BrellixLinkIntegration, EveryPortNumberListAndAPortThatCannotOpen) {
    StartDrive(38400, 1);
    auto* ports = Page().Item<QComboBox>(1006);
    EXPECT_GE(ports->findText("COM3"), 0);
    Page().Item<QCheckBox>(1066)->click();
    ASSERT_EQ(ports->count(), 19);
    EXPECT_EQ(ports->itemText(0), "COM1");
    EXPECT_EQ(ports->itemText(18), "COM19");
    folder.boxes.clear();
    Connect("COM19");
    EXPECT_EQ(g_Link.GetConnectStatus(), 0);
    EXPECT_EQ(Page().GetDlgItemText(1000), GetLangText(39045));
    EXPECT_TRUE(folder.boxes.empty());
    Page().Item<QCheckBox>(1066)->click();
    EXPECT_NE(ports->count(), 19);
    EXPECT_GE(ports->findText("COM3"), 0);

    // A typed text that is none of the items: nothing is tried, and the page names the field.
    ports->setEditText("COM77");
    Page().OnConnect();
    ASSERT_EQ(folder.boxes.size(), 1u);
    EXPECT_EQ(folder.boxes[0].text, "Port: choose one of the entries of its list. Nothing was connected.");
    EXPECT_EQ(drive->RequestCount(), 0u);
    ports->setCurrentIndex(ports->findText("COM3"));
    Page().Item<QComboBox>(1008)->setEditText("12ab");
    folder.boxes.clear();
    Page().OnConnect();
    ASSERT_EQ(folder.boxes.size(), 1u);
    EXPECT_EQ(folder.boxes[0].text,
              "Device ID: choose one of the entries of its list. Nothing was connected.");
    EXPECT_EQ(drive->RequestCount(), 0u);
}

TEST_F(BrellixLinkIntegration, OfflineWhileConnectedKeepsThePortOpen) {
    StartDrive(38400, 1);
    Connect();
    ASSERT_EQ(g_Link.GetConnectStatus(), 1);
    Page().OnOffline();
    testutil::Pump();
    EXPECT_EQ(g_Link.GetConnectStatus(), 1);
    EXPECT_EQ(g_Link.GetCurrentUseMode(), USE_MODE_OFFLINE);
    EXPECT_EQ(g_ZelDriverCode, 0);
    EXPECT_EQ(dlg->m_PlatformInfo.GetDlgItemText(1036), "Ver 1.00");
    EXPECT_EQ(dlg->m_PlatformInfo.GetDlgItemText(1031), GetLangText(40506));
}

// While the link is lost to a silent drive, each watchdog tick asks it once, without the link's
// retries, so that the window does not wait them out every tick; the drive's answer ends the loss.
TEST_F(BrellixLinkIntegration, AWatchdogTickAsksALostDriveOnce) {
    StartDrive(115200, 5);
    Connect("COM3", "115200", "5");
    ASSERT_EQ(g_Link.GetConnectStatus(), 1);
    QTimer* watchdog = nullptr;
    for (QTimer* t : dlg->findChildren<QTimer*>(Qt::FindDirectChildrenOnly))
        if (t->isActive() && t->interval() == kWatchdogMs)
            watchdog = t;
    ASSERT_NE(watchdog, nullptr);
    auto tick = [&] {
        QTimerEvent e(watchdog->timerId());
        QCoreApplication::sendEvent(watchdog, &e);
    };
    std::atomic<int> codeReads{0};
    drive->SetRequestObserver([&](const qvcom::Bytes& r) {
        if (r[1] == 0x03 && ((r[2] << 8) | r[3]) == ZEL_REG_DRIVER_CODE)
            ++codeReads;
    });
    drive->InjectFault(sim::Fault::NoAnswer, 1000000);
    tick();
    ASSERT_TRUE(dlg->LinkLost());
    for (int n = 0; n < 3; ++n) {
        const int before = codeReads;
        tick();
        EXPECT_EQ(codeReads - before, 1);
        EXPECT_TRUE(dlg->LinkLost());
    }
    drive->ClearFaults();
    EXPECT_TRUE(WaitFor([&] { return !dlg->LinkLost(); }, kWatchdogMs * 5));
    drive->SetRequestObserver(nullptr);
}

// The title bar shows the link lost while the drive is silent or its adapter is gone; the lost drive
// is taken back at the rate of the connection, and the title bar is as before.
TEST_F(BrellixLinkIntegration, WatchdogShowsTheLinkLostAndReconnectsAVanishedPortAtItsRate) {
    StartDrive(115200, 5);
    Connect("COM3", "115200", "5");
    ASSERT_EQ(g_Link.GetConnectStatus(), 1);
    const std::string title = dlg->Title();
    const std::string lost = Format(GetLangText(40610), title);
    EXPECT_FALSE(dlg->LinkLost());
    EXPECT_EQ(dlg->ShownTitle(), title);

    // The drive falls silent while its adapter stays: the link is left alone, and shown lost.
    Silence(true);
    ASSERT_TRUE(WaitFor([&] { return dlg->LinkLost(); }, kWatchdogMs * 3));
    EXPECT_EQ(dlg->ShownTitle(), lost);
    EXPECT_EQ(g_Link.GetConnectStatus(), 1);
    EXPECT_TRUE(dlg->HasTimer(TIMER_LINK_WATCHDOG));
    EXPECT_FALSE(dlg->HasTimer(TIMER_LINK_RECONNECT));
    // It answers again.
    Silence(false);
    ASSERT_TRUE(WaitFor([&] { return !dlg->LinkLost(); }, kWatchdogMs * 3));
    EXPECT_EQ(dlg->ShownTitle(), title);

    // A drive that refuses the watchdog's read is there: the link is not lost.
    {
        std::atomic<int> codeReads{0};
        struct Unobserve {
            sim::DriveSim& drive;
            ~Unobserve() { drive.SetRequestObserver(nullptr); }
        } unobserve{*drive};
        drive->SetRequestObserver([&](const qvcom::Bytes& r) {
            if (r[1] == 0x03 && ((r[2] << 8) | r[3]) == ZEL_REG_DRIVER_CODE)
                ++codeReads;
        });
        zel->FailRegister(ZEL_REG_DRIVER_CODE, sim::ZelDrive::Access::Read,
                          sim::RegisterHooks::Refusal::Exception);
        // The link asks three times a tick: six requests are two ticks, the first of them done.
        const int from = codeReads;
        ASSERT_TRUE(WaitFor([&] { return codeReads >= from + 6; }, kWatchdogMs * 5));
        EXPECT_FALSE(dlg->LinkLost());
        EXPECT_EQ(dlg->ShownTitle(), title);
        zel->MendRegister(ZEL_REG_DRIVER_CODE);
    }

    // The adapter is unplugged: the port closes, the reconnection waits for it, the link shows lost.
    drive->Vanish();
    ASSERT_TRUE(WaitFor([&] { return dlg->HasTimer(TIMER_LINK_RECONNECT); }, kWatchdogMs * 3));
    EXPECT_EQ(g_Link.GetConnectStatus(), 0);
    EXPECT_FALSE(dlg->HasTimer(TIMER_LINK_WATCHDOG));
    EXPECT_TRUE(dlg->LinkLost());
    Pump();
    EXPECT_EQ(Page().GetDlgItemText(1000), GetLangText(39045));
    testutil::WaitFor([] { return false; }, 1200); // reconnection ticks without the adapter
    EXPECT_TRUE(dlg->LinkLost());

    // The lost drive back: the link is made again at the rate of the connection, and watched.
    ASSERT_TRUE(drive->Start());
    ASSERT_TRUE(WaitFor([&] { return dlg->HasTimer(TIMER_LINK_WATCHDOG); }, 4000));
    EXPECT_FALSE(dlg->HasTimer(TIMER_LINK_RECONNECT));
    EXPECT_EQ(g_Link.GetConnectStatus(), 1);
    EXPECT_EQ(LineRate(drive->PortPath()), 115200);
    EXPECT_EQ(g_Link.GetPortName(), "COM3");
    EXPECT_FALSE(dlg->LinkLost());
    EXPECT_EQ(dlg->ShownTitle(), title);
    EXPECT_EQ(Page().GetDlgItemText(1000), GetLangText(39046));
    EXPECT_TRUE(folder.boxes.empty());
}

// Another drive behind the adapter of a lost link (another drive code) is not taken for the lost
// one: the link ends, and the user is told which drive answers in place of which.
TEST_F(BrellixLinkIntegration, AnotherDriveBehindTheAdapterEndsTheLinkAndIsNamed) {
    StartDrive(38400, 1);
    Connect();
    ASSERT_EQ(g_Link.GetConnectStatus(), 1);
    drive->Vanish();
    ASSERT_TRUE(WaitFor([&] { return dlg->HasTimer(TIMER_LINK_RECONNECT); }, kWatchdogMs * 3));
    ASSERT_TRUE(dlg->LinkLost());

    SetIdentity(0x102, 300, 7, 250);
    ASSERT_TRUE(drive->Start());
    ASSERT_TRUE(WaitFor([&] { return !folder.boxes.empty(); }, 4000));
    ASSERT_EQ(folder.boxes.size(), 1u);
    EXPECT_EQ(folder.boxes[0].text,
              Format(GetLangText(40611), "COM3", "ZEL3-0102 (0x102)", "ZEL3-0101 (0x101)"));
    EXPECT_EQ(folder.boxes[0].caption, GetLangText(40612));
    EXPECT_EQ(g_Link.GetConnectStatus(), 0);
    EXPECT_FALSE(dlg->HasTimer(TIMER_LINK_RECONNECT));
    EXPECT_FALSE(dlg->HasTimer(TIMER_LINK_WATCHDOG));
    EXPECT_FALSE(dlg->LinkLost());
    EXPECT_EQ(Page().GetDlgItemText(1000), GetLangText(39045));
    // The first drive's state stays until the user connects again.
    EXPECT_EQ(g_ZelDriverCode, 0x101);

    // Connected by hand, the new drive is identified as usual.
    Connect();
    EXPECT_EQ(g_ZelDriverCode, 0x102);
    EXPECT_EQ(g_Link.GetConnectStatus(), 1);
    EXPECT_EQ(folder.boxes.size(), 1u);
}

TEST_F(BrellixLinkIntegration, ALinkMadeByHandWhileTheLostOneIsAwaitedStaysAsMade) {
    StartDrive(38400, 1);
    Connect();
    ASSERT_EQ(g_Link.GetConnectStatus(), 1);
    drive->Vanish();
    ASSERT_TRUE(WaitFor([&] { return dlg->HasTimer(TIMER_LINK_RECONNECT); }, kWatchdogMs * 3));

    // Another drive on COM4 is connected by hand, and the lost adapter comes back before the
    // main dialog has heard of the new link: a reconnection tick meanwhile leaves it alone.
    sim::DriveSim other(sim::LineFormat{38400}, 1);
    sim::ZelDrive otherZel(other);
    other.SetPacing(false);
    ASSERT_TRUE(other.Start());
    testutil::MapComPort(folder.dir, 4, other.PortPath());
    ASSERT_TRUE(drive->Start());
    Page().CheckDlgButton(1066, platform::gui::BST_CHECKED);
    Page().OnEnumerateAll();
    Choose(1006, "COM4");
    Page().OnConnect();
    ASSERT_EQ(g_Link.GetConnectStatus(), 1);
    dlg->ReconnectLink();
    EXPECT_EQ(g_Link.GetPortName(), "COM4");
    EXPECT_FALSE(dlg->HasTimer(TIMER_LINK_RECONNECT));

    testutil::Pump();
    EXPECT_TRUE(dlg->HasTimer(TIMER_LINK_WATCHDOG));
    EXPECT_EQ(g_Link.GetPortName(), "COM4");
    EXPECT_EQ(g_Link.ReadAddressValue(1, ZEL_REG_DRIVER_CODE), 0x101);
    EXPECT_TRUE(folder.boxes.empty());
}

} // namespace
