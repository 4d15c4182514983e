// Sampling without widgets: channel entries, the layout and decoding of a recorded frame, and the
// two sampling workers against the simulated drive (untriggered and
// triggered frames, stop, a block that fails, live values).
#include "scope/ScopeSampling.h"

#include "core/AppMessages.h"
#include "core/ArbiterFixture.h"
#include "core/DriveRegisters.h"
#include "scope/ScopeRegisters.h"

#include <algorithm>
#include <gtest/gtest.h>

#include <thread>

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

// A text with no colon, with nothing before the colon or with letters that are not hexadecimal
// there gives 0, the number of no channel.
TEST(ScopeChannelEntry, NumberIsTheHexadecimalTextBeforeTheColon) {
    // Only the low 16 bits of a longer number are kept: 0x12345 becomes 0x2345.
    const std::pair<const char*, int> cases[] = {{"0:None", 0},       {"1:Speed", 1}, {"1F:Torque", 0x1F},
                                                 {"a:x", 10},         {":x", 0},      {"Speed", 0},
                                                 {"12345:x", 0x2345}, {"zz:x", 0},    {"", 0}};
    for (auto [text, number] : cases)
        EXPECT_EQ(ParseChannelNumber(text), number) << text;
    // The register carries the number with bit 15 set for a 32-bit channel: 0x1F | 0x8000 =
    // 0x801F.
    EXPECT_EQ(ScopeChannelRegisterValue(0x1F, true), 0x801F);
    EXPECT_EQ(ScopeChannelRegisterValue(0x1F, false), 0x1F);
}

// The stride is in bytes, 2 for a 16-bit channel and 4 for a 32-bit one, while the buffer size and
// the blocks count 16-bit registers. A size under 600 words, a failed read included, is planned as
// 600.
TEST(ScopeFrameLayout, StrideCountsOnlyChannelsWithANumberAndTheFrameFitsTheBuffers) {
    struct Case {
        const char* what;
        std::array<std::uint16_t, 4> numbers;
        std::array<bool, 4> wide;
        int bufferWords;
        int stride, points, words, blocks, lastBlock;
    };
    // First case: 2 + 4 = 6 bytes a point, 600 words are 1200 bytes, so 200 points in 12 blocks of
    // 50. Largest buffer: 65534 bytes over 16 give 4095 whole points, which need 32760 words, so
    // 655 full blocks and one of 10. The limit of 10000 is on points, not on words, as that case
    // shows.
    const Case cases[] = {
        {"16-bit ch1 and 32-bit ch3", {1, 0, 3, 0}, {false, false, true, false}, 600, 6, 200, 600, 12, 50},
        {"two 16-bit channels of 1000 words", {1, 2, 0, 0}, {}, 1000, 4, 500, 1000, 20, 50},
        {"32-bit box on no channel", {1, 0, 0, 0}, {false, true, false, false}, 600, 2, 600, 600, 12, 50},
        {"20000 words cut to the buffers", {5, 0, 0, 0}, {}, 20000, 2, 10000, 10000, 200, 50},
        {"below 600 words", {1, 0, 0, 0}, {}, 100, 2, 600, 600, 12, 50},
        {"a failed read of the size", {1, 0, 0, 0}, {}, -1, 2, 600, 600, 12, 50},
        {"largest buffer, four 32-bit",
         {1, 2, 3, 4},
         {true, true, true, true},
         32767,
         16,
         4095,
         32760,
         656,
         10},
        {"no channel", {0, 0, 0, 0}, {true, true, true, true}, 1000, 0, 0, 0, 0, 0},
        {"bit 15 alone is no channel", {0x8000, 2, 0, 0}, {}, 1000, 2, 1000, 1000, 20, 50},
    };
    for (const Case& c : cases) {
        ScopeChannelChoice choice{c.numbers, c.wide};
        const ScopeFrameLayout l = PlanScopeFrame(choice, c.bufferWords);
        EXPECT_EQ(l.stride, c.stride) << c.what;
        EXPECT_EQ(l.points, c.points) << c.what;
        EXPECT_EQ(l.words, c.words) << c.what;
        EXPECT_EQ(l.blocks, c.blocks) << c.what;
        // Without a channel there are 0 blocks, so this asks for block -1 and expects 0 registers.
        EXPECT_EQ(l.BlockRegisters(l.blocks - 1), c.lastBlock) << c.what;
    }
}

