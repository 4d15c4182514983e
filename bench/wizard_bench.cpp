// wizard_bench: the set-up wizard against a simulated drive paced at 38400 baud, with 16 input and
// 6 output pins.
//  1. Each stage (the summary, steps 1 to 7) against the wire time of its plan (target: within
//     1.15 x), and what it sent against the plan.
//  2. The wizard opened from the main window and shown with its eleven pages, offscreen (target:
//     under 75 ms beyond the wire time of its plan), and what it sent against the plan.
//
//   wizard_bench [rounds, default 5]
#include "PageBench.h"
#include "params/ParaGuide.h"

namespace {

using bench::Clock;
using bench::Median;
using bench::Ms;

constexpr int kStages = 8; // the summary, steps 1 to 7

constexpr int kInputs = 16, kOutputs = 6;
constexpr double kStageTarget = 1.15;

// What each stage reads and writes by its plan: the summary, then steps 1 to 7, each of which writes
// the page of the step before and reads its own (32-bit parameters unless said otherwise).
bench::WirePlan StagePlan(int stage) {
    bench::WirePlan plan;
    switch (stage) {
    case 0: // motor number and encoder, control mode, command mode, gear, pulse output; pin count, pins
        return plan.Read32(6).Read(1).Read32(kInputs + kOutputs);
    case 1: // motor number and encoder, then its four rated values and the encoder again
        return plan.Read32(2 + 5);
    case 2: // control mode; the motor's number and its four rated values
        return plan.Read32(1).Write32(5);
    case 3: // control mode; the position command page's five values
        return plan.Write32(1).Read32(5);
    case 4: // the command page; the gear page's three values
        return plan.Write32(4).Read32(3);
    case 5: // the gear page; the pulse output page's two values
        return plan.Write32(3).Read32(2);
    case 6: // the pulse output page; each tab's pin count and pins
        return plan.Write32(2).Read(1, 2).Read32(kInputs + kOutputs);
    default: // every pin's function
        return plan.Write32(kInputs + kOutputs);
    }
}

// The summary, and what the pages read as they are made: the control-mode mask, the control mode
// (the gear page's) and the two supported-function maps of the I/O tabs.
bench::WirePlan OpeningPlan() {
    return StagePlan(0).Read32(2).Read(6, 2);
}

} // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    bench::PageBenchOptions options;
    options.identity.inputs = kInputs;
    options.identity.outputs = kOutputs;
    bench::PageBench rig("wizard_bench", argc, argv, options);
    if (!rig.Ok())
        return 1;
    rig.main->SetCommandInputValues();
    CVrmPrjDlg& window = *rig.window;
    window.resize(1600, 1000);

    std::vector<bench::PlannedRuns> stages;
    for (int k = 0; k < kStages; ++k)
        stages.emplace_back(StagePlan(k));
    bench::PlannedRuns opening(OpeningPlan());
    std::vector<double> beyond;
    for (int r = 0; r < rounds; ++r) {
        // 2. Opening: the page with its summary, then its eleven pages.
        CParaGuide* page = nullptr;
        const double openMs = opening.Time(rig.tally, [&] {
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
            stages[static_cast<std::size_t>(step)].Time(rig.tally, [&] { page->OnNext(); });
        }
        stages[0].Time(rig.tally, [&] { page->RefreshSummary(); });
        // What opening took beyond the wire time of its plan.
        beyond.push_back(openMs - opening.Plan().WireMs());
        if (page->Step() != 7)
            return rig.Fail("the wizard did not reach step 7");
        window.OnPageClosed(page);
        testutil::Pump();
    }

    const char* names[kStages] = {"summary (16 + 6 pins)", "1 motor",           "2 control mode",
                                  "3 command input",       "4 electronic gear", "5 pulse output",
                                  "6 I/O functions",       "7 save page"};
    bench::Figures figures;
    for (int k = 0; k < kStages; ++k) {
        const bench::PlannedRuns& runs = stages[static_cast<std::size_t>(k)];
        std::printf("stage %-22s median %7.1f ms of %d, wire time of its plan %7.1f ms\n", names[k],
                    runs.MedianMs(), rounds, runs.Plan().WireMs());
        runs.Report(figures, std::string("wizard stage ") + names[k], kStageTarget);
    }
    std::printf(
        "open the wizard with its eleven pages: median %.1f ms of %d (wire time of its plan %.1f ms)\n",
        opening.MedianMs(), rounds, opening.Plan().WireMs());
    figures.Below("wizard opening beyond its wire time", Median(beyond), 75, "ms", 1);
    opening.ReportSent(figures, "wizard opening");
    return figures.ExitCode();
}
