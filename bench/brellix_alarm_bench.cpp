// brellix_alarm_bench: the history refresh of brellix's alarm page (one block read of the ten
// codes, then one alarm-table query per code) against the simulated ZEL drive paced at 38400
// baud. Target: within the read's wire time plus 10 ms. The queries alone are timed as well.
#include "SimPortBench.h"
#include "core/Database.h"
#include "platform/Dialogs.h"
#include "platform/gui/Window.h"
#include "second/Alarm.h"
#include "second/AlarmLookup.h"
#include "second/App.h"
#include "second/Globals.h"
#include "sim/DriveSim.h"
#include "sim/ZelDrive.h"

#include <QApplication>
#include <QTabWidget>
#include <QTableWidget>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    namespace fs = std::filesystem;
    bench::ScratchDir dir("brellix-alarm-bench");
    sim::DriveSim drive(sim::LineFormat{38400}, 1);
    sim::ZelDrive zel(drive);
    zel.Alarms().SetHistory({5, 3, 7, 0, 12, 5, 1, 0, 0, 9});
    if (!drive.Start() || !bench::UseSimulatedPort(dir, 3, drive.PortPath()))
        return 1;
    fs::create_symlink(fs::path(QV_BRELLIX_DIR) / "DATA.db", fs::path(dir.Path()) / "DATA.db");
    platform::WriteProfileString("Language", "LangCode", "9", platform::GetSettingsFilePath());
    platform::gui::Install();
    int boxes = 0;
    platform::SetMessageBoxHandler([&](HWND, const std::string&, const std::string&, UINT, LANGID) {
        ++boxes;
        return IDOK;
    });
    brellix::UseBrellixLanguageSetting();
    OpenDatabase(nullptr, {&g_Ado});

    using namespace brellix;
    g_Link.ConfigCom("COM3", "38400", "8", "NONE", "1");
    g_Link.SetReceiveTimeOut(kReceiveTimeOutMs);
    if (!g_Link.OpenCom()) {
        std::fprintf(stderr, "the simulated drive's port does not open\n");
        return 1;
    }
    g_Link.SetCurrentUseMode(USE_MODE_ONLINE);
    g_StationAddress = 1;

    CAlarm page;
    page.Create(nullptr);
    page.Tabs()->setCurrentIndex(1);

    constexpr int kRounds = 30;
    std::vector<double> refresh, wire, queries;
    for (int i = 0; i < kRounds; ++i) {
        const std::uint64_t before = drive.BytesOnLine();
        const auto start = Clock::now();
        page.m_HistoryAlarm.Refresh();
        refresh.push_back(Ms(Clock::now() - start));
        wire.push_back(1000.0 * static_cast<double>(drive.BytesOnLine() - before) * 10 / 38400);
        const auto queryStart = Clock::now();
        for (std::uint16_t code : zel.Alarms().HistoryCodes())
            LookUpAlarm(g_Ado, static_cast<std::int16_t>(code));
        queries.push_back(Ms(Clock::now() - queryStart));
    }
    const int rows = page.m_HistoryAlarm.List()->rowCount();
    g_Link.CloseCom();
    const double r = Median(refresh), w = Median(wire), q = Median(queries);
    std::printf("brellix alarm history refresh at 38400 baud: median %.2f ms, wire time %.2f ms, overhead "
                "%.2f ms (target < 10: %s); ten queries alone %.2f ms; %d rows, %d boxes\n",
                r, w, r - w, r - w < 10 ? "met" : "NOT met", q, rows, boxes);
    return rows == 9 && boxes == 0 ? 0 : 1;
}
