// brellix_alarm_bench: the history refresh of brellix's alarm page (one block read of the ten
// codes, then one alarm-table query per code) against the simulated ZEL drive paced at 38400
// baud. Target: within the read's wire time plus 10 ms. The queries alone are timed as well.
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
    std::vector<double> refresh, wire, queries;
    for (int i = 0; i < kRounds; ++i) {
        double wireMs = 0;
        refresh.push_back(bench.Timed([&] { page.m_HistoryAlarm.Refresh(); }, wireMs));
        wire.push_back(wireMs);
        const auto queryStart = Clock::now();
        for (std::uint16_t code : bench.zel.Alarms().HistoryCodes())
            LookUpAlarm(g_Ado, static_cast<std::int16_t>(code));
        queries.push_back(Ms(Clock::now() - queryStart));
    }
    const int rows = page.m_HistoryAlarm.List()->rowCount();
    g_Link.CloseCom();
    const double r = Median(refresh), w = Median(wire), q = Median(queries);
    std::printf("brellix alarm history refresh at 38400 baud: median %.2f ms, wire time %.2f ms, overhead "
                "%.2f ms (target < 10: %s); ten queries alone %.2f ms; %d rows, %d boxes\n",
                r, w, r - w, r - w < 10 ? "met" : "NOT met", q, rows, bench.boxes);
    return rows == 9 && bench.boxes == 0 ? 0 : 1;
}
