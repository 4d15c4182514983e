// Drives that answer later than the receive window, one request after another, so that late
// answers queue up behind each other: every read returns its own register's value or fails, never
// another's; once the link has learnt the lateness, the work gets done; once the answers come in
// time again, each request goes out once; and a drive that says nothing costs no more than its
// windows. Against the simulated drive and against libmodbus as an independent slave.
#include "LibmodbusSlave.h"
#include "LinkFixture.h"

#include <chrono>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

using sim::Fault;
using testutil::LibmodbusSlave;
using testutil::SimLinkTest;

namespace {

constexpr unsigned short kWindowMs = 50;

// A value that differs from register to register in both bytes and never reads as -1.
std::uint16_t Value(int reg) {
    return static_cast<std::uint16_t>(((reg * 0x0107 + 0x2301) & 0x7FFF) | 0x0100);
}

// One step of a mix of transactions, each of another register than the step before.
struct Step {
    enum Kind { Read16, Read32, Block, Write16 } kind;
    unsigned short reg;
};
constexpr unsigned short kBlockCount = 8;
constexpr unsigned short kWriteRegister = 500;
// Reads of the same kind follow each other at other registers: a late answer of one would pass
// every check of the next one's but its value.
const std::vector<Step> kMix = {
    {Step::Read16, 100}, {Step::Read16, 101}, {Step::Block, 300},  {Step::Read32, 201},
    {Step::Block, 340},  {Step::Read16, 102}, {Step::Read32, 211}, {Step::Write16, kWriteRegister},
    {Step::Read16, 103}, {Step::Block, 380},  {Step::Read16, 100}, {Step::Read32, 201},
};

// What a run of the mix gave.
struct Tally {
    int ok = 0;
    int failed = 0;
    int failedLater = 0; // of the steps after the first few, while the link learns the lateness
    std::vector<std::string> wrong;
};

std::string Lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += "\n  " + line;
    return text;
}

// Runs `count` steps of the mix (without the 32-bit reads unless `wideRegisters`), each checked against its
// own register: the value it holds, or a failure with an error code.
Tally RunMix(CQVCOM& link, unsigned char station, int count, bool wideRegisters, int warmUp = 4) {
    Tally t;
    int n = 0;
    for (int i = 0; n < count; ++i) {
        const Step step = kMix[static_cast<std::size_t>(i) % kMix.size()];
        if (step.kind == Step::Read32 && !wideRegisters)
            continue;
        bool ok = false, failed = false;
        std::ostringstream got;
        switch (step.kind) {
        case Step::Read16: {
            const short v = link.ReadAddressValue(station, step.reg);
            ok = v == static_cast<short>(Value(step.reg)) && link.GetLastErrors() == 0;
            failed = v == -1 && link.GetLastErrors() != 0;
            got << "16-bit read of " << step.reg << ": " << v;
            break;
        }
        case Step::Read32: {
            const int v = link.ReadAddressValue32Bit(station, step.reg);
            const int expected =
                static_cast<int>((std::uint32_t{Value(step.reg - 1)} << 16) | Value(step.reg));
            ok = v == expected && link.GetLastErrors() == 0;
            failed = v == -1 && link.GetLastErrors() != 0;
            got << "32-bit read of " << step.reg << ": " << std::hex << v;
            break;
        }
        case Step::Block: {
            unsigned char out[2 * kBlockCount] = {};
            const short r = link.ReadBigData(station, step.reg, kBlockCount, out);
            if (r == 2 * kBlockCount) {
                ok = true;
                for (int k = 0; k < kBlockCount; ++k)
                    ok = ok && ((out[2 * k] << 8) | out[2 * k + 1]) == Value(step.reg + k);
            }
            failed = r == -1 && link.GetLastErrors() != 0;
            got << "block read at " << step.reg << ": " << r << " bytes, first " << ((out[0] << 8) | out[1]);
            break;
        }
        case Step::Write16: {
            const short value = static_cast<short>(0x0100 + n);
            const short r = link.WriteAddressValue(station, step.reg, value);
            ok = r == value;
            failed = r == -1 && link.GetLastErrors() != 0;
            got << "write of " << value << " to " << step.reg << ": " << r;
            break;
        }
        }
        if (ok)
            ++t.ok;
        else if (failed)
            ++t.failed;
        else
            t.wrong.push_back(got.str());
        if (failed && n >= warmUp)
            ++t.failedLater;
        ++n;
    }
    return t;
}

class QVCOMLateAnswerIntegration : public SimLinkTest {
protected:
    void SetUp() override {
        SimLinkTest::SetUp();
        link.SetReceiveTimeOut(kWindowMs);
        for (int reg = 100; reg < 420; ++reg)
            drive.Registers().Set(static_cast<std::uint16_t>(reg), Value(reg));
        drive.Registers().DefineWide(201, 200);
        drive.Registers().DefineWide(211, 210);
    }
};

// A drive late by 2, 3 or 5 windows with every answer, or with only some: the late answers queue up
// behind each other, and the retries' answers behind them.
TEST_F(QVCOMLateAnswerIntegration, ADriveLateByAnyMultipleOfTheWindowNeverGivesAnotherRegistersValue) {
    struct Case {
        int windows; // lateness in receive windows
        int every;   // 1: every answer late; n: the first of every n
        int steps;
    } cases[] = {{2, 1, 14}, {3, 1, 14}, {5, 1, 12}, {3, 3, 18}, {5, 2, 14}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.windows << " windows late, every " << c.every << " answer");
        drive.InjectFault(Fault::SlowAnswer, 100000, c.windows * kWindowMs, c.every);
        const Tally t = RunMix(link, kStation, c.steps, true);
        EXPECT_TRUE(t.wrong.empty()) << Lines(t.wrong);
        // Once learnt, the lateness is waited for: the work gets done.
        EXPECT_LE(t.failedLater, 2) << t.ok << " answered, " << t.failed << " failed";

        // The drive answers in time again: the backlog drains, then every transaction goes out once.
        drive.ClearFaults();
        EXPECT_TRUE(RunMix(link, kStation, 1, true, 1).wrong.empty());
        reports.Take();
        const std::size_t before = drive.RequestCount();
        const Tally prompt = RunMix(link, kStation, 10, true, 0);
        EXPECT_EQ(prompt.ok, 10) << Lines(prompt.wrong);
        EXPECT_EQ(drive.RequestCount() - before, 10u);
        EXPECT_TRUE(reports.Take().empty());
    }
}

