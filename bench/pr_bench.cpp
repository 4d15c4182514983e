// pr_bench: the PR window on a simulated drive paced at 38400 baud. Opening the window (its upload
// of the 11 value blocks and the 44 plane blocks, from the click to the window free again) and a
// download (11 block writes) against the wire time of the bytes exchanged meanwhile (target: within
// 1.15 x); an emergency stop written from the window's thread while an upload runs, from the click
// to the drive taking the request (target: within 100 ms).
#include "PageBench.h"

#include "core/MultiConnect.h"
#include "platform/Messages.h"
#include "pr/PrModeSetting.h"

#include <QAbstractButton>

#include <atomic>
#include <thread>

int main(int argc, char** argv) {
    bench::PageBench rig("pr_bench", argc, argv);
    if (!rig.Ok())
        return 1;
    rig.main->SetPrValues();
    constexpr int kRounds = 5;
    auto window = [&]() {
        return dynamic_cast<CPrModeSetting*>(rig.window->FindPage(CPrModeSetting::kPageId));
    };

    // Opening: the page's upload with the planes.
    std::vector<double> openMs, openRatio;
    for (int round = 0; round < kRounds; ++round) {
        double took = 0, wire = 0;
        std::uint64_t bytes = 0;
        if (!rig.TimeOpening<CPrModeSetting>(
                CPrModeSetting::kPageId, [](CPrModeSetting& page) { return !page.IsBusy(); }, took, wire,
                bytes))
            return rig.Fail("the PR window did not finish its upload");
        openMs.push_back(took);
        openRatio.push_back(took / wire);
        if (round + 1 < kRounds)
            rig.ClosePage(CPrModeSetting::kPageId);
    }
    CPrModeSetting* page = window();
    if (!page)
        return rig.Fail("no PR window");

    // Downloads.
    std::vector<double> downMs, downRatio;
    for (int round = 0; round < kRounds; ++round) {
        const std::uint64_t before = rig.drive.BytesOnLine();
        const auto start = bench::Clock::now();
        page->Item<QAbstractButton>(CPrModeSetting::ID_DOWNLOAD)->click();
        if (!testutil::WaitFor([&] { return !page->IsBusy(); }, 10000))
            return rig.Fail("the download did not end");
        const double took = bench::Ms(bench::Clock::now() - start);
        downMs.push_back(took);
        downRatio.push_back(took / bench::WireMs(rig.drive.BytesOnLine() - before));
    }

    // Emergency stop during an upload: the time from the click to the drive taking the write.
    std::atomic<std::int64_t> stopSeen{0};
    rig.drive.SetRequestObserver([&](const sim::Bytes& request) {
        if (request.size() >= 6 && request[1] == 0x06 && ((request[2] << 8) | request[3]) == REG_PR_TRIGGER)
            stopSeen = bench::Clock::now().time_since_epoch().count();
    });
    std::vector<double> stopMs;
    for (int round = 0; round < 10; ++round) {
        page->Item<QAbstractButton>(CPrModeSetting::ID_UPLOAD)->click();
        // Somewhere within the upload's blocks.
        std::this_thread::sleep_for(std::chrono::milliseconds(40 + 23 * round));
        stopSeen = 0;
        const auto click = bench::Clock::now();
        g_MultiConnect.WriteAddressValue(REG_PR_TRIGGER, PR_TRIGGER_ESTOP);
        if (stopSeen == 0 || !page->IsBusy())
            return rig.Fail("the stop did not reach the drive during the upload");
        stopMs.push_back(bench::Ms(bench::Clock::duration(stopSeen.load()) - click.time_since_epoch()));
        if (!testutil::WaitFor([&] { return !page->IsBusy(); }, 10000))
            return rig.Fail("the upload did not end");
    }
    rig.drive.SetRequestObserver(nullptr);

    const double openRatioMedian = bench::Median(openRatio), downRatioMedian = bench::Median(downRatio);
    const double stopMax = *std::max_element(stopMs.begin(), stopMs.end());
    std::printf("PR window, simulated drive at 38400 baud 8N1, medians of %d\n", kRounds);
    std::printf(
        "opening   %7.1f ms, %.3f x the wire time (11 value and 44 plane blocks; target <= 1.15: %s)\n",
        bench::Median(openMs), openRatioMedian, bench::Met(openRatioMedian <= 1.15));
    std::printf("download  %7.1f ms, %.3f x the wire time (11 blocks; target <= 1.15: %s)\n",
                bench::Median(downMs), downRatioMedian, bench::Met(downRatioMedian <= 1.15));
    std::printf("stop      %7.1f ms median, %.1f ms at most of 10, click to the drive during an upload "
                "(target <= 100: %s)\n",
                bench::Median(stopMs), stopMax, bench::Met(stopMax <= 100));
    return 0;
}
