// The sampling worker's body against the simulated drive: where each channel's words land for
// FIFO and buffer recordings, the run's ends (stop during a wait, a recording or motion that never
// ends, a silent drive, a short block, a vanished port), and that every frame is handed over whole.
#include "ZelDriveRig.h"

#include <chrono>
#include <functional>
#include <set>
#include <thread>

namespace {

using namespace brellix;
using Codes = std::array<std::uint16_t, 4>;

class ZelSamplingRun : public testutil::ZelDriveRig {
protected:
    SamplingRequest Request(const Codes& codes) {
        SamplingRequest r;
        r.link = &g_Link;
        r.station = 1;
        r.page = reinterpret_cast<HWND>(0x5A);
        r.run = 7;
        r.codes = codes;
        r.fifo = g_ProtocolVersion < kBufferProtocol;
        r.fifoRegister = ZEL_REG_SAMPLING;
        r.samplePoints = g_SamplePoints;
        r.startRecording = true;
        r.pollMs = 20;
        return r;
    }
    SamplingEnd Run(const SamplingRequest& r, bool clearFlag = true) {
        flag = 1;
        return RunSampling(r, flag, clearFlag, stop, mailbox);
    }
    std::atomic<int> flag{0};
    std::atomic<bool> stop{false};
    SampleMailbox mailbox;
};

TEST_F(ZelSamplingRun, BufferWordsLandByChannelForEveryPointCount) {
    StartDrive(300);
    const Codes sets[] = {
        {0x0001, 0x0002, 0x0004, 0x0008}, {0, 0x0020, 0, 0x0400}, {0x0080, 0, 0, 0}, {0, 0, 0x0100, 0}};
    for (int points : {201, 512, 2048}) {
        g_Link.WriteAddressValue(1, ZEL_REG_SAMPLE_POINTS, static_cast<short>(points));
        g_SamplePoints = static_cast<std::int16_t>(points);
        for (const Codes& codes : sets) {
            SCOPED_TRACE(testing::Message() << points << " points, codes " << codes[0] << " " << codes[1]
                                            << " " << codes[2] << " " << codes[3]);
            SetChannels(codes);
            ClearRequests();
            ASSERT_EQ(Run(Request(codes)), SamplingEnd::Done);
            const std::optional<SampleFrame> frame = mailbox.Take();
            ASSERT_TRUE(frame);
            const int n = BufferPoints(points, codes, false);
            EXPECT_EQ(frame->points, n);
            EXPECT_EQ(frame->run, 7u);
            const int recording = zel->Sampling().Recordings();
            for (int k = 0; k < 4; ++k)
                for (int i = 0; i < n; ++i)
                    if (codes[k] != 0) {
                        ASSERT_EQ(frame->words[k * n + i], sim::ZelSampleValue(codes[k], i, recording))
                            << k << " " << i;
                    }
            // Blocks of 50, the last one shorter; nothing beyond the frame is read.
            for (int k = 0; k < 4; ++k) {
                const std::vector<int> reads = [&] {
                    std::vector<int> all;
                    for (int b = 0; b * 50 < n + 50; ++b)
                        for (int c : ReadsAt(static_cast<std::uint16_t>(0x1000 + 0x400 * k + 50 * b)))
                            all.push_back(c);
                    return all;
                }();
                if (codes[k] == 0) {
                    EXPECT_TRUE(reads.empty()) << k;
                    continue;
                }
                ASSERT_EQ(static_cast<int>(reads.size()), (n + 49) / 50) << k;
                EXPECT_EQ(reads.back(), n % 50 == 0 ? 50 : n % 50);
            }
            ASSERT_EQ(Posts().size(), 1u);
            EXPECT_EQ(Posts()[0].first, static_cast<WPARAM>(n));
            EXPECT_EQ(flag, 0); // one pass ends by itself
        }
    }
}

TEST_F(ZelSamplingRun, FifoChannelsGoToTheirOwnPlaceAndNoChannelReadsNothing) {
    StartDrive(200);
    g_Link.WriteAddressValue(1, ZEL_REG_SAMPLE_PERIOD, 1); // 10 ms recordings
    const Codes sets[] = {{0x0001, 0x0002, 0, 0}, {0, 0x0002, 0x0004, 0}, {0x0010, 0, 0, 0x0008}};
    for (std::uint16_t reg : {ZEL_REG_SAMPLING, ZEL_REG_CURRENT_FIFO})
        for (const Codes& codes : sets) {
            SetChannels(codes);
            ClearRequests();
            g_Link.WriteAddressValue(1, ZEL_REG_CURRENT_RUN, reg == ZEL_REG_CURRENT_FIFO ? 1 : 0);
            SamplingRequest r = Request(codes);
            r.fifoRegister = reg;
            ASSERT_EQ(Run(r), SamplingEnd::Done);
            const std::optional<SampleFrame> frame = mailbox.Take();
            ASSERT_TRUE(frame);
            EXPECT_EQ(frame->points, 200);
            const int active = (codes[0] != 0) + (codes[1] != 0);
            EXPECT_EQ(ReadsAt(reg), std::vector<int>{200 * active});
            const int recording = zel->Sampling().Recordings();
            for (int k = 0; k < 2; ++k)
                for (int i = 0; i < 200; ++i)
                    ASSERT_EQ(frame->words[k * 200 + i],
                              codes[k] ? sim::ZelSampleValue(codes[k], i, recording) : 0)
                        << k << " " << i;
            EXPECT_EQ(Posts().size(), 1u);
        }
    SetChannels({0, 0, 0x0004, 0x0008});
    ClearRequests();
    EXPECT_EQ(Run(Request({0, 0, 0x0004, 0x0008})), SamplingEnd::NoChannel);
    EXPECT_TRUE(ReadsAt(ZEL_REG_SAMPLING).empty());
    // Without a frame to come, the page learns that the run is over and ends the test as Stop does:
    // its button never says Stop while nothing is recorded.
    const auto posts = Posts();
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].second, kSamplesRunEnded);
}

