// iopage_bench: the digital I/O page against a simulated drive paced at 38400 baud, 16 inputs and
// 6 outputs.
//  1. Opening the page from the main window until its four lists are filled: the time against the
//     wire time of every exchange the drive saw meanwhile (target: within 1.2 x).
//  2. Naming the rows of one tab (pin list, function and polarity texts, state texts) without the
//     drive: the time per tab (target: under 1 ms).
//
//   iopage_bench [openings, default 5]
#include "PageBench.h"
#include "params/IoFunctions.h"
#include "params/IoSetting.h"

namespace {

using bench::Clock;
using bench::Ms;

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
    std::vector<double> ratios;
    double took = 0, wire = 0;
    std::uint64_t bytes = 0;
    for (int k = 0; k < openings; ++k) {
        const auto filled = [](CIOSetting& page) { return page.m_OutputTab.m_FunctionTab.IsLoaded(); };
        if (!rig.TimeOpening<CIOSetting>(CIOSetting::kPageId, filled, took, wire, bytes))
            return rig.Fail("the page did not fill its lists");
        auto* page = dynamic_cast<CIOSetting*>(rig.window->FindPage(CIOSetting::kPageId));
        if (page->m_InputTab.m_State.RowCount() != 16 || page->m_OutputTab.m_State.RowCount() != 6 ||
            page->m_InputTab.m_FunctionTab.RowCount() != 16 ||
            page->m_OutputTab.m_FunctionTab.RowCount() != 6)
            return rig.Fail("the lists do not hold 16 and 6 rows");
        ratios.push_back(took / wire);
        rig.ClosePage(CIOSetting::kPageId);
    }
    const double median = bench::Median(ratios);
    std::printf(
        "open the digital I/O page, 16 inputs and 6 outputs, until its four lists are filled: last %.0f ms; "
        "wire time of its exchanges %.0f ms; ratio median %.3f of %d (best %.3f, worst %.3f) "
        "(target <= 1.2: %s)\n",
        took, wire, median, openings, *std::min_element(ratios.begin(), ratios.end()),
        *std::max_element(ratios.begin(), ratios.end()), bench::Met(median <= 1.2));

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
        std::printf(
            "naming the %d rows of the %s tab: %.3f ms each (first %.3f ms) (target < 1 ms: %s) [%zu]\n",
            pins, outputs ? "output" : "input", each, cold, bench::Met(std::max(each, cold) < 1.0),
            sink % 10);
    }
    return 0;
}
