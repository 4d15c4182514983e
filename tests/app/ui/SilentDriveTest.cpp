// A silent drive does not freeze the window: each page that reads the drive on a timer is opened on
// a drive that answers, then the drive falls silent (every request unanswered, as when the drive is
// unplugged behind its adapter; or only the monitor block). A probe timer on the window's thread
// measures how long the thread is held: after the page has met the silence once, it is held no more
// than about a tenth of the time, and once the drive answers again the page reads again.
//
// A read that goes unanswered holds the thread for at least its three attempts of 100 ms, so holds
// of 200 ms or more are the page's; shorter gaps are counted apart, as what a loaded machine adds.
// The figures (held milliseconds per second, the longest hold) are printed for each page.
#include "app/DrivePoll.h"
#include "common/EventLoop.h"
#include "core/ArbiterFixture.h"
#include "core/DriveRegisters.h"
#include "core/MultiConnect.h"
#include "monitor/Alarm.h"
#include "monitor/StateMonitor.h"
#include "objdict/ObjDicRegisterTool.h"
#include "objdict/ObjDicTool.h"
#include "objdict/ObjectDictionary.h"
#include "params/ui/DrivePageFixture.h"
#include "testrun/InertiaTest.h"
#include "testrun/RunTest.h"

#include <QElapsedTimer>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <iostream>
#include <thread>

namespace {

using namespace std::chrono_literals;
using testutil::WaitFor;

// Holds of the window's thread, seen by a timer that should fire every kProbeMs.
class HoldMeter {
public:
    static constexpr int kProbeMs = 5;
    static constexpr int kGapMs = 30;   // a longer gap between two probes is a hold
    static constexpr int kReadMs = 200; // a hold at least this long is a read's

    HoldMeter() {
        m_probe.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_probe, &QTimer::timeout, [this] {
            const qint64 now = m_clock.elapsed();
            const qint64 gap = now - m_last;
            m_last = now;
            if (gap >= kReadMs)
                m_heldMs += gap - kProbeMs;
            else if (gap > kGapMs)
                m_otherMs += gap - kProbeMs;
            m_longestMs = std::max(m_longestMs, gap);
        });
        m_clock.start();
        m_probe.start(kProbeMs);
    }
    void Reset() {
        m_heldMs = 0;
        m_otherMs = 0;
        m_longestMs = 0;
        m_last = m_clock.elapsed();
        m_start = m_last;
    }
    qint64 LongestMs() const { return m_longestMs; }
    // Milliseconds per second held by reads, and by shorter gaps.
    double HeldPerSecond() const { return PerSecond(m_heldMs); }
    double OtherPerSecond() const { return PerSecond(m_otherMs); }

private:
    double PerSecond(qint64 ms) const {
        const qint64 span = m_clock.elapsed() - m_start;
        return span > 0 ? 1000.0 * static_cast<double>(ms) / static_cast<double>(span) : 0;
    }

    QTimer m_probe;
    QElapsedTimer m_clock;
    qint64 m_last = 0, m_start = 0;
    qint64 m_heldMs = 0, m_otherMs = 0, m_longestMs = 0;
};

struct PollingPage {
    const char* name;
    int pageId;
    bool onlyMonitorBlock = false; // the drive answers all but the monitor block
    // What the user does to make the page read on its timer, and to have it read again (the tools
    // read again when asked to; the other pages by themselves).
    std::function<void(CMyDialogEx&)> start = nullptr;
    std::function<void(CMyDialogEx&)> restart = nullptr;
};

void PrintTo(const PollingPage& p, std::ostream* os) {
    *os << p.name;
}

void Press(CMyDialogEx& page, int id) {
    testutil::DrivePage::Click(page, id);
}

const PollingPage kPages[] = {
    {"status monitor", CStateMonitor::kPageId},
    {"status monitor, monitor block only", CStateMonitor::kPageId, true},
    {"test run", CRunTest::kPageId},
    {"inertia identification", CInertiaTest::kPageId},
    {"alarm window", CAlarm::kPageId},
    {"object dictionary editor", CObjectDictionary::kPageId},
    {"object tool", CObjDicTool::kPageId, false,
     [](CMyDialogEx& page) {
         Press(page, IDC_ODT_READ1_CONTINUOUS);
         Press(page, IDC_ODT_READ2_CONTINUOUS);
     },
     [](CMyDialogEx& page) {
         Press(page, IDC_ODT_READ1);
         Press(page, IDC_ODT_READ2);
     }},
    {"register tool", CObjDicRegisterTool::kPageId, false,
     [](CMyDialogEx& page) { Press(page, IDC_REGT_CONTINUOUS); },
     [](CMyDialogEx& page) { Press(page, IDC_REGT_READ); }},
};

