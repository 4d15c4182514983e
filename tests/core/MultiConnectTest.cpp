// The drive-link arbiter: first in, first out under contention, the queue's limits, connection
// types without transport, and the six accesses against a simulated drive.
#include "ArbiterFixture.h"
#include "core/DriveRegisters.h"
#include "core/ParameterTable.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

// Waits until the arbiter holds `n` tickets.
void AwaitQueued(CMultiConnect& arbiter, int n) {
    for (int i = 0; i < 2000 && arbiter.QueuedRequests() != n; ++i)
        std::this_thread::sleep_for(1ms);
    ASSERT_EQ(arbiter.QueuedRequests(), n);
}

TEST(MultiConnect, TurnsComeStrictlyInArrivalOrderWhateverThePriority) {
    CMultiConnect arbiter;
    arbiter.m_ConnectType = CONNECT_RS232;
    const int head = arbiter.EnqueueRequest(REQUEST_PRIORITY_NORMAL);
    ASSERT_EQ(arbiter.WaitRequestTurn(head), 1);

    // Eight requests queue up behind the head, one after another; the fourth at poll priority.
    std::mutex lock;
    std::vector<int> served;
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i) {
        unsigned char priority = i == 3 ? REQUEST_PRIORITY_POLL : REQUEST_PRIORITY_NORMAL;
        threads.emplace_back([&, i, priority] {
            int ticket = arbiter.EnqueueRequest(priority);
            EXPECT_EQ(ticket >> 24, priority);
            ASSERT_EQ(arbiter.WaitRequestTurn(ticket), 1);
            {
                std::lock_guard<std::mutex> g(lock);
                served.push_back(i);
            }
            std::this_thread::sleep_for(2ms); // hold the turn a little, as a transaction does
            arbiter.DequeueRequest(ticket);
        });
        AwaitQueued(arbiter, i + 2);
    }
    arbiter.DequeueRequest(head);
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(served, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(arbiter.QueuedRequests(), 0);
}

TEST(MultiConnect, TicketsCarryTheRequestNumberAndPriority) {
    CMultiConnect arbiter;
    for (int n = 1; n <= 4097; ++n) {
        int ticket = arbiter.EnqueueRequest(static_cast<unsigned char>(n % 2 ? 10 : 100));
        ASSERT_EQ(ticket & 0xFFF, n & 0xFFF);
        ASSERT_EQ(ticket & 0x00FFF000, 0);
        ASSERT_EQ(ticket >> 24, n % 2 ? 10 : 100);
        arbiter.DequeueRequest(ticket);
    }
}

TEST(MultiConnect, AFullQueueRefusesMoreTicketsAndKeepsItsHead) {
    CMultiConnect arbiter;
    arbiter.m_ConnectType = CONNECT_RS232;
    std::vector<int> tickets;
    for (int i = 0; i < CMultiConnect::kQueueSize; ++i)
        tickets.push_back(arbiter.EnqueueRequest(REQUEST_PRIORITY_NORMAL));
    EXPECT_EQ(arbiter.EnqueueRequest(REQUEST_PRIORITY_NORMAL), INVALID_REQUEST_TICKET);

    // A wrapper whose ticket is refused fails at once with its failure value, without traffic.
    auto start = Clock::now();
    unsigned char buf[4];
    EXPECT_EQ(arbiter.ReadAddressValue32Bit(REQUEST_PRIORITY_NORMAL, 1), -1);
    EXPECT_EQ(arbiter.ReadBigData(0, 2, buf), 0);
    EXPECT_LT(Clock::now() - start, 1s);

    EXPECT_EQ(arbiter.WaitRequestTurn(tickets[0]), 1); // the head is still the first ticket
    EXPECT_EQ(arbiter.QueuedRequests(), CMultiConnect::kQueueSize);
    arbiter.DequeueRequest(tickets[0]);
    EXPECT_EQ(arbiter.WaitRequestTurn(tickets[1]), 1);
}

