// Every transaction of the link against the simulated drive over a pseudo-terminal: the frames on
// the wire, the results, the recovery from bad answers, the error codes and the reports.
#include "LinkFixture.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>

using qvcom::Bytes;
using sim::Fault;
using testutil::SimLinkTest;

namespace {

using QVCOMTransactionIntegration = SimLinkTest;
using Codes = std::vector<unsigned short>;

// Receive windows of the tests whose outcome depends on whether an answer arrives in time. The
// exchanges here take a few milliseconds on the wire at 38400 baud; a window of many times that
// holds on a busy machine, where the drive's thread or the reader may wait their turn. A receive
// ends as soon as the bytes it expects are in, so a wide window costs time only where an attempt
// must wait it out (an answer that never becomes whole), and such tests use the narrower one.
constexpr unsigned short kAnswerWindowMs = 1000;
constexpr unsigned short kWaitedOutWindowMs = 250;
// A window that is meant to run out: nothing that would change the outcome arrives within it.
constexpr unsigned short kEmptyWindowMs = 30;

TEST_F(QVCOMTransactionIntegration, SingleRegisterReadsAndWrites) {
    drive.Registers().Set(10, 0x1234);
    drive.Registers().Set(11, 0x8001);
    EXPECT_EQ(link.ReadAddressValue(kStation, 10), 0x1234);
    EXPECT_EQ(drive.LastRequest(), qvcom::BuildReadRequest(1, 10, 1));
    EXPECT_EQ(link.ReadAddressValue(kStation, 11), static_cast<short>(0x8001));

    EXPECT_EQ(link.WriteAddressValue(kStation, 20, -2), -2);
    EXPECT_EQ(drive.Registers().Get(20), 0xFFFE);
    EXPECT_EQ(drive.LastRequest(), qvcom::BuildWriteRequest16(1, 20, 0xFFFE));

    EXPECT_EQ(link.FindDrive(kStation, 10), 0x1234);
    EXPECT_EQ(link.GetLastErrors(), 0);
    EXPECT_TRUE(reports.Take().empty());
}

TEST_F(QVCOMTransactionIntegration, RegisterHoldingFFFFReadsLikeAFailureWithoutError) {
    drive.Registers().Set(5, 0xFFFF);
    EXPECT_EQ(link.ReadAddressValue(kStation, 5), -1);
    EXPECT_EQ(link.GetLastErrors(), 0);
}

TEST_F(QVCOMTransactionIntegration, ThirtyTwoBitValuesTravelHighWordFirst) {
    // A parameter named by the odd register of its pair, and an object named by its even one.
    drive.Registers().DefineWide(0x81, 0x80);
    drive.Registers().DefineWide(0x400, 0x400);
    drive.Registers().SetPair(0x80, 0xFEDCBA98);
    EXPECT_EQ(static_cast<std::uint32_t>(link.ReadAddressValue32Bit(kStation, 0x81)), 0xFEDCBA98u);

    EXPECT_EQ(link.WriteAddressValue32Bit(kStation, 0x400, 0x01020304), 0x01020304);
    EXPECT_EQ(drive.Registers().Get(0x400), 0x0102);
    EXPECT_EQ(drive.Registers().Get(0x401), 0x0304);
    EXPECT_EQ(drive.LastRequest(), qvcom::BuildWriteRequest32(1, 0x400, 0x01020304));
}

TEST_F(QVCOMTransactionIntegration, BlockReadsDeliverTheRegistersInOrder) {
    for (std::uint16_t r = 0; r < 100; ++r)
        drive.Registers().Set(static_cast<std::uint16_t>(300 + r),
                              static_cast<std::uint16_t>(r * 0x0101 + 1));

    unsigned char out[200] = {};
    ASSERT_EQ(link.ReadBigData(kStation, 300, 100, out), 200);
    for (int r = 0; r < 100; ++r)
        ASSERT_EQ((out[2 * r] << 8) | out[2 * r + 1], r * 0x0101 + 1) << r;

    CByteVariant frame = link.ReadBigData(kStation, 300, 100);
    ASSERT_FALSE(frame.IsEmpty());
    ASSERT_EQ(frame.GetCount(), 205u);
    EXPECT_EQ(frame[0], kStation);
    EXPECT_EQ(frame[1], 0x03);
    EXPECT_EQ(frame[2], 200);
    EXPECT_TRUE(std::equal(out, out + 200, frame.GetData() + 3));
    EXPECT_TRUE(qvcom::CrcMatches(frame.Bytes()));
}

TEST_F(QVCOMTransactionIntegration, BlockWritesLandAndReturnTheEchoedCount) {
    unsigned char data[100];
    for (int i = 0; i < 100; ++i)
        data[i] = static_cast<unsigned char>(i * 7);
    EXPECT_EQ(link.WriteBigData(kStation, 0x200, data, 50), 50);
    for (int r = 0; r < 50; ++r)
        ASSERT_EQ(drive.Registers().Get(static_cast<std::uint16_t>(0x200 + r)),
                  (data[2 * r] << 8) | data[2 * r + 1]);

    CByteVariant bytes(data, 16);
    EXPECT_EQ(link.WriteBigData(kStation, 0x300, 8, bytes), 8);
    EXPECT_EQ(drive.LastRequest(), qvcom::BuildWriteBlockRequest(1, 0x300, 8, data, 16));
    EXPECT_EQ(drive.Registers().Get(0x307), (data[14] << 8) | data[15]);
}

TEST_F(QVCOMTransactionIntegration, CommandBuffer) {
    unsigned char data[] = {0x11, 0x22, 0x33, 0x44};
    EXPECT_EQ(link.WriteCmdBuffer(kStation, 0x500, data, 2), 2);
    EXPECT_EQ(drive.Registers().Get(0x501), 0x3344);

    // The simulated drive answers a command-buffer read with the registers it names.
    unsigned char out[32] = {};
    short n = link.RecvCmdBuffer(kStation, 0x500, 0, 2, out);
    ASSERT_EQ(n, 9);
    EXPECT_EQ(Bytes(out, out + 7), (Bytes{1, 0x20, 4, 0x11, 0x22, 0x33, 0x44}));
    EXPECT_EQ(drive.LastRequest(), qvcom::BuildCmdBufferRead(1, 0x500, 0, 2));
}

// Each injected fault ends in the failure result and the error of the member, never in a value.
TEST_F(QVCOMTransactionIntegration, BadAnswersFailWithTheirErrorOnEveryAttempt) {
    drive.Registers().Set(10, 0x0A0A);
    drive.Registers().DefineWide(11, 10);
    // An answer that never becomes whole fails however late its bytes come: its window may be
    // short. One that comes whole must come within its window to fail on its CRC.
    struct Case {
        const char* what;
        Fault fault;
        unsigned short code;
        unsigned short windowMs;
    } cases[] = {
        {"silent drive", Fault::NoAnswer, COM_ERR_NO_ANSWER, kEmptyWindowMs},
        {"short answer", Fault::ShortAnswer, COM_ERR_NO_ANSWER, kEmptyWindowMs},
        {"wrong CRC", Fault::BadCrc, COM_ERR_CRC, kAnswerWindowMs},
        {"bytes after the answer", Fault::ExtraBytes, COM_ERR_CRC, kAnswerWindowMs},
        {"zero bytes after the answer, CRC still right", Fault::ZeroTail, COM_ERR_CRC, kAnswerWindowMs},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        link.SetReceiveTimeOut(c.windowMs);
        drive.InjectFault(c.fault, 3);
        EXPECT_EQ(link.ReadAddressValue(kStation, 10), -1);
        EXPECT_EQ(reports.Take(), Codes(3, c.code));
        EXPECT_EQ(link.GetLastErrors(), c.code);

        drive.InjectFault(c.fault, 3);
        EXPECT_EQ(link.ReadAddressValue32Bit(kStation, 11), -1);
        EXPECT_EQ(reports.Take(), Codes(3, c.code));

        drive.InjectFault(c.fault, 3);
        EXPECT_EQ(link.WriteAddressValue(kStation, 12, 5), -1);
        EXPECT_EQ(reports.Take(), Codes(3, c.code));

        unsigned char out[20];
        drive.InjectFault(c.fault, 3);
        EXPECT_EQ(link.ReadBigData(kStation, 0, 10, out), -1);
        EXPECT_EQ(reports.Take(), Codes(3, c.code));

        // The link is not left in a bad state: the next transaction gets its answer (after a
        // silence, its first answer may be taken as a late one of a request left unanswered, and
        // its request is asked again once the line is quiet).
        link.SetReceiveTimeOut(kAnswerWindowMs);
        EXPECT_EQ(link.ReadAddressValue(kStation, 10), 0x0A0A);
        EXPECT_EQ(link.GetLastErrors(), 0);
        reports.Take();
    }
}

TEST_F(QVCOMTransactionIntegration, StrayByteBeforeTheAnswer) {
    drive.Registers().Set(10, 0x0A0B);
    drive.Registers().DefineWide(11, 10);
    drive.Registers().Set(11, 0x0C0D);

    // Every member skips it and takes the answer behind it.
    drive.InjectFault(Fault::StrayByte, 1);
    EXPECT_EQ(link.ReadAddressValue(kStation, 10), 0x0A0B);
    drive.InjectFault(Fault::StrayByte, 1);
    EXPECT_EQ(link.FindDrive(kStation, 10), 0x0A0B);
    drive.InjectFault(Fault::StrayByte, 1);
    EXPECT_EQ(link.ReadAddressValue32Bit(kStation, 11), 0x0A0B0C0D);
    drive.InjectFault(Fault::StrayByte, 1);
    EXPECT_EQ(link.WriteAddressValue(kStation, 12, 77), 77);
    unsigned char out[4];
    drive.InjectFault(Fault::StrayByte, 1, 0x33);
    EXPECT_EQ(link.ReadBigData(kStation, 10, 2, out), 4);
    EXPECT_EQ(Bytes(out, out + 4), (Bytes{0x0A, 0x0B, 0x0C, 0x0D}));
    EXPECT_EQ(link.GetLastErrors(), 0);
    EXPECT_TRUE(reports.Take().empty());
}

// Stray bytes, then a well-formed answer (right CRC) of the expected length or one that is shorter
// or longer: after resynchronisation only a frame of exactly the expected length is an answer.
// Anything else fails with a CRC error, never with a value made of other bytes.
TEST_F(QVCOMTransactionIntegration, OnlyAFrameOfTheExpectedLengthIsAnAnswer) {
    // A frame shorter than expected after stray bytes is waited for until the window is over.
    link.SetReceiveTimeOut(kWaitedOutWindowMs);
    drive.Registers().DefineWide(11, 10);
    drive.Registers().SetPair(10, 0x0A0B0C0D);
    drive.Registers().DefineWide(0x400, 0x400);
    unsigned char data[4] = {1, 2, 3, 4};
    unsigned char out[4];
    struct Member {
        int attempts;
        std::function<long long()> call;
    };
    const std::map<std::string, Member> members = {
        {"ReadAddressValue", {3, [&] { return link.ReadAddressValue(kStation, 10); }}},
        {"FindDrive", {1, [&] { return link.FindDrive(kStation, 10); }}},
        {"ReadAddressValue32Bit", {3, [&] { return link.ReadAddressValue32Bit(kStation, 11); }}},
        {"WriteAddressValue", {3, [&] { return link.WriteAddressValue(kStation, 12, 77); }}},
        {"WriteAddressValue32Bit",
         {3, [&] { return link.WriteAddressValue32Bit(kStation, 0x400, 0x01020304); }}},
        {"WriteBigData array",
         {3, [&] { return link.WriteBigData(kStation, 20, 2, CByteVariant(data, 4)); }}},
        {"WriteBigData buffer", {3, [&] { return link.WriteBigData(kStation, 20, data, 2); }}},
        {"ReadBigData buffer", {3, [&] { return link.ReadBigData(kStation, 10, 2, out); }}},
        {"WriteCmdBuffer", {3, [&] { return link.WriteCmdBuffer(kStation, 30, data, 2); }}},
    };
    struct Row {
        const char* member;
        int stray;  // bytes before the frame
        int change; // frame length against the expected one
        long long result;
        unsigned short code; // of every attempt; 0: the first attempt succeeds
    } rows[] = {
        // Expected length 7: a 9-byte frame of a 32-bit value is no 16-bit answer.
        {"ReadAddressValue", 0, +2, -1, COM_ERR_CRC},
        {"ReadAddressValue", 1, 0, 0x0A0B, 0},
        {"ReadAddressValue", 2, -2, -1, COM_ERR_CRC},
        // No resynchronisation: the answer must begin with the first byte and be of its length.
        {"WriteCmdBuffer", 0, +2, -1, COM_ERR_CRC},
        {"WriteCmdBuffer", 2, 0, -1, COM_ERR_CRC},
        // Expected length 7.
        {"FindDrive", 2, 0, 0x0A0B, 0},
        {"FindDrive", 2, -1, -1, COM_ERR_CRC},
        {"FindDrive", 2, +2, -1, COM_ERR_CRC},
        // Expected length 9: a 7-byte answer of a 16-bit read is no 32-bit value.
        {"ReadAddressValue32Bit", 2, 0, 0x0A0B0C0D, 0},
        {"ReadAddressValue32Bit", 2, -2, -1, COM_ERR_CRC},
        {"ReadAddressValue32Bit", 1, -1, -1, COM_ERR_CRC},
        {"ReadAddressValue32Bit", 2, +2, -1, COM_ERR_CRC},
        {"ReadBigData buffer", 2, 0, 4, 0},
        {"ReadBigData buffer", 2, -2, -1, COM_ERR_CRC},
        {"ReadBigData buffer", 0, +2, -1, COM_ERR_CRC},
        // Expected length 8.
        {"WriteAddressValue", 2, 0, 77, 0},
        {"WriteAddressValue", 1, -1, -1, COM_ERR_CRC},
        {"WriteAddressValue", 2, +1, -1, COM_ERR_CRC},
        {"WriteBigData array", 2, 0, 2, 0},
        {"WriteBigData array", 2, -1, -1, COM_ERR_CRC},
        {"WriteBigData array", 0, +2, -1, COM_ERR_CRC},
        {"WriteBigData buffer", 2, 0, 2, 0},
        {"WriteBigData buffer", 1, -1, -1, COM_ERR_CRC},
        // Expected length 10: the 16-bit echo, and a 7-byte frame whose value would lie past its end.
        {"WriteAddressValue32Bit", 2, 0, 0x01020304, 0},
        {"WriteAddressValue32Bit", 2, -2, -1, COM_ERR_CRC},
        {"WriteAddressValue32Bit", 3, -3, -1, COM_ERR_CRC},
        {"WriteAddressValue32Bit", 2, +2, -1, COM_ERR_CRC},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message()
                     << r.member << ", " << r.stray << " stray, length " << std::showpos << r.change);
        const Member& m = members.at(r.member);
        drive.InjectStrayFrame(r.stray, r.change, m.attempts);
        EXPECT_EQ(m.call(), r.result);
        EXPECT_EQ(link.GetLastErrors(), r.code);
        EXPECT_EQ(reports.Take(), r.code ? Codes(static_cast<std::size_t>(m.attempts), r.code) : Codes{});
        drive.ClearFaults();
    }
}

