// pr_bench: the PR window on a simulated drive paced at 38400 baud.
//  1. Opening the window (its upload of the 11 value blocks and the 44 plane blocks, from the click to
//     the window free again) and a download (11 block writes) against the wire time of their plan
//     (target: within 1.05 x), and what they sent against the plan.
//  2. The emergency stop of the hand operation page clicked while an upload runs: from its button's
//     click reaching the handler to the drive taking the 32-bit stop write (target: within 60 ms, the block
//     read it may wait for and its own write).
#include "PageBench.h"

#include "core/MultiConnect.h"
#include "platform/Messages.h"
#include "pr/PrHandOperation.h"
#include "pr/PrModeSetting.h"
#include "pr/PrRegisters.h"

#include <QAbstractButton>

#include <atomic>
#include <thread>

namespace {

constexpr double kTarget = 1.05;

// The PR area moves in blocks of 50 registers, the last of 12.
bench::WirePlan ReadBlocks(int planes) {
    return bench::WirePlan{}.Read(50, 10 * planes).Read(12, planes);
}

// The factory's test whether the drive offers PR paths, then the values and the four planes.
bench::WirePlan OpeningPlan() {
    return bench::WirePlan{}.Read(1).Add(ReadBlocks(1 + 4));
}

bench::WirePlan DownloadPlan() {
    return bench::WirePlan{}.WriteBlock(50, 10).WriteBlock(12);
}

// A 32-bit write of the stop command to the trigger.
bool IsStopWrite(const sim::Bytes& request) {
    return request.size() == 10 && request[1] == 0x06 && ((request[2] << 8) | request[3]) == REG_PR_TRIGGER &&
           ((request[6] << 8) | request[7]) == PR_TRIGGER_ESTOP;
}

} // namespace

int main(int argc, char** argv) {
    bench::PageBench rig("pr_bench", argc, argv);
    if (!rig.Ok())
        return bench::Figures::kFailed;
    rig.main->SetPrValues();
    constexpr int kRounds = 5;

    // 1. Opening: the page's upload with the planes.
    bench::PlannedRuns opening(OpeningPlan()), download(DownloadPlan());
    for (int round = 0; round < kRounds; ++round) {
        if (!rig.TimeOpening<CPrModeSetting>(
                CPrModeSetting::kPageId, [](CPrModeSetting& page) { return !page.IsBusy(); }, opening))
            return rig.Fail("the PR window did not finish its upload");
        if (round + 1 < kRounds)
            rig.ClosePage(CPrModeSetting::kPageId);
    }
    auto* page = dynamic_cast<CPrModeSetting*>(rig.window->FindPage(CPrModeSetting::kPageId));
    auto* hand = page ? dynamic_cast<CPrHandOperation*>(page->Page(PR_TAB_HAND)) : nullptr;
    if (!hand)
        return rig.Fail("no PR window with its hand operation page");

    // Downloads.
    for (int round = 0; round < kRounds; ++round) {
        bool ended = false;
        download.Time(rig.tally, [&] {
            page->Item<QAbstractButton>(CPrModeSetting::ID_DOWNLOAD)->click();
            ended = testutil::WaitFor([&] { return !page->IsBusy(); }, 10000);
        });
        if (!ended)
            return rig.Fail("the download did not end");
    }

    // 2. Emergency stop during an upload.
    std::atomic<std::int64_t> stopSeen{0};
    rig.drive.SetRequestObserver([&](const sim::Bytes& request) {
        if (IsStopWrite(request))
            stopSeen = bench::Clock::now().time_since_epoch().count();
    });
    QAbstractButton* stop = hand->Item<QAbstractButton>(CPrHandOperation::IDC_ESTOP);
    std::vector<double> stopMs;
    for (int round = 0; round < 10; ++round) {
        page->Item<QAbstractButton>(CPrModeSetting::ID_UPLOAD)->click();
        // Somewhere within the upload's blocks.
        std::this_thread::sleep_for(std::chrono::milliseconds(40 + 23 * round));
        stopSeen = 0;
        const auto click = bench::Clock::now();
        stop->click();
        if (stopSeen == 0 || !page->IsBusy())
            return rig.Fail("the stop did not reach the drive during the upload");
        stopMs.push_back(bench::Ms(bench::Clock::duration(stopSeen.load()) - click.time_since_epoch()));
        if (!testutil::WaitFor([&] { return !page->IsBusy(); }, 10000))
            return rig.Fail("the upload did not end");
    }
    rig.drive.SetRequestObserver(nullptr);

    std::printf(
        "PR window, simulated drive at 38400 baud 8N1, medians of %d: opening %.1f ms, download %.1f ms; "
        "wire time of their plans %.1f and %.1f ms; emergency stop during an upload %.1f ms median of "
        "10\n",
        kRounds, opening.MedianMs(), download.MedianMs(), opening.Plan().WireMs(), download.Plan().WireMs(),
        bench::Median(stopMs));
    bench::Figures figures;
    opening.Report(figures, "PR window opening", kTarget);
    download.Report(figures, "PR download", kTarget);
    figures.AtMost("PR emergency stop, click to the drive, at most of 10",
                   *std::max_element(stopMs.begin(), stopMs.end()), 60, "ms", 1);
    return figures.ExitCode();
}