// A point's channels lie side by side, high byte first: here 2 bytes of channel 1 and then 4 of
// channel 3, with no gap for the two unused channels.
TEST(ScopeFrameDecoding, PointMajorBigEndianSigned) {
    ScopeFrame frame;
    frame.choice = {{1, 0, 3, 0}, {false, false, true, false}};
    frame.layout = PlanScopeFrame(frame.choice, 600);
    frame.samples[1][0] = 99; // a channel outside the frame keeps what it holds: the page clears first
    std::vector<std::uint8_t> bytes = {0xFF, 0xF4, 0x01, 0x00, 0x00, 0x01,  // -12, 0x01000001
                                       0x80, 0x00, 0xFF, 0xFF, 0xFF, 0xFF}; // -32768, -1
    // 600 words are 1200 bytes; the points after the first two decode as 0.
    bytes.resize(1200, 0);
    DecodeScopeFrame(bytes, frame);
    EXPECT_EQ(frame.samples[0][0], -12);
    EXPECT_EQ(frame.samples[2][0], 0x01000001); // exact: beyond a float's 24 bits
    EXPECT_EQ(frame.samples[0][1], -32768);
    EXPECT_EQ(frame.samples[2][1], -1);
    EXPECT_EQ(frame.samples[1][0], 99);
    EXPECT_EQ(frame.samples[0].size(), static_cast<std::size_t>(SCOPE_BUFFER_POINTS));

    ScopeFrame shortFrame;
    shortFrame.choice = frame.choice;
    shortFrame.layout = frame.layout;
    // The first two bytes give channel 1 its 5. The third is only the start of channel 3's four
    // bytes, so that sample stays 0 instead of taking a partial value.
    DecodeScopeFrame({0x00, 0x05, 0x00}, shortFrame); // fewer bytes than the layout: nothing beyond
    EXPECT_EQ(shortFrame.samples[0][0], 5);
    EXPECT_EQ(shortFrame.samples[2][0], 0);
}

// ---- Against the simulated drive ----

HWND Page() {
    // A made-up handle that stands for the page's window. The tests only pass it on and compare
    // it, so it needs no real window.
    return reinterpret_cast<HWND>(0x5C0E);
}

// Collects the messages sent to Page() while it lives. The sink captures this object, so the
// destructor must take the sink away before the members go.
class PostedMessages {
public:
    PostedMessages() {
        platform::SetMessageSink([this](platform::Delivery, HWND wnd, UINT msg, WPARAM w, LPARAM l) {
            if (wnd == Page()) {
                // The sampling workers post from their own threads while the test thread may be
                // reading, so both sides take the lock.
                std::lock_guard<std::mutex> lock(m_lock);
                m_seen.push_back({msg, w, l});
            }
            return LRESULT{0};
        });
    }
    ~PostedMessages() { platform::SetMessageSink(nullptr); }
    struct Message {
        UINT msg;
        WPARAM w;
        LPARAM l;
    };
    // Returns a copy made under the lock, so a caller can go through it while more messages
    // arrive.
    std::vector<Message> Of(UINT msg) {
        std::lock_guard<std::mutex> lock(m_lock);
        std::vector<Message> out;
        for (const Message& m : m_seen)
            if (m.msg == msg)
                out.push_back(m);
        return out;
    }

private:
    std::mutex m_lock;
    std::vector<Message> m_seen;
};

// Each test gets a fresh drive, fresh flags and an empty mailbox, but g_MultiConnect is global and
// has to be opened and closed around every test.
class ScopeSamplingIntegration : public testing::Test {
protected:
    void SetUp() override {
        testutil::OpenArbiter(g_MultiConnect, dir, drive);
        drive.SetPacing(false);
    }
    // Runs before the members are destroyed, so the global connection is closed while the
    // simulated drive still exists.
    void TearDown() override { testutil::CloseArbiter(g_MultiConnect); }