// Bytes that keep coming, one by one, after an answer (a line that goes on after the frame): the
// answer they follow is taken as it is, and they never become part of a later answer. A tail that
// is still coming when the next transaction starts is waited out before its request goes out; one
// that begins only after the request went out fails that attempt, and the retry gets the answer.
TEST_F(QVCOMTransactionIntegration, TailPacedAfterAnAnswerNeverReachesTheNextOne) {
    // The drive answers a request only once the tail before it is out; the clean third read needs
    // its answer within the window (and so does the line's quiet before its request).
    link.SetReceiveTimeOut(kAnswerWindowMs);
    drive.Registers().Set(10, 0x1111);
    drive.Registers().Set(20, 0x2222);
    drive.Registers().Set(30, 0x3333);
    drive.Registers().DefineWide(21, 20);
    drive.Registers().Set(21, 0x4444);
    struct Row {
        int tail;    // bytes after the first answer
        int pauseMs; // before the next transaction
        bool wide;   // the next one is a 32-bit read (it resynchronises)
    } rows[] = {
        {2, 0, false}, {16, 0, false}, {16, 0, true}, {16, 2, false}, {64, 5, false}, {64, 5, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message()
                     << r.tail << " bytes, next after " << r.pauseMs << " ms" << (r.wide ? ", 32-bit" : ""));
        // A reader that wakes late finds tail bytes behind the answer and tries again.
        drive.InjectFault(Fault::PacedTail, 1, r.tail);
        EXPECT_EQ(link.ReadAddressValue(kStation, 10), 0x1111);
        std::this_thread::sleep_for(std::chrono::milliseconds(r.pauseMs));
        if (r.wide) {
            EXPECT_EQ(link.ReadAddressValue32Bit(kStation, 21), 0x22224444);
        } else {
            EXPECT_EQ(link.ReadAddressValue(kStation, 20), 0x2222);
        }
        EXPECT_EQ(link.ReadAddressValue(kStation, 30), 0x3333);
        EXPECT_EQ(link.GetLastErrors(), 0);
        reports.Take();
    }
}

