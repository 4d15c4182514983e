// wizard_bench: the set-up wizard against a simulated drive paced at 38400 baud, with 16 input and
// 6 output pins.
//  1. Each stage (the summary, steps 1 to 7) against the wire time of its exchanges (target: within
//     1.2 x).
//  2. The wizard opened from the main window and shown with its eleven pages, offscreen (target:
//     under 100 ms plus the wire time of the summary's exchanges).
//
//   wizard_bench [rounds, default 5]
#include "PageBench.h"
#include "params/ParaGuide.h"

#include <functional>

namespace {

using bench::Clock;
using bench::Median;
using bench::Ms;
using bench::WireMs;

struct Sample {
    double ms = 0, wire = 0;
    std::uint64_t bytes = 0;
};

Sample Measure(sim::DriveSim& drive, const std::function<void()>& act) {
    const std::uint64_t before = drive.BytesOnLine();
    const auto start = Clock::now();
    act();
    Sample s;
    s.ms = Ms(Clock::now() - start);
    s.bytes = drive.BytesOnLine() - before;
    s.wire = WireMs(s.bytes);
    return s;
}

} // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    bench::PageBenchOptions options;
    options.identity.inputs = 16;
    options.identity.outputs = 6;
    bench::PageBench rig("wizard_bench", argc, argv, options);
    if (!rig.Ok())
        return 1;
    rig.main->SetCommandInputValues();
    sim::DriveSim& drive = rig.drive;
    CVrmPrjDlg& window = *rig.window;
    window.resize(1600, 1000);

    constexpr int kStages = 8; // the summary, steps 1 to 7
    std::vector<std::vector<double>> ratios(kStages);
    std::vector<Sample> last(kStages);
    std::vector<double> openRatios;
    Sample open, summary;
    for (int r = 0; r < rounds; ++r) {
        // 2. Opening: the page with its summary, then its eleven pages.
        CParaGuide* page = nullptr;
        open = Measure(drive, [&] {
            window.OpenPage(CParaGuide::kPageId);
            page = dynamic_cast<CParaGuide*>(window.FindPage(CParaGuide::kPageId));
            if (page)
                page->CreatePages();
            QApplication::processEvents();
        });
        if (!page || !page->PagesCreated() || !page->isVisible())
            return rig.Fail("the wizard did not open");

        // 1. The stages, forward, then the summary again by the step buttons' way back.
        for (int step = 1; step < kStages; ++step) {
            const Sample s = Measure(drive, [&] { page->OnNext(); });
            ratios[static_cast<std::size_t>(step)].push_back(s.ms / s.wire);
            last[static_cast<std::size_t>(step)] = s;
        }
        summary = Measure(drive, [&] { page->RefreshSummary(); });
        ratios[0].push_back(summary.ms / summary.wire);
        last[0] = summary;
        // What opening took beyond the wire time of the summary's exchanges.
        openRatios.push_back(open.ms - summary.wire);
        if (page->Step() != 7)
            return rig.Fail("the wizard did not reach step 7");
        window.OnPageClosed(page);
        testutil::Pump();
    }

    const char* names[kStages] = {"summary (16 + 6 pins)", "1 motor",           "2 control mode",
                                  "3 command input",       "4 electronic gear", "5 pulse output",
                                  "6 I/O functions",       "7 save page"};
    bool allMet = true;
    for (int k = 0; k < kStages; ++k) {
        const auto i = static_cast<std::size_t>(k);
        const double median = Median(ratios[i]);
        allMet = allMet && median <= 1.2;
        std::printf("stage %-22s last %7.1f ms, wire %7.1f ms (%5llu bytes); ratio median %.3f of %d (worst "
                    "%.3f) (target <= 1.2: %s)\n",
                    names[k], last[i].ms, last[i].wire, static_cast<unsigned long long>(last[i].bytes),
                    median, rounds, *std::max_element(ratios[i].begin(), ratios[i].end()),
                    bench::Met(median <= 1.2));
    }
    const double overhead = Median(openRatios);
    std::printf(
        "open the wizard with its eleven pages: last %.1f ms (wire of all its %llu bytes %.1f ms, of the "
        "summary's %.1f ms); beyond the summary's wire median %.1f ms of %d (target < 100 ms: %s)\n",
        open.ms, static_cast<unsigned long long>(open.bytes), open.wire, summary.wire, overhead, rounds,
        bench::Met(overhead < 100.0));
    return allMet && overhead < 100.0 ? 0 : 2;
}