// A drive late by more than the cover of its unanswered requests (six windows and a little): once
// by 14 windows, its answers then coming in a burst, or with every answer by 8 windows, the gaps
// between its answers as long as that cover. Its answers are placed with the requests that went
// unanswered long before, not taken for those of later requests. One late by 25 windows with every
// second answer has a backlog of many seconds by the time its first answer comes: once that is
// worked off, the link waits as long as the drive takes, and the work gets done.
TEST_F(QVCOMLateAnswerIntegration, AnswersLaterThanTheCoverAreNeverTakenForLaterRequests) {
    struct Case {
        int windows;
        int times; // answers late
        int every;
        int steps;
        int warmUp; // steps that may fail while the backlog is worked off
    } cases[] = {{14, 1, 1, 12, 4}, {20, 1, 1, 12, 4}, {8, 100000, 1, 16, 4}, {25, 100000, 2, 16, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.windows << " windows late, " << c.times << " answers, every " << c.every);
        drive.InjectFault(Fault::SlowAnswer, c.times, c.windows * kWindowMs, c.every);
        const Tally t = RunMix(link, kStation, c.steps, true, c.warmUp);
        EXPECT_TRUE(t.wrong.empty()) << Lines(t.wrong);
        EXPECT_LE(t.failedLater, 2) << t.ok << " answered, " << t.failed << " failed";
        // Then the drive answers in time, once the last late answer is out.
        drive.ClearFaults();
        std::this_thread::sleep_for(std::chrono::milliseconds(2 * c.windows * kWindowMs));
        const Tally prompt = RunMix(link, kStation, 4, true, 1);
        EXPECT_TRUE(prompt.wrong.empty()) << Lines(prompt.wrong);
    }
}

// A drive that says nothing costs its windows and nothing more: the next transaction's request goes
// out right after the last attempt's pause, without waiting for the answers that never come.
TEST_F(QVCOMLateAnswerIntegration, ASilentDriveCostsNoMoreThanItsWindows) {
    constexpr int kSilentWindowMs = 200;
    link.SetReceiveTimeOut(kSilentWindowMs);
    std::mutex lock;
    std::vector<std::chrono::steady_clock::time_point> arrived;
    drive.SetRequestObserver([&](const qvcom::Bytes&) {
        std::lock_guard<std::mutex> guard(lock);
        arrived.push_back(std::chrono::steady_clock::now());
    });
    drive.InjectFault(Fault::NoAnswer, 9);
    for (unsigned short reg : {100, 101, 102})
        EXPECT_EQ(link.ReadAddressValue(kStation, reg), -1);
    drive.SetRequestObserver(nullptr);
    ASSERT_EQ(arrived.size(), 9u);
    for (std::size_t i = 1; i < arrived.size(); ++i)
        EXPECT_LT(arrived[i] - arrived[i - 1], std::chrono::milliseconds(2 * kSilentWindowMs)) << i;
    // The drive answers again: the link reads its registers.
    EXPECT_EQ(link.ReadAddressValue(kStation, 103), static_cast<short>(Value(103)));
    EXPECT_EQ(link.ReadAddressValue(kStation, 100), static_cast<short>(Value(100)));
}

// libmodbus answering late, one request after another: reads of 16 bits and blocks, and writes.
TEST(LibmodbusLateAnswerIntegration, ALateSlaveNeverGivesAnotherRegistersValue) {
    constexpr unsigned char kSlave = 5;
    testutil::TempDir dir;
    LibmodbusSlave slave(kSlave);
    ASSERT_TRUE(slave.Start());
    for (int reg = 100; reg < 420; ++reg)
        slave.Set(reg, Value(reg));
    testutil::MapComPort(dir, 7, slave.Path());
    CQVCOM link;
    link.ConfigCom(7, static_cast<short>(38400));
    link.SetReceiveTimeOut(kWindowMs);
    ASSERT_EQ(link.OpenCom(), 1);
    struct Case {
        int windows;
        int every;
        int steps;
    } cases[] = {{2, 1, 12}, {3, 1, 12}, {5, 1, 10}, {3, 3, 15}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.windows << " windows late, every " << c.every << " answer");
        slave.SetLateAnswers(c.windows * kWindowMs, c.every);
        const Tally t = RunMix(link, kSlave, c.steps, false);
        EXPECT_TRUE(t.wrong.empty()) << Lines(t.wrong);
        EXPECT_LE(t.failedLater, 2) << t.ok << " answered, " << t.failed << " failed";

        slave.SetLateAnswers(0, 1);
        EXPECT_TRUE(RunMix(link, kSlave, 1, false, 1).wrong.empty());
        const std::size_t before = slave.Requests();
        const Tally prompt = RunMix(link, kSlave, 10, false, 0);
        EXPECT_EQ(prompt.ok, 10) << Lines(prompt.wrong);
        EXPECT_EQ(slave.Requests() - before, 10u);
    }
    link.CloseCom();
    platform::OverrideExeDir("");
}

} // namespace