// The failed attempts are reported; the success leaves no error, so that a caller does not take
// the value for a failure.
TEST_F(QVCOMTransactionIntegration, LaterAttemptSucceedsAndLeavesNoError) {
    drive.Registers().Set(3, 33);
    drive.InjectFault(Fault::NoAnswer);
    drive.InjectFault(Fault::BadCrc);
    EXPECT_EQ(link.ReadAddressValue(kStation, 3), 33);
    EXPECT_EQ(link.GetLastErrors(), 0);
    EXPECT_EQ(reports.Take(), (Codes{COM_ERR_NO_ANSWER, COM_ERR_CRC}));

    // A slow answer that still comes within the window is no failure.
    drive.InjectFault(Fault::SlowAnswer, 1, 40);
    EXPECT_EQ(link.ReadAddressValue(kStation, 3), 33);
    EXPECT_EQ(link.GetLastErrors(), 0);
}

// An answer that comes after its window is still on its way when the next request goes out: the
// retry takes the late answer, and the retry's own answer follows it. Neither may be taken for
// the answer of the next register read, whose value they do not hold.
TEST_F(QVCOMTransactionIntegration, AnswersThatCameLateAreNeverTakenForTheNextRequests) {
    constexpr int kWindowMs = 200;
    link.SetReceiveTimeOut(kWindowMs);
    drive.Registers().Set(20, 0x2222);
    drive.Registers().Set(30, 0x3333);
    struct Case {
        int lateAnswers;
        int delayMs;
    };
    // Late into the second attempt's window; late beyond every attempt; a drive slow to answer
    // both attempts, whose second answer is still coming when the read is over (it took the first).
    for (const Case c : {Case{1, kWindowMs + 40}, Case{1, 3 * kWindowMs + 80}, Case{2, kWindowMs + 80}}) {
        SCOPED_TRACE(testing::Message() << c.lateAnswers << " late by " << c.delayMs << " ms");
        drive.InjectFault(Fault::SlowAnswer, c.lateAnswers, c.delayMs);
        const short first = link.ReadAddressValue(kStation, 20);
        EXPECT_TRUE(first == 0x2222 || first == -1) << first;
        EXPECT_EQ(link.ReadAddressValue(kStation, 30), 0x3333);
        EXPECT_EQ(link.ReadAddressValue(kStation, 20), 0x2222);
        reports.Take();
    }
}

