// scope_sample_bench: the oscilloscope's sampling against a simulated drive paced at 38400 baud,
// with the main window's 200 ms status poll running.
//  1. A single frame of 10000 words (one 16-bit channel, 200 blocks of 50 registers), from the
//     drive reporting the buffer complete to the frame handed over: the time against the wire time
//     of its plan and of the status polls beside it (target: within 1.05 x), and what it sent
//     against the plan.
//  2. Live sampling at 50 ms for a minute, timed where the drive receives the reads: their mean
//     period (target: within 1 % of 50 ms) and the longest gap between two of them (target: no gap
//     over two intervals).
//
//   scope_sample_bench [seconds of live sampling, default 60] [frames, default 5]
#include "PageBench.h"
#include "core/AppMessages.h"
#include "platform/Messages.h"
#include "scope/ScopeRegisters.h"
#include "scope/ScopeSampling.h"

#include <mutex>
#include <thread>

namespace {

using bench::Clock;
using bench::Ms;

// The frame's 10000 words in 200 reads of 50 registers.
bench::WirePlan FramePlan() {
    return bench::WirePlan{}.Read(50, 200);
}

bool ArmFrame(bench::PageBench& rig) {
    g_MultiConnect.WriteAddressValue(REG_SCOPE_POINTS, 10000);
    g_MultiConnect.WriteAddressValue(REG_SCOPE_CHANNEL, 1);
    for (int k = 1; k < 4; ++k)
        g_MultiConnect.WriteAddressValue(static_cast<unsigned short>(REG_SCOPE_CHANNEL + k), 0);
    if (g_MultiConnect.WriteAddressValue(REG_SCOPE_COMMAND, static_cast<short>(SCOPE_START)) !=
        static_cast<short>(SCOPE_START))
        return false;
    // The drive records 10000 points of 0.125 ms: complete after 1.25 s.
    return testutil::WaitFor([&] { return !rig.main->ScopeArmed(); }, 5000);
}

} // namespace

int main(int argc, char** argv) {
    const int liveSeconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 60;
    const int frames = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    bench::PageBench rig("scope_sample_bench", argc, argv);
    if (!rig.Ok())
        return 1;
    const HWND page = rig.window->GetSafeHwnd();

    // The connection as the main window takes it: parameters read once, then the status poll.
    SendMessage(page, WM_DRIVE_CONNECTED, 0, 0);
    if (!testutil::WaitFor([&] { return rig.window->ParameterReader().IsRunning(); }, 3000) ||
        !testutil::WaitFor([&] { return !rig.window->ParameterReader().IsRunning(); }, 60000))
        return rig.Fail("the parameter reading did not end");

    // 1. Frames.
    bench::Figures figures;
    // Before them, the worker reads the status word once to see the frame complete, as the poll does.
    bench::PlannedRuns runs(FramePlan());
    runs.WithReadsLikeThePoll(bench::WirePlan{}.Read(1));
    for (int f = 0; f < frames; ++f) {
        if (!ArmFrame(rig))
            return rig.Fail("the drive did not record a frame");
        SingleFrameRequest request;
        request.page = page;
        request.choice.numbers = {1, 0, 0, 0};
        request.bufferWords = 10000;
        request.timeoutMs = 5000;
        std::atomic<int> stopFlag{0};
        std::atomic<bool> stop{false};
        ScopeFrameMailbox mailbox;
        SingleFrameEnd end{};
        rig.tally.Take();
        const auto start = Clock::now();
        std::atomic<bool> done{false};
        std::thread worker([&] {
            end = RunSingleFrame(request, stopFlag, stop, mailbox);
            done = true;
        });
        while (!testutil::WaitFor([&] { return done.load(); }, 50)) {
        }
        worker.join();
        const double took = Ms(Clock::now() - start);
        const bench::LineTally::Seen seen = rig.tally.Take();
        const std::optional<ScopeFrame> frame = mailbox.Take();
        if (end != SingleFrameEnd::Ready || !frame || !frame->failedBlocks.empty() ||
            frame->layout.blocks != 200)
            return rig.Fail("the frame was not read whole");
        if (seen.polls.requests < 2)
            return rig.Fail("the status poll did not run");
        runs.Add(took, seen);
    }
    std::printf(
        "single frame of 10000 words (200 blocks), status poll running: median %.0f ms of %d; wire time "
        "of its plan %.0f ms\n",
        runs.MedianMs(), frames, runs.Plan().WireMs());
    runs.Report(figures, "scope frame of 10000 words", 1.05);

    // 2. Live sampling at 50 ms, timed where the drive receives the reads of the live values.
    constexpr int kInterval = 50;
    std::mutex lock;
    std::vector<double> times;
    const auto origin = Clock::now();
    rig.drive.SetRequestObserver([&](const sim::Bytes& r) {
        if (r.size() == 8 && r[1] == 0x03 && ((r[2] << 8) | r[3]) == REG_SCOPE_LIVE) {
            std::lock_guard<std::mutex> g(lock);
            times.push_back(Ms(Clock::now() - origin));
        }
    });
    std::atomic<int> stopFlag{0};
    std::atomic<bool> stop{false};
    LiveSampleQueue queue;
    LiveEnd end{};
    std::thread worker([&] { end = RunLiveSampling(page, kInterval, stopFlag, stop, queue); });
    const auto until = Clock::now() + std::chrono::seconds(liveSeconds);
    while (Clock::now() < until) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        queue.TakeAll();
    }
    stopFlag = 1;
    worker.join();
    rig.drive.SetRequestObserver(nullptr);
    std::lock_guard<std::mutex> g(lock);
    if (end != LiveEnd::Stopped || times.size() < 3)
        return rig.Fail("live sampling ended early");
    double longest = 0;
    for (std::size_t i = 1; i < times.size(); ++i)
        longest = std::max(longest, times[i] - times[i - 1]);
    const double mean = (times.back() - times.front()) / static_cast<double>(times.size() - 1);
    std::printf(
        "live sampling at %d ms for %d s, status poll running: the drive received %zu reads, mean period "
        "%.3f ms, longest gap %.1f ms\n",
        kInterval, liveSeconds, times.size(), mean, longest);
    figures.Within("live scope sampling at 50 ms: mean period at the drive", mean, kInterval,
                   0.01 * kInterval, "ms");
    figures.AtMost("live scope sampling at 50 ms: longest gap at the drive", longest, 2 * kInterval, "ms", 1);
    return figures.ExitCode();
}