    // Writes the channel registers and arms the drive, as the page does before a frame.
    void Arm(const ScopeChannelChoice& choice) {
        // All four registers are written, the unused ones with 0, so no channel of an earlier
        // choice stays selected. The start command comes last, when the drive already has its
        // channels.
        for (int k = 0; k < 4; ++k)
            g_MultiConnect.WriteAddressValue(
                static_cast<unsigned short>(REG_SCOPE_CHANNEL + k),
                static_cast<short>(ScopeChannelRegisterValue(choice.numbers[k], choice.wide[k])));
        g_MultiConnect.WriteAddressValue(REG_SCOPE_COMMAND, static_cast<short>(SCOPE_START));
    }
    // A trigger word of 0 asks for an untriggered frame. For a triggered one the test also sets
    // REG_SCOPE_TRIGGER itself, as this only describes the frame to the worker.
    SingleFrameRequest Request(const ScopeChannelChoice& choice, int words, short trigger = 0) {
        SingleFrameRequest r;
        r.page = Page();
        r.choice = choice;
        r.bufferWords = words;
        r.timeoutMs = 5000;
        r.triggerWord = trigger;
        return r;
    }

    testutil::TempDir dir;
    sim::DriveSim drive;
    // Built on drive, so it must stay declared after it: members are destroyed in reverse order.
    sim::MainDrive main{drive};
    PostedMessages posted;
    // Both flags are handed to the workers by reference and read there while the test thread sets
    // them, hence atomic. The tests stop a worker through stopFlag and leave stop false.
    std::atomic<int> stopFlag{0};
    std::atomic<bool> stop{false};
    ScopeFrameMailbox mailbox;
};

TEST_F(ScopeSamplingIntegration, UntriggeredFrameHoldsWhatTheDriveRecorded) {
    const ScopeChannelChoice choice{{1, 0, 3, 4}, {false, true, true, false}}; // ch2: 32-bit box, no channel
    g_MultiConnect.WriteAddressValue(REG_SCOPE_POINTS, 1000);
    Arm(choice);
    ASSERT_EQ(RunSingleFrame(Request(choice, 1000), stopFlag, stop, mailbox), SingleFrameEnd::Ready);
    std::optional<ScopeFrame> frame = mailbox.Take();
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->layout.points, 250); // 2000 bytes over 2 + 4 + 2
    EXPECT_TRUE(frame->failedBlocks.empty());
    for (int i = 0; i < frame->layout.points; ++i) {
        ASSERT_EQ(frame->samples[0][i], sim::MainDrive::ScopeSignal(1, i)) << i;
        ASSERT_EQ(frame->samples[2][i], sim::MainDrive::ScopeSignal(3, i)) << i;
        ASSERT_EQ(frame->samples[3][i], sim::MainDrive::ScopeSignal(4, i)) << i;
        // The ticked 32-bit box of channel 2 adds no bytes to the stride, and its samples stay 0.
        ASSERT_EQ(frame->samples[1][i], 0);
    }
    // A value above 2^24 shows that both words of the 32-bit channel arrived, since one word
    // cannot hold it.
    EXPECT_GT(frame->samples[2][1], 1 << 24);
    EXPECT_EQ(posted.Of(WM_SCOPE_FRAME_READY).size(), 1u);
    const auto progress = posted.Of(WM_PROGRESS);
    ASSERT_FALSE(progress.empty());
    // The last progress message must report the full count: blocks done in w, blocks in all in l.
    EXPECT_EQ(progress.back().w, 20u); // 1000 words in 20 blocks
    EXPECT_EQ(progress.back().l, 20);
}