// After an exchange without an answer, the next transaction keeps the port while it waits out
// that answer. A transaction of another thread waiting for its turn meanwhile is not failed for
// that wait, which may be longer than its own (a wide receive window).
TEST_F(QVCOMTransactionIntegration, WaitingOutALateAnswerDoesNotFailTheTransactionWaitingItsTurn) {
    constexpr int kWindowMs = 600; // more than the 500 ms a register read waits for its turn
    link.SetReceiveTimeOut(kWindowMs);
    drive.Registers().Set(20, 0x2222);
    drive.Registers().Set(30, 0x3333);
    drive.InjectFault(Fault::NoAnswer, 3);
    EXPECT_EQ(link.ReadAddressValue(kStation, 20), -1);
    short other = 0;
    std::thread first([&] { other = link.ReadAddressValue(kStation, 20); });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(link.ReadAddressValue(kStation, 30), 0x3333);
    first.join();
    EXPECT_EQ(other, 0x2222);
    reports.Take();
}

TEST_F(QVCOMTransactionIntegration, SingleAttemptProbe) {
    drive.InjectFault(Fault::NoAnswer, 1);
    EXPECT_EQ(link.FindDrive(kStation, 0), -1);
    EXPECT_EQ(reports.Take(), Codes{COM_ERR_NO_ANSWER});
    EXPECT_EQ(drive.RequestCount(), 1u);
}