// Slow by nature: the turn is given up only after 10 s.
TEST(MultiConnect, WaitersBehindAStuckRequestOrAResetFailAfterTenSeconds) {
    CMultiConnect arbiter;
    arbiter.m_ConnectType = CONNECT_USB; // no traffic either way
    const int stuck = arbiter.EnqueueRequest(REQUEST_PRIORITY_NORMAL);

    std::atomic<int> behind{0};
    std::thread waiter([&] { behind = arbiter.ReadAddressValue(REQUEST_PRIORITY_NORMAL, 0); });
    AwaitQueued(arbiter, 2);
    int beforeReset = arbiter.EnqueueRequest(REQUEST_PRIORITY_NORMAL);
    std::atomic<int> lostTurn{-2};
    auto start = Clock::now();
    std::thread lost([&] { lostTurn = arbiter.WaitRequestTurn(beforeReset); });

    // After a reset a new request is served at once; the earlier ones never get their turn.
    std::this_thread::sleep_for(50ms);
    arbiter.ResetQueue();
    int fresh = arbiter.EnqueueRequest(REQUEST_PRIORITY_NORMAL);
    EXPECT_EQ(arbiter.WaitRequestTurn(fresh), 1);
    arbiter.DequeueRequest(fresh);

    waiter.join();
    lost.join();
    auto waited = Clock::now() - start;
    EXPECT_EQ(behind.load(), -1);
    EXPECT_EQ(lostTurn.load(), 0);
    EXPECT_GE(waited, 9s);
    EXPECT_LT(waited, 12s);
    arbiter.DequeueRequest(stuck); // finds nothing; the queue stays as it was
    EXPECT_EQ(arbiter.QueuedRequests(), 0);
}

class MultiConnectIntegration : public testing::Test {
protected:
    void SetUp() override { testutil::OpenArbiter(arbiter, dir, drive); }
    void TearDown() override { testutil::CloseArbiter(arbiter); }

    testutil::TempDir dir;
    sim::DriveSim drive;
    sim::MainDrive main{drive};
    CMultiConnect arbiter;
};

TEST_F(MultiConnectIntegration, TheSixAccessesReachTheDrive) {
    drive.Registers().Set(REG_IO_COUNT, 0x0608);
    EXPECT_EQ(arbiter.ReadAddressValue(REQUEST_PRIORITY_NORMAL, REG_IO_COUNT), 0x0608);
    // A plain register outside the parameter area.
    EXPECT_EQ(arbiter.WriteAddressValue(0x5000, -7), -7);
    EXPECT_EQ(drive.Registers().Get(0x5000), 0xFFF9);

    // Pr6.07 (torque addition, -100 .. 100) is the 32-bit parameter at register 0x80·6 + 2·7 + 1.
    main.SetGainValues();
    EXPECT_EQ(arbiter.WriteAddressValue32Bit(REQUEST_PRIORITY_NORMAL, 783, -57), -57);
    EXPECT_EQ(main.Parameter(6 * 64 + 7).value, -57);
    EXPECT_EQ(arbiter.ReadAddressValue32Bit(REQUEST_PRIORITY_POLL, 783), -57);

    unsigned char block[200];
    ASSERT_EQ(arbiter.ReadBigData(0, 100, block), 200);
    // 50 parameters of 32 bits, big-endian, high word first.
    EXPECT_EQ((block[4] << 24) | (block[5] << 16) | (block[6] << 8) | block[7], main.Parameter(1).value);
    // Parameters 256 .. 305 (Pr4.00 .. Pr4.49) take 0, 7, 14, ..., within their limits.
    for (int k = 0; k < 50; ++k) {
        const int value = 7 * k;
        block[4 * k] = block[4 * k + 1] = 0;
        block[4 * k + 2] = static_cast<unsigned char>(value >> 8);
        block[4 * k + 3] = static_cast<unsigned char>(value);
    }
    EXPECT_EQ(arbiter.WriteBigData(0x200, block, 100), 100);
    EXPECT_EQ(main.Parameter(257).value, 7);
    EXPECT_EQ(main.Parameter(305).value, 7 * 49);
}

