// iopage_bench: the digital I/O page against a simulated drive paced at 38400 baud, 16 inputs and
// 6 outputs.
//  1. Opening the page from the main window until its four lists are filled: the time against the
//     wire time of its plan (target: within 1.15 x), and what it sent against the plan.
//  2. Naming the rows of one tab (pin list, function and polarity texts, state texts) without the
//     drive: the time of the first naming of each tab (target: under 0.2 ms).
//
//   iopage_bench [openings, default 5]
#include "PageBench.h"
#include "params/IoFunctions.h"
#include "params/IoSetting.h"

namespace {

using bench::Clock;
using bench::Ms;

constexpr double kPageTarget = 1.15;

// The two supported-function maps; then, for each of the two state pages and two assignment tabs,
// the pin count, (a state page) the pins' state word and each pin's function.
bench::WirePlan OpeningPlan(int inputs, int outputs) {
    return bench::WirePlan{}.Read(6, 2).Read(1, 4).Read32(2).Read32(2 * (inputs + outputs));
}

// What one tab's rows show, named from values already read.
std::size_t NameRows(bool outputs, int pins, int stateWord) {
    std::vector<std::string> addresses, labels;
    const int n = std::min(pins, outputs ? GetOutputPinList(addresses, labels, g_DriveType)
                                         : GetInputPinList(addresses, labels, g_DriveType));
    std::size_t chars = 0;
    for (int i = 0; i < n; ++i) {
        const int value = i + 1;
        chars += (outputs ? CGuideOutputSettingTab::GetFunctionText(value)
                          : CGuideInputSettingTab::GetFunctionText(value))
                     .size();
        chars += GetPolarityText(value).size() + GetPinStateText(stateWord, i).size();
    }
    return chars;
}

} // namespace

int main(int argc, char** argv) {
    const int openings = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    bench::PageBenchOptions options;
    options.identity.inputs = 16;
    options.identity.outputs = 6;
    bench::PageBench rig("iopage_bench", argc, argv, options);
    if (!rig.Ok())
        return 1;

    // 1. Opening until the four lists are filled.
    bench::Figures figures;
    bench::PlannedRuns runs(OpeningPlan(16, 6));
    for (int k = 0; k < openings; ++k) {
        const auto filled = [](CIOSetting& page) { return page.m_OutputTab.m_FunctionTab.IsLoaded(); };
        if (!rig.TimeOpening<CIOSetting>(CIOSetting::kPageId, filled, runs))
            return rig.Fail("the page did not fill its lists");
        auto* page = dynamic_cast<CIOSetting*>(rig.window->FindPage(CIOSetting::kPageId));
        if (page->m_InputTab.m_State.RowCount() != 16 || page->m_OutputTab.m_State.RowCount() != 6 ||
            page->m_InputTab.m_FunctionTab.RowCount() != 16 ||
            page->m_OutputTab.m_FunctionTab.RowCount() != 6)
            return rig.Fail("the lists do not hold 16 and 6 rows");
        rig.ClosePage(CIOSetting::kPageId);
    }
    std::printf("open the digital I/O page, 16 inputs and 6 outputs, until its four lists are filled: median "
                "%.0f ms of %d; wire time of its plan %.0f ms\n",
                runs.MedianMs(), openings, runs.Plan().WireMs());
    runs.Report(figures, "I/O page opening", kPageTarget);

    // 2. Naming the rows of a tab.
    for (bool outputs : {false, true}) {
        const int pins = outputs ? 6 : 16;
        const auto coldStart = Clock::now();
        std::size_t sink = NameRows(outputs, pins, 0x5555);
        const double cold = Ms(Clock::now() - coldStart);
        constexpr int kRuns = 2000;
        const auto start = Clock::now();
        for (int r = 0; r < kRuns; ++r)
            sink += NameRows(outputs, pins, r);
        const double each = Ms(Clock::now() - start) / kRuns;
        std::printf("naming the %d rows of the %s tab: %.3f ms each (first %.3f ms) [%zu]\n", pins,
                    outputs ? "output" : "input", each, cold, sink % 10);
        figures.Below(std::string("naming the rows of the ") + (outputs ? "output" : "input") + " tab, first",
                      cold, 0.2, "ms");
    }
    return figures.ExitCode();
}