TEST_F(QVCOMTransactionIntegration, VariantBlockReadRetriesShortAnswersSilently) {
    drive.InjectFault(Fault::ShortAnswer, 3);
    EXPECT_TRUE(link.ReadBigData(kStation, 0, 10).IsEmpty());
    EXPECT_EQ(link.GetLastErrors(), 0);
    EXPECT_TRUE(reports.Take().empty());
    EXPECT_EQ(drive.RequestCount(), 3u);

    drive.InjectFault(Fault::BadCrc, 3);
    EXPECT_TRUE(link.ReadBigData(kStation, 0, 10).IsEmpty());
    EXPECT_EQ(reports.Take(), Codes(3, COM_ERR_CRC));
}

TEST_F(QVCOMTransactionIntegration, CommandBufferReadReportsAMissingAnswerAsCrcError) {
    unsigned char out[32];
    drive.InjectFault(Fault::NoAnswer, 3);
    EXPECT_EQ(link.RecvCmdBuffer(kStation, 0, 0, 1, out), 0);
    EXPECT_EQ(reports.Take(), Codes(3, COM_ERR_CRC));
    EXPECT_EQ(link.GetLastErrors(), COM_ERR_CRC);
}

TEST_F(QVCOMTransactionIntegration, BufferBlockReadTakesOnlyAFrameOfTheAskedSize) {
    drive.Registers().Set(0, 0x0102);
    drive.Registers().Set(1, 0x0304);
    unsigned char out[4] = {};
    // Zero bytes after the answer keep its CRC right; the frame is still not the one asked for.
    drive.InjectFault(Fault::ZeroTail, 3, 2);
    EXPECT_EQ(link.ReadBigData(kStation, 0, 2, out), -1);
    EXPECT_EQ(reports.Take(), Codes(3, COM_ERR_CRC));
    EXPECT_EQ(Bytes(out, out + 4), Bytes(4, 0)); // the buffer is left alone

    // One such answer, then a good one: the retry takes the good one.
    drive.InjectFault(Fault::ZeroTail, 1, 2);
    EXPECT_EQ(link.ReadBigData(kStation, 0, 2, out), 4);
    EXPECT_EQ(Bytes(out, out + 4), (Bytes{1, 2, 3, 4}));
}