// The answer to an earlier write that comes only once the next write is under way is no answer to
// that write: a write goes through only when the drive echoes the value written. Here the drive
// answers the first write too late every time, the last time while the second is waiting, and
// refuses the second (a torque limit beyond its maximum): both fail, and the drive keeps its value.
TEST_F(MultiConnectIntegration, AWriteTakesOnlyTheEchoOfItsOwnValue) {
    main.SetLimitAndBrakeValues();
    arbiter.m_pLink->SetReceiveTimeOut(200);
    drive.InjectFault(sim::Fault::NoAnswer, 2);
    drive.InjectFault(sim::Fault::SlowAnswer, 1, 300); // comes 100 ms into the next write's window
    int echoed = 0;
    EXPECT_FALSE(arbiter.WriteAddressValue32Bit(REQUEST_PRIORITY_NORMAL, 0x80 * 5 + 2 * 21 + 1, 1, echoed));
    EXPECT_FALSE(arbiter.WriteAddressValue32Bit(REQUEST_PRIORITY_NORMAL, 0x80 * 0 + 2 * 13 + 1, 600, echoed));
    EXPECT_EQ(main.Parameter(13).value, 300);
}

// A value the drive refuses (exception 03, beyond its limits) is told apart from one it does not
// answer, by each thread for its own last access; a refusal was an answer, a silence was not.
TEST_F(MultiConnectIntegration, ARefusalIsToldApartFromSilenceByEachThread) {
    main.SetLimitAndBrakeValues();
    const unsigned short torqueLimit = 0x80 * 0 + 2 * 13 + 1; // Pr0.13, 0 .. 500
    int echoed = 0;
    const unsigned unansweredBefore = CMultiConnect::UnansweredOnThisThread();
    EXPECT_FALSE(arbiter.WriteAddressValue32Bit(REQUEST_PRIORITY_NORMAL, torqueLimit, 600, echoed));
    EXPECT_EQ(CMultiConnect::LastExceptionOnThisThread(), 3);
    EXPECT_EQ(CMultiConnect::UnansweredOnThisThread(), unansweredBefore);
    EXPECT_EQ(main.Parameter(13).value, 300);

    // Another thread meets a silent drive meanwhile: its own last access was not refused.
    std::thread other([&] {
        drive.InjectFault(sim::Fault::NoAnswer, 3);
        const unsigned before = CMultiConnect::UnansweredOnThisThread();
        EXPECT_EQ(arbiter.ReadAddressValue32Bit(REQUEST_PRIORITY_NORMAL, torqueLimit), -1);
        EXPECT_EQ(CMultiConnect::LastExceptionOnThisThread(), 0);
        EXPECT_EQ(CMultiConnect::UnansweredOnThisThread(), before + 1);
    });
    other.join();
    EXPECT_EQ(CMultiConnect::LastExceptionOnThisThread(), 3);

    // A value the drive takes leaves no refusal, and neither does an access without a transport.
    EXPECT_TRUE(arbiter.WriteAddressValue32Bit(REQUEST_PRIORITY_NORMAL, torqueLimit, 400, echoed));
    EXPECT_EQ(CMultiConnect::LastExceptionOnThisThread(), 0);
    EXPECT_FALSE(arbiter.WriteAddressValue32Bit(REQUEST_PRIORITY_NORMAL, torqueLimit, 600, echoed));
    arbiter.m_ConnectType = CONNECT_USB;
    EXPECT_EQ(arbiter.ReadAddressValue32Bit(REQUEST_PRIORITY_NORMAL, torqueLimit), -1);
    EXPECT_EQ(CMultiConnect::LastExceptionOnThisThread(), 0);
    arbiter.m_ConnectType = CONNECT_RS232;
}

