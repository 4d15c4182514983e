// A silent drive does not freeze the window: each page that reads the drive on a timer is opened on
// a drive that answers, then the drive falls silent (every request unanswered, as when the drive is
// unplugged behind its adapter; or only the monitor block). A probe timer on the window's thread
// measures how long the thread is held: after the page has met the silence once, it is held no more
// than about a tenth of the time, and once the drive answers again the page reads again.
// The figures (held milliseconds per second, the longest hold) are printed for each page.
#include "app/DrivePoll.h"
#include "common/EventLoop.h"
#include "common/HoldMeter.h"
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
    // The object tool's drive has the objects it keys, so that only the silence fails its reads.
    auto* page = env.Open<CMyDialogEx>(p.pageId, identity, [&] {
        if (p.pageId == CObjDicTool::kPageId)
            env.main->EnableOdTools();
    });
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
    testutil::HoldMeter meter;
    // The first ticks meet the silence in full.
    ASSERT_TRUE(WaitFor([&] { return meter.LongestMs() >= testutil::HoldMeter::kReadMs; }, 10000))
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

    // Answered again, the page reads again, once the pause that its last silent tick earned is over.
    env.drive.ClearFaults();
    env.main->MendAllRegisters();
    if (p.restart)
        p.restart(*page);
    requests = 0;
    EXPECT_TRUE(WaitFor([&] { return requests >= 3; }, 30000));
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
