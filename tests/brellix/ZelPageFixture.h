#pragma once
// A brellix main dialog connected to a simulated ZEL drive over a pseudo-terminal (COM3, 38400
// baud, station 1, answers without pacing), with the requests the drive took recorded.
#include "ZelSimPort.h"
#include "common/EventLoop.h"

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
        StartZelDrive(folder->dir, 38400, drive, zel, {}, [this](const qvcom::Bytes& r) {
            if (r.size() < 6)
                return;
            std::lock_guard<std::mutex> lock(m_lock);
            m_requests.push_back({r[1], static_cast<std::uint16_t>(r[2] << 8 | r[3]),
                                  static_cast<std::uint16_t>(r[4] << 8 | r[5])});
        });
        if (HasFatalFailure())
            return;
        dlg = folder->ShowMainDialog();
        ConnectOnPage(*dlg);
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
