// gain_bench: the gain adjustment page and the loop pages on a simulated drive paced at 38400 baud.
//  1. The gain page: whether it shows before its first read has come back; the time of its load
//     (the mode mask and the page's 30 values, read on its worker) against the wire time of its
//     plan (target: within 1.15 x), and what it sent against the plan; the longest the UI thread
//     leaves a 2 ms timer waiting while the load runs (median over the openings; target: under
//     15 ms).
//  2. Each loop page: opening it (its reads on the UI thread) against the wire time of its plan
//     (target: within 1.15 x), and what it sent against the plan.
//
//   gain_bench [openings, default 5]
#include "PageBench.h"
#include "params/GainAdjust.h"
#include "params/LoopPages.h"

#include <QTimer>

namespace {

using bench::Clock;
using bench::Median;
using bench::Ms;

// 32-bit reads: the control-mode mask, then the control mode and inertia, the gain sub-page's 14,
// the command filter's 2, the notch filters' 10 and the vibration suppression's 2.
bench::WirePlan GainPlan() {
    return bench::WirePlan{}.Read32(1 + 2 + 14 + 2 + 10 + 2);
}

// Each loop page reads its parameters, 32 bits each: the current loop 12; the position loop the
// tuning mode and stiffness and 6 gains; the speed loop the tuning mode and stiffness and 9.
bench::WirePlan LoopPlan(int pageId) {
    const int reads = pageId == CCurrentLoop::kPageId ? 12 : pageId == CPositionLoop::kPageId ? 2 + 6 : 2 + 9;
    return bench::WirePlan{}.Read32(reads);
}

} // namespace

int main(int argc, char** argv) {
    const int openings = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    bench::PageBench rig("gain_bench", argc, argv);
    if (!rig.Ok())
        return 1;
    rig.main->SetCommandInputValues();
    rig.main->SetGainValues();
    rig.main->SetLimitAndBrakeValues();
    sim::DriveSim& drive = rig.drive;
    CVrmPrjDlg& window = *rig.window;
    testutil::Pump(); // the main window is up and painted before a page is opened

    // 1. The gain page.
    bench::Figures figures;
    bench::PlannedRuns gain(GainPlan());
    std::vector<double> gaps;
    double shownAfter = 0;
    std::uint64_t bytesWhenShown = 0;
    bool shownFirst = true;
    for (int k = 0; k < openings; ++k) {
        rig.tally.Take();
        const std::uint64_t bytesBefore = drive.BytesOnLine();
        const auto start = Clock::now();
        window.OpenPage(CGainAdjust::kPageId);
        shownAfter = Ms(Clock::now() - start);
        auto* page = dynamic_cast<CGainAdjust*>(window.FindPage(CGainAdjust::kPageId));
        if (!page)
            return rig.Fail("the gain page did not open");
        // Shown with nothing of the drive's in it yet: no read has come back.
        bytesWhenShown = drive.BytesOnLine() - bytesBefore;
        shownFirst = shownFirst && page->isVisible() && page->IsWorking() &&
                     page->GetDlgItemText(CGainAdjust::IDC_INERTIA).empty();
        // The UI thread meanwhile: the longest wait of a 2 ms timer beyond its interval.
        double gap = 0;
        auto last = Clock::now();
        QTimer tick;
        QObject::connect(&tick, &QTimer::timeout, [&] {
            const auto now = Clock::now();
            gap = std::max(gap, Ms(now - last) - 2.0);
            last = now;
        });
        tick.start(2);
        while (page->IsWorking())
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        gain.Add(Ms(Clock::now() - start), rig.tally.Take());
        tick.stop();
        gaps.push_back(gap);
        if (page->GetDlgItemText(CGainAdjust::IDC_INERTIA) != "250")
            return rig.Fail("the gain page did not load the drive's values");
        window.OnPageClosed(page);
        testutil::Pump();
    }
    std::printf(
        "gain page shown after %.1f ms with %llu bytes on the line; its load median %.1f ms of %d, wire "
        "time of its plan %.1f ms; a 2 ms timer on the UI thread waited at most %.1f ms beyond its "
        "interval meanwhile\n",
        shownAfter, static_cast<unsigned long long>(bytesWhenShown), gain.MedianMs(), openings,
        gain.Plan().WireMs(), *std::max_element(gaps.begin(), gaps.end()));
    figures.Row("gain page shown before its first read came back", shownFirst ? "yes" : "no", "yes",
                shownFirst);
    gain.Report(figures, "gain page load", 1.15);
    figures.Below("UI thread during the gain page's load: longest timer wait", Median(gaps), 15, "ms", 1);

    // 2. The loop pages.
    const std::pair<int, const char*> loops[] = {{CCurrentLoop::kPageId, "current"},
                                                 {CPositionLoop::kPageId, "position"},
                                                 {CSpeedLoop::kPageId, "speed"}};
    for (const auto& [id, name] : loops) {
        bench::PlannedRuns runs(LoopPlan(id));
        for (int k = 0; k < openings; ++k) {
            runs.Time(rig.tally, [&] { window.OpenPage(id); });
            auto* page = dynamic_cast<CMyDialogEx*>(window.FindPage(id));
            if (!page)
                return rig.Fail(std::string("the ") + name + " loop page did not open");
            window.OnPageClosed(page);
            testutil::Pump();
        }
        std::printf("%s loop page open: median %.1f ms of %d; wire time of its plan %.1f ms\n", name,
                    runs.MedianMs(), openings, runs.Plan().WireMs());
        runs.Report(figures, std::string(name) + " loop page opening", 1.15);
    }
    g_MultiConnect.m_pLink->CloseCom();
    return figures.ExitCode();
}
