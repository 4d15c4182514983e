// The two waits on the drive, through the program's arbiter, against a simulated drive.
#include "core/DriveWaits.h"
#include "ArbiterFixture.h"
#include "core/AppMessages.h"
#include "core/DriveRegisters.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

HWND Page() {
    return reinterpret_cast<HWND>(0x9A6E);
}

// Progress messages posted to the page.
class ProgressCatcher {
public:
    ProgressCatcher() {
        platform::SetMessageSink([this](platform::Delivery, HWND wnd, UINT msg, WPARAM w, LPARAM l) {
            if (wnd == Page() && msg == WM_PROGRESS) {
                std::lock_guard<std::mutex> lock(m_lock);
                m_seen.emplace_back(w, l);
            }
            return LRESULT{0};
        });
    }
    ~ProgressCatcher() { platform::SetMessageSink(nullptr); }
    std::vector<std::pair<WPARAM, LPARAM>> Seen() {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_seen;
    }

private:
    std::mutex m_lock;
    std::vector<std::pair<WPARAM, LPARAM>> m_seen;
};

class DriveWaitsIntegration : public testing::Test {
protected:
    void SetUp() override { testutil::OpenArbiter(g_MultiConnect, dir, drive); }
    void TearDown() override {
        platform::SetWindowQueries({});
        testutil::CloseArbiter(g_MultiConnect);
    }

    testutil::TempDir dir;
    sim::DriveSim drive;
    sim::MainDrive main{drive};
    ProgressCatcher progress;
};

TEST_F(DriveWaitsIntegration, ReadyDriveEndsTheWaitWithFullProgress) {
    std::thread later([&] {
        std::this_thread::sleep_for(450ms);
        main.SetStatusWord(STATUS_SERVO_ENABLED | STATUS_ACTION_COMPLETE);
    });
    EXPECT_EQ(WaitDriveReady(Page(), 5000, nullptr, 0), 1);
    later.join();
    auto seen = progress.Seen();
    ASSERT_GE(seen.size(), 3u);
    EXPECT_EQ(seen.back(), (std::pair<WPARAM, LPARAM>{5000, 5000}));
    for (std::size_t i = 0; i + 1 < seen.size(); ++i) {
        EXPECT_LT(seen[i].first, 5000u);
        EXPECT_EQ(seen[i].second, 5000);
    }
}

TEST_F(DriveWaitsIntegration, DriveThatNeverGetsReadyTimesOut) {
    auto start = Clock::now();
    EXPECT_EQ(WaitDriveReady(Page(), 1000, nullptr, 0), 0);
    EXPECT_GE(Clock::now() - start, 999ms); // whole milliseconds of the tick count
    auto seen = progress.Seen();
    // One a poll, and a poll every 200 ms at the most: a busy machine makes them fewer, never
    // more frequent. The position is the time waited so far, of the whole wait.
    EXPECT_GE(seen.size(), 2u);
    EXPECT_LE(seen.size(), 6u);
    for (std::size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].second, 1000);
        if (i > 0) {
            EXPECT_GE(seen[i].first - seen[i - 1].first, 195u) << i;
        }
    }

    // Without progress messages when the mode is below 0.
    EXPECT_EQ(WaitDriveReady(Page(), 400, nullptr, -1), 0);
    EXPECT_EQ(progress.Seen().size(), seen.size());
}

TEST_F(DriveWaitsIntegration, UnreachableDriveIsNeverReady) {
    // A failed read answers 0xFFFF, whose bit 0 is set: it must not count as ready.
    drive.Registers().Set(REG_STATUS_WORD, 0xFFFF);
    EXPECT_EQ(WaitDriveReady(Page(), 600, nullptr, -1), 0);
    drive.Registers().Set(REG_STATUS_WORD, 0);
    g_MultiConnect.m_ConnectType = CONNECT_USB;
    EXPECT_EQ(WaitDriveReady(Page(), 600, nullptr, -1), 0);
    g_MultiConnect.m_ConnectType = CONNECT_RS232;
    g_MultiConnect.m_pLink->CloseCom();
    EXPECT_EQ(WaitDriveReady(Page(), 600, nullptr, -1), 0);
}