TEST_F(ZelSamplingRun, CyclicRunsHandOverWholeFramesUntilStopped) {
    StartDrive(300);
    const Codes codes{0x0001, 0x0002, 0, 0};
    SetChannels(codes);
    SamplingRequest r = Request(codes);
    r.cyclic = true;
    flag = 1;
    std::vector<SampleFrame> frames;
    std::thread worker([&] { RunSampling(r, flag, true, stop, mailbox); });
    // Taken as the page takes them: whenever a post has come.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (frames.size() < 5 && std::chrono::steady_clock::now() < until) {
        if (auto f = mailbox.Take())
            frames.push_back(*f);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    flag = 0;
    stop = true;
    worker.join();
    ASSERT_GE(frames.size(), 3u);
    std::set<int> recordings;
    for (const SampleFrame& f : frames) {
        // Every word of a frame comes from one recording.
        const int recording = (f.words[0] - sim::ZelSampleValue(codes[0], 0, 0)) / 10;
        for (int k = 0; k < 2; ++k)
            for (int i = 0; i < f.points; ++i)
                ASSERT_EQ(f.words[k * f.points + i] - sim::ZelSampleValue(codes[k], i, 0), 10 * recording);
        recordings.insert(recording);
    }
    EXPECT_GE(recordings.size(), 2u);
}

TEST_F(ZelSamplingRun, StopEndsAWaitAtOnceAndPostsNothing) {
    StartDrive(300);
    SetChannels({1, 0, 0, 0});
    zel->Sampling().SetRecordingNeverEnds(true);
    flag = 1;
    SamplingEnd end{};
    std::thread worker([&] { end = RunSampling(Request({1, 0, 0, 0}), flag, true, stop, mailbox); });
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const auto stoppedAt = std::chrono::steady_clock::now();
    flag = 0;
    stop = true;
    worker.join();
    EXPECT_LT(std::chrono::steady_clock::now() - stoppedAt, std::chrono::milliseconds(200));
    EXPECT_EQ(end, SamplingEnd::Stopped);
    EXPECT_FALSE(mailbox.Take());
    EXPECT_TRUE(Posts().empty());
}