TEST_F(QVCOMTransactionIntegration, OtherStationsAreNotAnswered) {
    link.SetReceiveTimeOut(20);
    EXPECT_EQ(link.ReadAddressValue(9, 0), -1);
    EXPECT_EQ(link.GetLastErrors(), COM_ERR_NO_ANSWER);
}

TEST_F(QVCOMTransactionIntegration, ConcurrentTransactionsNeverInterleave) {
    link.SetReceiveTimeOut(kAnswerWindowMs);
    for (std::uint16_t r = 0; r < 64; ++r)
        drive.Registers().Set(r, static_cast<std::uint16_t>(1000 + r));
    // A value of another register is an exchange mixed with another thread's. A read may fail on a
    // busy machine, where a thread can wait longer than the link's 500 ms for its turn; that is
    // no mixing, but every thread must get through.
    std::atomic<int> wrong{0};
    std::atomic<int> read[4] = {0, 0, 0, 0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 20; ++i) {
                std::uint16_t reg = static_cast<std::uint16_t>((t * 16 + i) % 64);
                const short value = link.ReadAddressValue(kStation, reg);
                if (value == 1000 + reg)
                    ++read[t];
                else if (value != -1)
                    ++wrong;
            }
        });
    for (auto& th : threads)
        th.join();
    EXPECT_EQ(wrong.load(), 0);
    for (int t = 0; t < 4; ++t)
        EXPECT_GT(read[t].load(), 10) << t;
}