TEST_F(ScopeSamplingIntegration, TriggeredFrameWaitsForTheTriggerAndStopEndsTheWaitSoon) {
    const ScopeChannelChoice choice{{2, 0, 0, 0}, {}};
    g_MultiConnect.WriteAddressValue(REG_SCOPE_TRIGGER, 0x0101);
    Arm(choice);
    // Written by the worker thread and read only after join(), which makes the plain variable
    // sufficient.
    SingleFrameEnd end{};
    std::thread worker([&] { end = RunSingleFrame(Request(choice, 4000, 0x0101), stopFlag, stop, mailbox); });
    std::this_thread::sleep_for(700ms); // far beyond the untriggered frame's 0.5 s
    // The drive is still armed after the sleep, so the frame that follows is due to the trigger
    // fired next and not to elapsed time.
    EXPECT_TRUE(main.ScopeArmed());
    EXPECT_TRUE(main.FireScopeTrigger());
    worker.join();
    ASSERT_EQ(end, SingleFrameEnd::Ready);
    const std::optional<ScopeFrame> frame = mailbox.Take();
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->samples[0][50], sim::MainDrive::ScopeSignal(2, 50));
    EXPECT_TRUE(posted.Of(WM_PROGRESS).size() > 0);

    // Armed again; this time the user stops.
    Arm(choice);
    std::thread stopper([&] {
        std::this_thread::sleep_for(500ms);
        stopFlag = 1;
    });
    std::optional<Clock::time_point> stoppedAt;
    // The thread object can be assigned again only because it was joined above; assigning to one
    // still joinable ends the program.
    worker =
        std::thread([&] { end = RunSingleFrame(Request(choice, 4000, 0x0101), stopFlag, stop, mailbox); });
    stopper.join();
    // Taken once the stopper has ended, so just after the flag was set. The 300 ms below therefore
    // cover the worker's reaction and not the 500 ms before the stop.
    stoppedAt = Clock::now();
    worker.join();
    EXPECT_EQ(end, SingleFrameEnd::GaveUp);
    EXPECT_LT(Clock::now() - *stoppedAt, 300ms);
    // The first frame was taken above and a worker that gives up puts none in, so the mailbox is
    // empty.
    EXPECT_FALSE(mailbox.Take());
}

TEST_F(ScopeSamplingIntegration, AFailedBlockIsListedAndReadsZeroNotAnEarlierFrame) {
    // With a single 16-bit channel one register is one sample, so the indexes below equal the
    // offsets in the drive's buffer.
    const ScopeChannelChoice choice{{1, 0, 0, 0}, {}};
    Arm(choice);
    ASSERT_EQ(RunSingleFrame(Request(choice, 4000), stopFlag, stop, mailbox), SingleFrameEnd::Ready);
    ASSERT_TRUE(mailbox.Take());
    // Offset 100 lies in block 100 / 50 = 2, which covers samples 100 to 149. The whole block is
    // lost with this one register, but the frame still ends as Ready.
    main.FailRegister(REG_SCOPE_BUFFER + 100, sim::MainDrive::Access::Read); // block 2
    Arm(choice);
    ASSERT_EQ(RunSingleFrame(Request(choice, 4000), stopFlag, stop, mailbox), SingleFrameEnd::Ready);
    const std::optional<ScopeFrame> frame = mailbox.Take();
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->failedBlocks, std::vector<int>{2});
    // The samples next to the gap on both sides, 99 and 150, keep their own values: a failed block
    // does not shift the later ones.
    EXPECT_EQ(frame->samples[0][99], sim::MainDrive::ScopeSignal(1, 99));
    for (int i = 100; i < 150; ++i)
        ASSERT_EQ(frame->samples[0][i], 0) << i;
    EXPECT_EQ(frame->samples[0][150], sim::MainDrive::ScopeSignal(1, 150));
}

// With no channel the stride is 0 and there is nothing to read, which has its own result, apart
// from GaveUp, and posts no ready message.
TEST_F(ScopeSamplingIntegration, NoChannelEndsAfterTheWaitWithoutAFrame) {
    const ScopeChannelChoice none{};
    Arm(none);
    EXPECT_EQ(RunSingleFrame(Request(none, 4000), stopFlag, stop, mailbox), SingleFrameEnd::NoChannel);
    EXPECT_TRUE(posted.Of(WM_SCOPE_FRAME_READY).empty());
}

TEST_F(ScopeSamplingIntegration, ASilentDriveNeverCompletesAFrame) {
    const ScopeChannelChoice choice{{1, 0, 0, 0}, {}};
    Arm(choice);
    main.FailRegister(REG_STATUS_WORD, sim::MainDrive::Access::Read);
    std::this_thread::sleep_for(600ms); // the recording is due; the drive no longer answers
    SingleFrameRequest r = Request(choice, 4000);
    r.timeoutMs = 800;
    // Neither stop flag is set here: GaveUp also stands for a frame that did not come in time, not
    // just for a stop by the user.
    EXPECT_EQ(RunSingleFrame(r, stopFlag, stop, mailbox), SingleFrameEnd::GaveUp);
}