TEST_F(ZelSamplingRun, EndsOfARunThatCannotComplete) {
    constexpr auto kException = sim::RegisterHooks::Refusal::Exception;
    StartDrive(300);
    SetChannels({1, 2, 0, 0});
    struct Case {
        const char* what;
        std::function<void()> spoil;
        bool reportFailure;
        SamplingEnd end;
        LPARAM posted; // what the page learns of the end (0: nothing)
    } cases[] = {
        {"motion never ends",
         [&] {
             zel->Sampling().SetRunNeverEnds(true);
             g_Link.WriteAddressValue(1, ZEL_REG_TRAPEZOID_RUN, 1);
         },
         true, SamplingEnd::MotionTimedOut, kSamplesTimedOut},
        // A block the drive refuses, or whose answer comes spoiled, is a read that failed with the
        // drive there; the page reports it or not.
        {"refused buffer", [&] { zel->FailRegister(0x1000, sim::ZelDrive::Access::Read, kException); }, true,
         SamplingEnd::ReadFailed, kSamplesReadFailed},
        {"refused buffer, not reported",
         [&] { zel->FailRegister(0x1000, sim::ZelDrive::Access::Read, kException); }, false,
         SamplingEnd::ReadFailed, kSamplesRunEnded},
        {"garbled block", [&] { drive->InjectFault(sim::Fault::BadCrc, 3); }, true, SamplingEnd::ReadFailed,
         kSamplesReadFailed},
        // A block that gets no answer, or never a whole one, is told as a drive that does not
        // answer, whatever the page reports of reads.
        {"silent buffer", [&] { zel->FailRegister(0x1000, sim::ZelDrive::Access::Read); }, true,
         SamplingEnd::NoAnswer, kSamplesNoAnswer},
        {"short block", [&] { drive->InjectFault(sim::Fault::ShortAnswer, 3); }, true, SamplingEnd::NoAnswer,
         kSamplesNoAnswer},
        {"silent drive", [&] { drive->InjectFault(sim::Fault::NoAnswer, 1000000); }, false,
         SamplingEnd::NoAnswer, kSamplesNoAnswer},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        zel->MendAllRegisters();
        drive->ClearFaults();
        zel->Sampling().SetRunNeverEnds(false);
        g_Link.WriteAddressValue(1, ZEL_REG_TRAPEZOID_RUN, 0);
        ClearRequests();
        SamplingRequest r = Request({1, 2, 0, 0});
        r.waitMotion = c.end == SamplingEnd::MotionTimedOut;
        r.motionTimeoutMs = 300;
        r.reportReadFailure = c.reportFailure;
        if (!r.waitMotion) // the block read is the first request
            r.waitRecording = r.startRecording = false;
        c.spoil();
        EXPECT_EQ(Run(r), c.end);
        EXPECT_EQ(flag, 0);
        EXPECT_FALSE(mailbox.Take());
        // Every end on a failure tells the page (which ends the test as Stop does), with the run.
        const auto posts = Posts();
        ASSERT_EQ(posts.size(), 1u);
        EXPECT_EQ(posts[0].first, 7u);
        EXPECT_EQ(posts[0].second, c.posted);
    }
}

TEST_F(ZelSamplingRun, ARecordingThatNeverEndsTimesOutAfterItsLengthAndFiveSeconds) {
    StartDrive(300);
    SetChannels({1, 0, 0, 0});
    zel->Sampling().SetRecordingNeverEnds(true);
    SamplingRequest r = Request({1, 0, 0, 0});
    r.recordingMs = 300;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Run(r), SamplingEnd::RecordingTimedOut);
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_GE(took, std::chrono::milliseconds(5300));
    EXPECT_LT(took, std::chrono::milliseconds(6500));
    EXPECT_EQ(flag, 0);
    // The trapezoid page's flag stays for Stop to clear.
    EXPECT_EQ(Run(r, false), SamplingEnd::RecordingTimedOut);
    EXPECT_EQ(flag, 1);
}

// A drive that falls silent while a recording is waited for ends the run after a few unanswered
// reads, long before the wait's limit, as a drive that does not answer.
TEST_F(ZelSamplingRun, ADriveThatFallsSilentDuringAWaitEndsTheRunAtOnce) {
    StartDrive(300);
    SetChannels({1, 0, 0, 0});
    zel->Sampling().SetRecordingNeverEnds(true);
    SamplingRequest r = Request({1, 0, 0, 0});
    r.recordingMs = 60000;
    drive->InjectFault(sim::Fault::NoAnswer, 1000000);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Run(r), SamplingEnd::NoAnswer);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
    const auto posts = Posts();
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].second, kSamplesNoAnswer);
    // A drive that answers but refuses the state register is waited for until the limit.
    drive->ClearFaults();
    zel->FailRegister(ZEL_REG_SAMPLE_STATE, sim::ZelDrive::Access::Read,
                      sim::RegisterHooks::Refusal::Exception);
    r.recordingMs = 0;
    EXPECT_EQ(Run(r), SamplingEnd::RecordingTimedOut);
}

TEST_F(ZelSamplingRun, AVanishedPortEndsTheRun) {
    StartDrive(300);
    SetChannels({1, 2, 4, 8});
    g_Link.WriteAddressValue(1, ZEL_REG_SAMPLE_POINTS, 2048);
    g_SamplePoints = 2048;
    SamplingRequest r = Request({1, 2, 4, 8});
    r.cyclic = true;
    flag = 1;
    SamplingEnd end{};
    std::thread worker([&] { end = RunSampling(r, flag, true, stop, mailbox); });
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    drive->Vanish();
    worker.join();
    EXPECT_EQ(end, SamplingEnd::NoAnswer);
    EXPECT_EQ(flag, 0);
}

} // namespace
