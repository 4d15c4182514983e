#pragma once
// A brellix main dialog connected to a simulated ZEL drive over a pseudo-terminal (COM3, 38400
// baud, station 1, answers without pacing), with the requests the drive took recorded.
#include "BrellixFolder.h"
#include "common/EventLoop.h"
#include "link/LinkFixture.h"
#include "sim/DriveSim.h"
#include "sim/ZelDrive.h"

#include <QComboBox>

#include <mutex>

namespace testutil {

// A request as the drive took it: function, first register, and the value written (0x06) or the
// count read (0x03).
struct ZelRequest {
    int function;
    std::uint16_t reg;
    std::uint16_t word;
    bool operator==(const ZelRequest&) const = default;
};

class ZelPageTest : public testing::Test {
protected:
    void Start(int language = LANGUAGE_ENGLISH) {
        folder = std::make_unique<BrellixFolder>(language);
        drive = std::make_unique<sim::DriveSim>(sim::LineFormat{38400}, std::uint8_t{1});
        zel = std::make_unique<sim::ZelDrive>(*drive);
        drive->SetPacing(false);
        drive->SetRequestObserver([this](const std::vector<std::uint8_t>& r) {
            if (r.size() < 6)
                return;
            std::lock_guard<std::mutex> lock(m_lock);
            m_requests.push_back({r[1], static_cast<std::uint16_t>(r[2] << 8 | r[3]),
                                  static_cast<std::uint16_t>(r[4] << 8 | r[5])});
        });
        ASSERT_TRUE(drive->Start());
        MapComPort(folder->dir, 3, drive->PortPath());
        dlg = folder->ShowMainDialog();
        auto choose = [this](int combo, const char* text) {
            auto* box = dlg->m_Connect.Item<QComboBox>(combo);
            box->setCurrentIndex(box->findText(text));
        };
        choose(1006, "COM3");
        choose(1007, "38400");
        choose(1008, "1");
        dlg->m_Connect.OnConnect();
        Pump();
        ASSERT_EQ(brellix::g_Link.GetConnectStatus(), 1);
        ASSERT_TRUE(folder->boxes.empty());
        // The link watchdog's reads would mix with the page's.
        dlg->KillTimer(brellix::TIMER_LINK_WATCHDOG);
        // So would the hidden test page's live positions: its timer reads once more, then ends.
        for (brellix::CModePage* page : {static_cast<brellix::CModePage*>(&dlg->m_RunTest.m_TWaveMode),
                                         static_cast<brellix::CModePage*>(&dlg->m_RunTest.m_ScopeMode)})
            ASSERT_TRUE(WaitFor([&] { return !page->HasTimer(brellix::TIMER_LIVE_POSITION); }, 2000));
        Requests(); // the connection's own
    }
    void TearDown() override {
        dlg.reset();
        brellix::g_Link.CloseCom();
        zel.reset();
        drive.reset();
        folder.reset();
    }

    // The requests taken since the last call.
    std::vector<ZelRequest> Requests() {
        std::lock_guard<std::mutex> lock(m_lock);
        return std::exchange(m_requests, {});
    }
    std::vector<BrellixBox>& Boxes() { return folder->boxes; }

    std::unique_ptr<BrellixFolder> folder;
    std::unique_ptr<sim::DriveSim> drive;
    std::unique_ptr<sim::ZelDrive> zel;
    std::unique_ptr<brellix::CMainDlg> dlg;

private:
    std::mutex m_lock;
    std::vector<ZelRequest> m_requests;
};

constexpr int kRead = 0x03, kWrite = 0x06;

} // namespace testutil
