// monitor_bench: the status monitor's refresh on a simulated drive paced at 38400 baud, with the
// main window's 200 ms status poll running (as after a connection).
//  1. One refresh (three block reads, 256 registers) against the wire time of its plan (target:
//     within 1.05 x), and what the page and the poll sent over the run against their plans (the
//     opening, one refresh a second, one poll every 200 ms).
//  2. The 1000 ms period of the refreshes over the run: they keep their grid (target: drifting
//     under 100 ms, their offsets spread over under 200 ms).
//
//   monitor_bench [seconds, default 60]
#include "PageBench.h"
#include "core/AppMessages.h"
#include "core/DriveRegisters.h"
#include "monitor/StateMonitor.h"
#include "platform/Messages.h"

#include <QTableWidget>

#include <cmath>
#include <mutex>

namespace {
using bench::Clock;
using bench::Median;
using bench::Ms;

// One refresh: the 128 values of the monitor block in two reads of 100 registers and one of 56.
bench::WirePlan RefreshPlan() {
    return bench::WirePlan{}.Read(100, 2).Read(56);
}

// The opening: the pin counts, then each pin's function.
bench::WirePlan OpeningPlan() {
    const sim::DriveIdentity drive;
    return bench::WirePlan{}.Read(1).Read32(drive.inputs + drive.outputs);
}
} // namespace

int main(int argc, char** argv) {
    const int seconds = argc > 1 ? std::max(5, std::atoi(argv[1])) : 60;
    bench::PageBench rig("monitor_bench", argc, argv);
    if (!rig.Ok())
        return 1;
    rig.main->SetMonitorRunning(true);
    // As after a connection: the parameters read once, the status poll running.
    SendMessage(rig.window->GetSafeHwnd(), WM_DRIVE_CONNECTED, 0, 0);
    if (!testutil::WaitFor([&] { return !rig.window->ParameterReader().IsRunning(); }, 60000))
        return rig.Fail("the parameter reading did not end");

    std::mutex lock;
    std::vector<Clock::time_point> starts;
    rig.drive.SetRequestObserver([&](const qvcom::Bytes& r) {
        if (r.size() == 8 && r[1] == 0x03 && ((r[2] << 8) | r[3]) == REG_MONITOR_BLOCK) {
            // A refresh starts with this read; the link's second attempt at it starts none.
            const auto now = Clock::now();
            std::lock_guard<std::mutex> g(lock);
            if (starts.empty() || now - starts.back() > std::chrono::milliseconds(500))
                starts.push_back(now);
        }
    });
    rig.tally.Take();
    const auto opened = Clock::now();
    rig.window->OpenPage(CStateMonitor::kPageId);
    auto* page = dynamic_cast<CStateMonitor*>(rig.window->FindPage(CStateMonitor::kPageId));
    if (!page)
        return rig.Fail("the page did not open");
    // A refresh ends when its values are shown: the last value it changes (the values move with
    // time, so every refresh changes some of its 42 rows).
    std::vector<Clock::time_point> ends;
    QTableWidget* list = page->List(IDC_MONITOR_STATE_LIST);
    QObject::connect(list, &QTableWidget::itemChanged, [&](QTableWidgetItem* item) {
        if (item->column() != 1)
            return;
        const auto now = Clock::now();
        std::lock_guard<std::mutex> g(lock);
        if (starts.empty())
            return;
        ends.resize(starts.size());
        ends.back() = now;
    });
    const auto until = Clock::now() + std::chrono::seconds(seconds);
    while (Clock::now() < until)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    rig.drive.SetRequestObserver(nullptr);
    const bench::LineTally::Seen seen = rig.tally.Take();
    const double ranMs = Ms(Clock::now() - opened);

    std::lock_guard<std::mutex> g(lock);
    // The first request is seen once its 8 bytes have arrived.
    std::vector<double> refreshes;
    for (std::size_t k = 0; k < ends.size() && k < starts.size(); ++k)
        if (ends[k] > starts[k])
            refreshes.push_back(Ms(ends[k] - starts[k]) + bench::WireMs(8));
    if (starts.size() < 3 || refreshes.empty())
        return rig.Fail("no refreshes seen");
    const double wire = RefreshPlan().WireMs();
    const double median = Median(refreshes);
    std::printf(
        "one refresh (3 block reads, 256 registers) with the status poll running (%llu polls in %d s): "
        "median %.1f ms, worst %.1f ms over %zu refreshes; wire time of its plan %.1f ms\n",
        static_cast<unsigned long long>(seen.polls.requests / 2), seconds, median,
        *std::max_element(refreshes.begin(), refreshes.end()), refreshes.size(), wire);
    bench::Figures figures;
    figures.AtMost("monitor refresh / wire", median / wire, 1.05, "x");
    // The opening, then a refresh every second.
    const bench::Poll refresh{{}, 1000, RefreshPlan()};
    bench::CheckPlan(figures, "monitor opening and refreshes", seen.work,
                     OpeningPlan().Add(refresh.Over(ranMs)));
    bench::CheckPlan(figures, "status poll beside the monitor", seen.polls, seen.pollPlan);
    std::vector<double> offsets, periods;
    for (std::size_t k = 0; k < starts.size(); ++k) {
        offsets.push_back(Ms(starts[k] - starts[0]) - 1000.0 * static_cast<double>(k));
        if (k > 0)
            periods.push_back(Ms(starts[k] - starts[k - 1]));
    }
    const auto [lo, hi] = std::minmax_element(offsets.begin(), offsets.end());
    std::printf(
        "refresh period over %d s: %zu refreshes (expected %d), period median %.1f ms (shortest %.1f, "
        "longest %.1f); offset from the 1000 ms grid between %.1f and %.1f ms, drift %.1f ms\n",
        seconds, starts.size(), seconds, Median(periods), *std::min_element(periods.begin(), periods.end()),
        *std::max_element(periods.begin(), periods.end()), *lo, *hi, offsets.back());
    figures.Below("monitor refreshes: drift from their 1000 ms grid", std::abs(offsets.back()), 100, "ms", 1);
    figures.Below("monitor refreshes: spread of their offsets", *hi - *lo, 200, "ms", 1);
    return figures.ExitCode();
}