class SilentDrive : public testing::TestWithParam<PollingPage> {
protected:
    void TearDown() override {
        env.drive.SetRequestObserver(nullptr);
        env.Close();
        g_ExclusivePages = 0;
    }

    testutil::DrivePage env;
};

TEST_P(SilentDrive, HoldsTheWindowNoMoreThanATenthOfTheTime) {
    const PollingPage& p = GetParam();
    sim::DriveIdentity identity;
    if (p.pageId == CObjectDictionary::kPageId) {
        identity.odPresent = 1;
        identity.featureFlags = 0x0005;
    }
    auto* page = env.Open<CMyDialogEx>(p.pageId, identity);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(WaitFor([&] { return !page->IsWorking(); }, 30000));
    if (p.start)
        p.start(*page);
    std::atomic<int> requests{0};
    env.drive.SetRequestObserver([&](const sim::Bytes&) { ++requests; });
    // The page reads on its timer while the drive answers.
    ASSERT_TRUE(WaitFor([&] { return requests > 0; }, 5000));

    if (p.onlyMonitorBlock) {
        for (unsigned short part : {0x7100, 0x7164, 0x71C8})
            env.main->FailRegister(part, sim::MainDrive::Access::Read);
    } else {
        env.drive.InjectFault(sim::Fault::NoAnswer, 1000000);
    }
    HoldMeter meter;
    // The first ticks meet the silence in full.
    ASSERT_TRUE(WaitFor([&] { return meter.LongestMs() >= HoldMeter::kReadMs; }, 10000))
        << "the page made no read";
    meter.Reset();
    WaitFor([] { return false; }, 15000);
    const double perSecond = meter.HeldPerSecond();
    std::cout << "[ figures ] " << p.name << ": held by reads " << static_cast<int>(perSecond)
              << " ms per second (longest hold " << meter.LongestMs() << " ms); shorter gaps "
              << static_cast<int>(meter.OtherPerSecond()) << " ms per second" << std::endl;
    RecordProperty("held_ms_per_second", static_cast<int>(perSecond));
    RecordProperty("longest_hold_ms", static_cast<int>(meter.LongestMs()));
    // About 100 ms: a tenth, with room for a loaded machine.
    EXPECT_LT(perSecond, 200);

    // Answered again, the page reads again, at its own pace.
    env.drive.ClearFaults();
    env.main->MendAllRegisters();
    if (p.restart)
        p.restart(*page);
    requests = 0;
    ASSERT_TRUE(WaitFor([&] { return requests > 0; }, 30000));
    requests = 0;
    WaitFor([] { return false; }, 4000);
    EXPECT_GE(requests, 3);
}

INSTANTIATE_TEST_SUITE_P(Pages, SilentDrive, testing::ValuesIn(kPages));

TEST(DrivePoll, ReadsRestAfterAnUnansweredTickAndComeBackWithAnAnsweredOne) {
    testutil::TempDir dir;
    sim::DriveSim drive;
    sim::MainDrive main{drive};
    testutil::OpenArbiter(g_MultiConnect, dir, drive);
    CDrivePoll poll;
    int reads = 0;
    const auto read = [&] {
        ++reads;
        g_MultiConnect.ReadAddressValue(REQUEST_PRIORITY_NORMAL, REG_STATUS_WORD);
    };
    EXPECT_TRUE(poll.Poll(read));
    EXPECT_TRUE(poll.Poll(read));
    EXPECT_FALSE(poll.IsBackingOff());

    // The three attempts of one read go unanswered (at least 3 x 100 ms): the reads rest ten times
    // as long.
    drive.InjectFault(sim::Fault::NoAnswer, 3);
    EXPECT_TRUE(poll.Poll(read));
    EXPECT_TRUE(poll.IsBackingOff());
    EXPECT_GE(poll.ResumesAt() - CDrivePoll::Clock::now(), 2500ms);
    EXPECT_FALSE(poll.Poll(read));
    EXPECT_EQ(reads, 3);
    // Then they are tried again; answered, they keep the timer's pace.
    std::this_thread::sleep_until(poll.ResumesAt());
    EXPECT_TRUE(poll.Poll(read));
    EXPECT_FALSE(poll.IsBackingOff());
    EXPECT_TRUE(poll.Poll(read));

    // The user's asking reads at once, whatever the last tick met.
    drive.InjectFault(sim::Fault::NoAnswer, 3);
    EXPECT_TRUE(poll.Poll(read));
    poll.Resume();
    EXPECT_TRUE(poll.Poll(read));
    EXPECT_EQ(reads, 7);
    testutil::CloseArbiter(g_MultiConnect);
}

} // namespace
