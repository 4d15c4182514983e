// brellix_params_bench: brellix's parameter page on a simulated ZEL drive paced at 38400 baud.
// - Read-all of 200 rows (one register read per row): target within 1.25 x the wire time of its
//   reads (the bytes of every request and answer at the line's rate), median of 5 runs.
// - Writing and reading a parameter file of those 200 rows (whole file: built, written to a new
//   file and renamed; read and parsed): target under 5 ms each, median of 21 runs.
#include "SimPortBench.h"
#include "common/EventLoop.h"
#include "core/Database.h"
#include "platform/Paths.h"
#include "platform/gui/Window.h"
#include "second/App.h"
#include "second/Globals.h"
#include "second/ParameterManage.h"
#include "second/ZelParameterFile.h"
#include "sim/DriveSim.h"
#include "sim/ZelDrive.h"

#include <QApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    using namespace brellix;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    constexpr int kBaud = 38400;
    sim::DriveSim drive(sim::LineFormat{kBaud}, 1);
    sim::ZelDrive zel(drive, {0x120, 300, 7, 250});
    if (!drive.Start())
        return 1;
    bench::ScratchDir dir("brellix-params-bench");
    if (!bench::UseSimulatedPort(dir, 3, drive.PortPath()))
        return 1;
    namespace fs = std::filesystem;
    fs::create_symlink(fs::path(QV_BRELLIX_DIR) / "DATA.db", fs::path(dir.Path()) / "DATA.db");
    platform::WriteProfileString("Language", "LangCode", "9", platform::GetSettingsFilePath());
    platform::gui::Install();
    UseBrellixLanguageSetting();
    OpenDatabase(nullptr, {&g_Ado});

    g_Link.ConfigCom(3, static_cast<short>(kBaud));
    if (g_Link.OpenCom() != 1) {
        std::fprintf(stderr, "the simulated drive's port did not open\n");
        return 1;
    }
    g_Link.SetReceiveTimeOut(kReceiveTimeOutMs);
    g_Link.SetCurrentUseMode(USE_MODE_ONLINE);
    g_StationAddress = 1;
    g_ZelDriverCode = 0x120;
    g_DriverTypeName = "ZEL3-0120S";
    g_ParaTableName = "ParameterTable120_EN";

    CParameterManage page;
    page.Create(nullptr);
    page.resize(1000, 600);
    page.show();
    std::vector<double> ratios, times;
    int rows = 0;
    for (int run = 0; run < 5; ++run) {
        const std::uint64_t bytes = drive.BytesOnLine();
        const auto start = Clock::now();
        page.OnRead();
        testutil::WaitFor([&] { return !page.IsBusy(); }, 20000);
        const double ms = Ms(Clock::now() - start);
        const double wireMs = (drive.BytesOnLine() - bytes) * 10.0 * 1000.0 / kBaud;
        rows = page.m_List->rowCount();
        times.push_back(ms);
        ratios.push_back(ms / wireMs);
    }
    const double ratio = Median(ratios);
    std::printf("read-all of %d rows at %d baud: %.0f ms, %.3f x the wire time (target <= 1.25: %s)\n", rows,
                kBaud, Median(times), ratio, ratio <= 1.25 ? "met" : "NOT met");

    std::vector<ParameterRow> fileRows;
    for (int row = 0; row < page.m_List->rowCount(); ++row) {
        ParameterRow r;
        for (int c = 0; c < 7; ++c)
            r[c] = page.m_List->CellText(row, c);
        fileRows.push_back(r);
    }
    const std::string path = dir.Path() + "/bench.qvr";
    std::vector<double> writes, reads;
    std::size_t size = 0;
    for (int run = 0; run < 21; ++run) {
        auto start = Clock::now();
        const std::string bytes = FormatZelParameterFile(g_ZelDriverCode, g_DriverTypeName, fileRows);
        if (!WriteWholeFile(path, bytes))
            return 1;
        writes.push_back(Ms(Clock::now() - start));
        size = bytes.size();
        start = Clock::now();
        std::string back;
        ZelParameterFile file;
        if (!ReadWholeFile(path, back, ZEL_PARAMETER_FILE_MAX_BYTES) ||
            ParseZelParameterFile(back, file) != ZelFileParse::Ok || file.rows.size() != fileRows.size())
            return 1;
        reads.push_back(Ms(Clock::now() - start));
    }
    const double w = Median(writes), r = Median(reads);
    std::printf(
        "parameter file of %zu rows (%zu bytes): written in %.2f ms (target < 5: %s), read in %.2f ms "
        "(target < 5: %s)\n",
        fileRows.size(), size, w, w < 5 ? "met" : "NOT met", r, r < 5 ? "met" : "NOT met");
    g_Link.CloseCom();
    return 0;
}