TEST_F(ScopeSamplingIntegration, LiveSamplingQueuesTheSignalsAtTheIntervalUntilStopped) {
    // Only the channel registers are written. Live sampling reads current values, so the drive is
    // not armed.
    for (int k = 0; k < 4; ++k)
        g_MultiConnect.WriteAddressValue(static_cast<unsigned short>(REG_SCOPE_CHANNEL + k),
                                         static_cast<short>(k + 1));
    LiveSampleQueue queue;
    std::vector<double> times;
    LiveEnd end{};
    const auto started = std::chrono::steady_clock::now();
    // The worker fills times while it runs; the test reads it only after the join.
    std::thread worker([&] { end = RunLiveSampling(Page(), 50, stopFlag, stop, queue, &times); });
    std::this_thread::sleep_for(1020ms);
    stopFlag = 1;
    worker.join();
    const auto ran =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
    EXPECT_EQ(end, LiveEnd::Stopped);
    const std::vector<LiveSample> samples = queue.TakeAll();
    // At most one a 50 ms interval of the time it ran; fewer when a busy machine holds the worker up (the
    // schedule then starts afresh), so the least is only that it kept sampling.
    ASSERT_GE(samples.size(), 10u);
    // The first sample falls at the start, hence the + 1: a run of 1020 ms allows 1020 / 50 + 1 =
    // 21.
    ASSERT_LE(samples.size(), static_cast<std::size_t>(ran.count() / 50 + 1));
    // One message is posted for each sample queued.
    EXPECT_EQ(posted.Of(WM_SCOPE_LIVE_SAMPLES).size(), samples.size());
    for (const LiveSample& s : samples) {
        EXPECT_GE(s.values[0], -1000);
        EXPECT_LT(s.values[0], 1000);
        // Channel 3 is beyond 24 bits here too, so live values are not cut to one word.
        EXPECT_GT(s.values[2], 1 << 24);
        EXPECT_LE(s.values[3], -100);
    }
    // The samples keep the interval's schedule: the usual gap is the interval (a hold-up of a busy
    // machine is one long gap, and the catching up after it a short one, which the median passes
    // over; a sampler that skipped or doubled its ticks moves it).
    std::vector<double> gaps;
    for (std::size_t i = 1; i < times.size(); ++i)
        gaps.push_back(times[i] - times[i - 1]);
    ASSERT_FALSE(gaps.empty());
    std::sort(gaps.begin(), gaps.end());
    // The middle of the sorted gaps, in milliseconds.
    EXPECT_NEAR(gaps[gaps.size() / 2], 50, 2);

    // A drive that stops answering ends the sampling.
    stopFlag = 0;
    main.FailRegister(REG_SCOPE_LIVE, sim::MainDrive::Access::Read);
    EXPECT_EQ(RunLiveSampling(Page(), 50, stopFlag, stop, queue), LiveEnd::ReadFailed);
}

TEST_F(ScopeSamplingIntegration, StopAbortsTheDrivesRecording) {
    // With a trigger set, the recording waits instead of completing by itself, which leaves time
    // to stop it.
    g_MultiConnect.WriteAddressValue(REG_SCOPE_TRIGGER, 0x0002);
    Arm({{1, 0, 0, 0}, {}});
    // Bit 0 of the status word is clear while the drive waits and must still be clear after the
    // stop, so an abort does not look like a change of state to a reader of that bit.
    EXPECT_EQ(g_MultiConnect.ReadAddressValue(REQUEST_PRIORITY_NORMAL, REG_STATUS_WORD) & 1, 0);
    g_MultiConnect.WriteAddressValue(REG_SCOPE_COMMAND, static_cast<short>(SCOPE_STOP));
    // False because nothing is armed any more; on an armed drive the same call returns true.
    EXPECT_FALSE(main.FireScopeTrigger());
    EXPECT_EQ(g_MultiConnect.ReadAddressValue(REQUEST_PRIORITY_NORMAL, REG_STATUS_WORD) & 1, 0);
    EXPECT_EQ(main.ScopeStops(), 1);
}

} // namespace