TEST_F(DriveWaitsIntegration, UnboundedWaitEndsByCancelOrHiddenWindow) {
    std::atomic<int> cancel{0};
    std::thread stopper([&] {
        std::this_thread::sleep_for(300ms);
        cancel = 1;
    });
    EXPECT_EQ(WaitDriveReady(Page(), 100, &cancel, 1), 0);
    stopper.join();
    EXPECT_TRUE(progress.Seen().empty());

    std::atomic<bool> shown{true};
    platform::SetWindowQueries({[&](HWND) { return shown.load(); }, nullptr});
    std::thread hider([&] {
        std::this_thread::sleep_for(300ms);
        shown = false;
    });
    EXPECT_EQ(WaitDriveReady(Page(), 100, nullptr, 1), 0);
    hider.join();
}

// A wait run on a page's worker whose reading waits for a turn that is far off (behind a request
// that holds the link, or one the reconnect's reset of the queue left to wait its ten seconds)
// ends as soon as the worker is told to stop: the page's close that joins the worker is not held.
TEST_F(DriveWaitsIntegration, AStopEndsAWaitWhoseReadingWaitsForATurn) {
    platform::SetWindowQueries({[](HWND) { return true; }, nullptr});
    const std::vector<std::pair<const char*, std::function<int(const std::atomic<bool>&)>>> waits = {
        {"drive ready",
         [](const std::atomic<bool>& stop) { return WaitDriveReady(Page(), 100, nullptr, 1, &stop); }},
        {"command done", [](const std::atomic<bool>& stop) { return WaitCommandDone(stop); }},
    };
    for (const auto& [name, wait] : waits)
        for (bool reset : {false, true}) {
            SCOPED_TRACE(std::string(name) + (reset ? ", after a reset" : ", behind a held turn"));
            const int held = g_MultiConnect.EnqueueRequest(REQUEST_PRIORITY_POLL);
            ASSERT_EQ(g_MultiConnect.WaitRequestTurn(held), 1);
            std::atomic<bool> stop{false};
            std::atomic<int> result{-1};
            std::thread worker([&, wait = wait] { result = wait(stop); });
            for (int i = 0; i < 300 && g_MultiConnect.QueuedRequests() < 2; ++i)
                std::this_thread::sleep_for(10ms);
            ASSERT_EQ(g_MultiConnect.QueuedRequests(), 2);
            if (reset)
                g_MultiConnect.ResetQueue();
            const auto start = Clock::now();
            stop = true;
            g_MultiConnect.CancelWaits();
            worker.join();
            EXPECT_LT(Clock::now() - start, 2s);
            EXPECT_EQ(result.load(), 0);
            g_MultiConnect.DequeueRequest(held);
            g_MultiConnect.ResetQueue();
        }
}

TEST_F(DriveWaitsIntegration, CommandDoneAtHundredPercent) {
    main.SetCommandDuration(500ms);
    g_MultiConnect.WriteAddressValue(REG_COMMAND, CMD_SAVE_ALL_PARAMETERS);
    auto start = Clock::now();
    EXPECT_EQ(WaitCommandDone(), 1);
    EXPECT_GE(Clock::now() - start, 300ms);
    EXPECT_LT(Clock::now() - start, 2s);
}

// Slow by nature: a command that never finishes is given up after 10 s.
TEST_F(DriveWaitsIntegration, CommandThatNeverFinishesTimesOut) {
    main.SetCommandsNeverFinish(true);
    g_MultiConnect.WriteAddressValue(REG_COMMAND, CMD_RESTORE_PARAMETERS);
    auto start = Clock::now();
    EXPECT_EQ(WaitCommandDone(), 0);
    // The wait counts whole milliseconds of the tick count: 10000 of them may be a little less.
    EXPECT_GE(Clock::now() - start, 10s - 1ms);
}

// A page worker asked to end (its page closing, the program exiting) is not kept for the 10 s.
TEST_F(DriveWaitsIntegration, CommandWaitEndsWhenAskedToStop) {
    main.SetCommandsNeverFinish(true);
    g_MultiConnect.WriteAddressValue(REG_COMMAND, CMD_SAVE_ALL_PARAMETERS);
    std::atomic<bool> stop{false};
    std::thread stopper([&] {
        std::this_thread::sleep_for(300ms);
        stop = true;
    });
    const auto start = Clock::now();
    EXPECT_EQ(WaitCommandDone(stop), 0);
    EXPECT_LT(Clock::now() - start, 1s);
    stopper.join();
}

} // namespace