TEST_F(MultiConnectIntegration, EveryWriteTheDriveTookReachesTheParameterTable) {
    main.SetLimitAndBrakeValues(); // Pr0.13 (register 27) 300, within 0 .. 500
    g_ParameterTable.Allocate(PARAMETER_TABLE_SLOTS);
    g_ParameterTable.SetValue(27, 300);
    g_ParameterTable.RecordOf(27)->ValueKnown = 1;
    int echoed = 0;
    ASSERT_TRUE(arbiter.WriteAddressValue32Bit(REQUEST_PRIORITY_NORMAL, 27, 222, echoed));
    EXPECT_EQ(g_ParameterTable.GetValue(27), 222);
    EXPECT_EQ(g_ParameterTable.IsModified(27), 1);
    g_ParameterTable.SetModified(27, 0);
    // What the drive refuses (beyond the maximum) is not what it holds.
    EXPECT_FALSE(arbiter.WriteAddressValue32Bit(REQUEST_PRIORITY_NORMAL, 27, 600, echoed));
    EXPECT_EQ(g_ParameterTable.GetValue(27), 222);
    EXPECT_EQ(arbiter.WriteAddressValue32Bit(REQUEST_PRIORITY_NORMAL, 27, 111), 111);
    EXPECT_EQ(g_ParameterTable.GetValue(27), 111);
    EXPECT_EQ(g_ParameterTable.IsModified(27), 1);

    // A block write: Pr2.00 .. Pr2.49 take 1, 2, 3, ...; the values were not known before.
    unsigned char block[200] = {};
    for (int k = 0; k < 50; ++k)
        block[4 * k + 3] = static_cast<unsigned char>(k + 1);
    ASSERT_EQ(arbiter.WriteBigData(0x100, block, 100), 100);
    EXPECT_EQ(main.Parameter(2 * 64 + 49).value, 50);
    EXPECT_EQ(g_ParameterTable.GetValue(0x101), 1);
    EXPECT_EQ(g_ParameterTable.GetValue(0x163), 50);
    EXPECT_EQ(g_ParameterTable.RecordOf(0x163)->ValueKnown.Get(), 1);
    EXPECT_EQ(g_ParameterTable.IsModified(0x163), 1);

    // Offline nothing reaches the drive, and the table stays as it is.
    arbiter.m_pLink->SetCurrentUseMode(USE_MODE_OFFLINE);
    arbiter.WriteAddressValue32Bit(REQUEST_PRIORITY_NORMAL, 27, 0, echoed);
    arbiter.WriteAddressValue32Bit(REQUEST_PRIORITY_NORMAL, 27, 0);
    EXPECT_EQ(g_ParameterTable.GetValue(27), 111);
    g_ParameterTable.ClearRecords();
}

TEST_F(MultiConnectIntegration, ConnectionTypesWithoutTransportMakeNoTraffic) {
    for (int type : {0, CONNECT_USB, CONNECT_ETHERCAT}) {
        arbiter.m_ConnectType = type;
        unsigned char buf[4];
        EXPECT_EQ(arbiter.ReadAddressValue32Bit(REQUEST_PRIORITY_NORMAL, 1), -1);
        EXPECT_EQ(arbiter.ReadAddressValue(REQUEST_PRIORITY_NORMAL, 1), -1);
        EXPECT_EQ(arbiter.WriteAddressValue(1, 1), -1);
        EXPECT_EQ(arbiter.WriteAddressValue32Bit(REQUEST_PRIORITY_NORMAL, 1, 1), -1);
        EXPECT_EQ(arbiter.ReadBigData(0, 2, buf), 0);
        EXPECT_EQ(arbiter.WriteBigData(0, buf, 2), -1);
        EXPECT_EQ(arbiter.CloseCom(), 0);
        EXPECT_EQ(arbiter.QueuedRequests(), 0);
    }
    EXPECT_EQ(drive.RequestCount(), 0u);
    EXPECT_EQ(arbiter.m_pLink->GetConnectStatus(), 1); // CloseCom left the port alone
}

