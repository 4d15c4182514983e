// brellix_alarm_bench: the history refresh of brellix's alarm page (one block read of the ten
// codes, then one alarm-table query per code) against the simulated ZEL drive paced at 38400
// baud: its time beyond the wire time of its plan (target: under 4 ms), and what it sent against
// the plan. The queries alone are timed as well.
#include "BrellixBench.h"
#include "brellix/Alarm.h"
#include "brellix/AlarmLookup.h"

#include <QTabWidget>
#include <QTableWidget>

int main(int argc, char** argv) {
    using namespace bench;
    BrellixBench bench("brellix-alarm-bench", argc, argv, 38400);
    bench.zel.Alarms().SetHistory({5, 3, 7, 0, 12, 5, 1, 0, 0, 9});
    if (!bench.Start() || !bench.OpenLink())
        return 1;

    using namespace brellix;
    CAlarm page;
    page.Create(nullptr);
    page.Tabs()->setCurrentIndex(1);

    constexpr int kRounds = 30;
    // The ten codes in one block read.
    PlannedRuns runs(WirePlan{}.Read(10));
    std::vector<double> beyond, queries;
    for (int i = 0; i < kRounds; ++i) {
        beyond.push_back(runs.Time(bench.tally, [&] { page.m_HistoryAlarm.Refresh(); }) -
                         runs.Plan().WireMs());
        const auto queryStart = Clock::now();
        for (std::uint16_t code : bench.zel.Alarms().HistoryCodes())
            LookUpAlarm(g_Ado, static_cast<std::int16_t>(code));
        queries.push_back(Ms(Clock::now() - queryStart));
    }
    const int rows = page.m_HistoryAlarm.List()->rowCount();
    g_Link.CloseCom();
    std::printf(
        "brellix alarm history refresh at 38400 baud: median %.2f ms, wire time of its plan %.2f ms; ten "
        "queries alone %.2f ms; %d rows, %d boxes\n",
        runs.MedianMs(), runs.Plan().WireMs(), Median(queries), rows, bench.boxes);
    if (rows != 9 || bench.boxes != 0)
        return Figures::kFailed;
    Figures figures;
    figures.Below("brellix alarm history refresh beyond its wire time", Median(beyond), 4, "ms", 2);
    runs.ReportSent(figures, "brellix alarm history refresh");
    return figures.ExitCode();
}
