// gain_bench: the gain adjustment page and the loop pages on a simulated drive paced at 38400 baud.
//  1. The gain page: whether it shows before its first read has come back; the time of its load
//     (the mode mask and the page's 30 values, read on its worker) against the wire time of those
//     reads (target: within 1.15 x); the longest the UI thread leaves a 2 ms timer waiting while
//     the load runs (target: under 20 ms).
//  2. Each loop page: opening it (its reads on the UI thread) against the wire time of its reads
//     (target: within 1.2 x).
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
using bench::WireMs;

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
    std::vector<double> ratios, gaps;
    double took = 0, wire = 0, shownAfter = 0;
    std::uint64_t bytes = 0, bytesWhenShown = 0;
    bool shownFirst = true;
    for (int k = 0; k < openings; ++k) {
        const std::uint64_t bytesBefore = drive.BytesOnLine();
        const auto start = Clock::now();
        window.OpenPage(CGainAdjust::kPageId);
        shownAfter = Ms(Clock::now() - start);
        auto* page = dynamic_cast<CGainAdjust*>(window.FindPage(CGainAdjust::kPageId));
        if (!page) {
            std::fprintf(stderr, "gain_bench: the gain page did not open\n");
            return 1;
        }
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
        took = Ms(Clock::now() - start);
        tick.stop();
        bytes = drive.BytesOnLine() - bytesBefore;
        wire = WireMs(bytes);
        ratios.push_back(took / wire);
        gaps.push_back(gap);
        if (page->GetDlgItemText(CGainAdjust::IDC_INERTIA) != "250") {
            std::fprintf(stderr, "gain_bench: the gain page did not load the drive's values\n");
            return 1;
        }
        window.OnPageClosed(page);
        testutil::Pump();
    }
    std::printf(
        "gain page shown after %.1f ms with %llu bytes on the line, before its first read came back: %s\n",
        shownAfter, static_cast<unsigned long long>(bytesWhenShown), shownFirst ? "yes" : "NO");
    std::printf("gain page load (31 reads on its worker): last %.1f ms; wire time of its %llu bytes %.1f ms; "
                "ratio median %.3f of %d (best %.3f, worst %.3f) (target <= 1.15: %s)\n",
                took, static_cast<unsigned long long>(bytes), wire, Median(ratios), openings,
                *std::min_element(ratios.begin(), ratios.end()),
                *std::max_element(ratios.begin(), ratios.end()), Median(ratios) <= 1.15 ? "met" : "NOT met");
    const double worstGap = *std::max_element(gaps.begin(), gaps.end());
    std::printf(
        "UI thread during the load: a 2 ms timer waited at most %.1f ms beyond its interval (median of "
        "the worst per opening %.1f ms) (target < 20 ms: %s)\n",
        worstGap, Median(gaps), worstGap < 20 ? "met" : "NOT met");

    // 2. The loop pages.
    const std::pair<int, const char*> loops[] = {{CCurrentLoop::kPageId, "current"},
                                                 {CPositionLoop::kPageId, "position"},
                                                 {CSpeedLoop::kPageId, "speed"}};
    for (const auto& [id, name] : loops) {
        std::vector<double> loopRatios;
        double loopTook = 0, loopWire = 0;
        std::uint64_t loopBytes = 0;
        for (int k = 0; k < openings; ++k) {
            const std::uint64_t bytesBefore = drive.BytesOnLine();
            const auto start = Clock::now();
            window.OpenPage(id);
            loopTook = Ms(Clock::now() - start);
            loopBytes = drive.BytesOnLine() - bytesBefore;
            loopWire = WireMs(loopBytes);
            loopRatios.push_back(loopTook / loopWire);
            auto* page = dynamic_cast<CMyDialogEx*>(window.FindPage(id));
            if (!page) {
                std::fprintf(stderr, "gain_bench: the %s loop page did not open\n", name);
                return 1;
            }
            window.OnPageClosed(page);
            testutil::Pump();
        }
        std::printf(
            "%s loop page open: last %.1f ms; wire time of its %llu bytes (%llu reads) %.1f ms; ratio "
            "median %.3f of %d (best %.3f, worst %.3f) (target <= 1.2: %s)\n",
            name, loopTook, static_cast<unsigned long long>(loopBytes),
            static_cast<unsigned long long>(loopBytes / 17), loopWire, Median(loopRatios), openings,
            *std::min_element(loopRatios.begin(), loopRatios.end()),
            *std::max_element(loopRatios.begin(), loopRatios.end()),
            Median(loopRatios) <= 1.2 ? "met" : "NOT met");
    }
    g_MultiConnect.m_pLink->CloseCom();
    return 0;
}