// Threads that share the link each read the outcome of their own last call: a refusal or a
// silence met by one thread is not wiped out by another thread's success made meanwhile, nor is
// the other's success spoiled by it. A thread that made no call reads the last call of any thread.
TEST_F(QVCOMTransactionIntegration, EachThreadReadsTheOutcomeOfItsOwnLastCall) {
    // Register 20 is refused (exception 04, the device failed), register 21 goes unanswered.
    struct Hooks : sim::RegisterHooks {
        Refusal Refuses(std::uint16_t reg, std::size_t, bool) override {
            return reg == 20 ? Refusal::Exception : reg == 21 ? Refusal::NoAnswer : Refusal::None;
        }
    } hooks;
    drive.SetHooks(&hooks);
    drive.Registers().Set(5, 55);
    link.SetReceiveTimeOut(kWaitedOutWindowMs);
    struct Case {
        const char* what;
        std::uint16_t reg;
        unsigned char exception;
    } cases[] = {{"refused", 20, 4}, {"unanswered", 21, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The failing call ends, then the other thread's call succeeds, then both look.
        std::mutex lock;
        std::condition_variable turn;
        int step = 0;
        auto next = [&](int from) {
            std::unique_lock<std::mutex> guard(lock);
            turn.wait(guard, [&] { return step == from; });
        };
        auto done = [&] {
            std::lock_guard<std::mutex> guard(lock);
            ++step;
            turn.notify_all();
        };
        short failedValue = 0, goodValue = 0;
        unsigned short failedError = 0, goodError = 1;
        unsigned char failedException = 0, goodException = 1;
        std::thread failing([&] {
            failedValue = link.ReadAddressValue(kStation, c.reg);
            done();
            next(2);
            failedError = link.GetLastErrors();
            failedException = link.GetLastException();
        });
        std::thread answered([&] {
            next(1);
            goodValue = link.ReadAddressValue(kStation, 5);
            goodError = link.GetLastErrors();
            goodException = link.GetLastException();
            done();
        });
        failing.join();
        answered.join();
        EXPECT_EQ(failedValue, -1);
        EXPECT_EQ(failedError, COM_ERR_NO_ANSWER);
        EXPECT_EQ(failedException, c.exception);
        EXPECT_EQ(goodValue, 55);
        EXPECT_EQ(goodError, 0);
        EXPECT_EQ(goodException, 0);
        // This thread made no call since the last case's: it reads the link's last call, the success.
        EXPECT_EQ(link.GetLastErrors(), 0);
        EXPECT_EQ(link.GetLastException(), 0);
    }
    // Once this thread calls, it reads its own outcome again.
    EXPECT_EQ(link.ReadAddressValue(kStation, 20), -1);
    EXPECT_EQ(link.GetLastException(), 4);
    drive.SetHooks(nullptr);
}

TEST_F(QVCOMTransactionIntegration, VanishedPortFailsQuicklyAndTheObjectRecovers) {
    drive.Registers().Set(1, 11);
    drive.Vanish();
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(link.ReadAddressValue(kStation, 1), -1);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    EXPECT_NE(link.GetLastErrors(), 0);
    EXPECT_EQ(link.GetConnectStatus(), 1); // the port stays "open" until closed

    EXPECT_EQ(link.CloseCom(), 1);
    EXPECT_EQ(link.OpenCom(), 0);
    EXPECT_EQ(link.GetLastErrors(), COM_ERR_OPEN_FAILED);

    // The adapter comes back under the same device path.
    ASSERT_TRUE(drive.Start());
    ASSERT_EQ(link.OpenCom(), 1);
    EXPECT_EQ(link.ReadAddressValue(kStation, 1), 11);
}

} // namespace