TEST_F(MultiConnectIntegration, LinkFailuresPassThrough) {
    drive.InjectFault(sim::Fault::NoAnswer, 3);
    EXPECT_EQ(arbiter.ReadAddressValue32Bit(REQUEST_PRIORITY_NORMAL, 1), -1);
    EXPECT_EQ(arbiter.m_pLink->GetLastErrors(), COM_ERR_NO_ANSWER);
    unsigned char buf[4];
    drive.InjectFault(sim::Fault::BadCrc, 3);
    EXPECT_NE(arbiter.ReadBigData(0, 2, buf), 4);
    EXPECT_EQ(arbiter.CloseCom(), 1);
    EXPECT_EQ(arbiter.ReadAddressValue(REQUEST_PRIORITY_NORMAL, 1), -1);
    EXPECT_EQ(arbiter.m_pLink->GetLastErrors(), COM_ERR_NOT_OPEN);
}

TEST_F(MultiConnectIntegration, WorkerThreadsTakeTheirOwnTurnsAroundDirectCalls) {
    // Four threads mix wrapper accesses with direct link calls in turns of their own; each
    // transaction sees its own answer.
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 10; ++i) {
                int index = 64 + t * 10 + i; // group 1: plain parameters, no motor or pin values
                std::uint16_t reg = sim::MainDrive::ParameterRegister(index, PLANE_MAXIMUM);
                int direct =
                    arbiter.CallInTurn<int>(REQUEST_PRIORITY_NORMAL, -1, [&](CQVCOM& link, unsigned char st) {
                        return link.ReadAddressValue32Bit(st, reg);
                    });
                if (direct != main.Parameter(index).maximum)
                    ++wrong;
                if (arbiter.ReadAddressValue32Bit(REQUEST_PRIORITY_NORMAL,
                                                  sim::MainDrive::ParameterRegister(index, 0)) !=
                    main.Parameter(index).value)
                    ++wrong;
            }
        });
    for (auto& th : threads)
        th.join();
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_EQ(arbiter.QueuedRequests(), 0);
}

// A turn let through before a reopened port's identity check began does not make its call on that
// port: the hold waits for it, and the port opens only then. Here the worker is slow between being
// let through and its write, as a preempted thread would be.
TEST_F(MultiConnectIntegration, AHoldWaitsForACallLetThroughBeforeIt) {
    main.SetGainValues();
    ASSERT_EQ(arbiter.m_pLink->CloseCom(), 1); // the connection was lost
    std::atomic<bool> inCall{false}, opened{false};
    std::atomic<int> written{0};
    std::thread work([&] {
        written = arbiter.CallInTurn<int>(REQUEST_PRIORITY_NORMAL, -1, [&](CQVCOM& link, unsigned char st) {
            inCall = true;
            for (int i = 0; i < 1000 && !opened; ++i)
                std::this_thread::sleep_for(1ms);
            return link.WriteAddressValue32Bit(st, 783, -57);
        });
    });
    for (int i = 0; i < 2000 && !inCall; ++i)
        std::this_thread::sleep_for(1ms);
    ASSERT_TRUE(inCall);
    arbiter.HoldForIdentityCheck();
    ASSERT_EQ(arbiter.m_pLink->OpenCom(), 1);
    opened = true;
    work.join();
    EXPECT_EQ(written.load(), -1);
    EXPECT_EQ(drive.RequestCount(), 0u);
    // The checking thread reaches the drive; after the release every thread does.
    EXPECT_EQ(arbiter.ReadAddressValue32Bit(REQUEST_PRIORITY_NORMAL, 783), main.Parameter(6 * 64 + 7).value);
    arbiter.ReleaseIdentityCheck();
    std::thread after([&] { written = arbiter.WriteAddressValue32Bit(REQUEST_PRIORITY_NORMAL, 783, -57); });
    after.join();
    EXPECT_EQ(written.load(), -57);
}

} // namespace
