// transfer_bench: upload and download of all 512 parameter values (11 blocks; the download one
// block write per run of writable parameters) from a simulated drive paced at 38400 baud, against
// the wire time of their plan (target: within 1.05 x), and what they sent against it; then the
// parameter manager page in an offscreen main window, from opening it to its list filled with the
// uploaded values, likewise.
#include "Figures.h"
#include "WirePlan.h"
#include "app/App.h"
#include "app/MainWindow.h"
#include "app/lists/ParaListCtrl.h"
#include "common/EventLoop.h"
#include "common/TempDir.h"
#include "core/Database.h"
#include "core/MultiConnect.h"
#include "params/ParameterManage.h"
#include "params/ParameterTransfer.h"
#include "platform/Dialogs.h"
#include "platform/Messages.h"
#include "platform/Paths.h"
#include "platform/Profile.h"
#include "platform/gui/Window.h"
#include "sim/MainDrive.h"

#include <QApplication>
#include <QTableWidget>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <vector>

namespace {

// Eleven block reads of the value plane: ten of 50 parameters, one of 12.
bench::WirePlan UploadPlan() {
    return bench::WirePlan{}.Read(100, 10).Read(24);
}

// One block write per run of consecutive parameters of a block that may be written.
bench::WirePlan DownloadPlan(const CParameterTable& table) {
    bench::WirePlan plan;
    for (int block = 0; block < PARAMETER_BLOCKS; ++block) {
        const int n = std::min(50, PARAMETER_TABLE_SLOTS - 50 * block);
        int run = 0;
        for (int i = 0; i <= n; ++i) {
            const CParameterRecord* r =
                i < n ? table.RecordOf(static_cast<unsigned>(100 * block + 2 * i)) : nullptr;
            if (r &&
                MayWriteParameter(static_cast<std::uint32_t>(r->Attribute.Get()), ParameterWrite::Download)) {
                ++run;
            } else if (run) {
                plan.WriteBlock(2 * run);
                run = 0;
            }
        }
    }
    return plan;
}

constexpr double kTarget = 1.05;

} // namespace

int main(int argc, char** argv) {
    using Clock = std::chrono::steady_clock;
    testutil::TempDir dir;
    sim::DriveSim drive;
    sim::MainDrive main(drive);
    drive.SetStablePath(dir / "ttySIM");
    if (!drive.Start())
        return 1;
    platform::OverrideExeDir(dir.Path());
    std::filesystem::create_directories(dir / "Init");
    platform::WriteProfileString("SerialPorts", "COM44", drive.PortPath(), platform::GetSettingsFilePath());
    g_StationAddress = 1;
    g_MultiConnect.m_ConnectType = CONNECT_RS232;
    CQVCOM& link = *g_MultiConnect.m_pLink;
    link.ConfigCom(44, static_cast<short>(38400));
    link.SetReceiveTimeOut(100);
    if (!link.OpenCom())
        return 1;
    CParameterTable table;
    table.Allocate(PARAMETER_TABLE_SLOTS);
    // The attributes as the parameter reading brings them from the drive: the download leaves
    // out the read-only parameters.
    for (int i = 0; i < PARAMETER_TABLE_SLOTS; ++i)
        table.SetAttribute(static_cast<unsigned>(2 * i + 1), static_cast<int>(main.Parameter(i).attribute));

    bench::Figures figures;
    bench::LineTally tally(drive);
    auto run = [&](const char* what, const bench::WirePlan& plan, auto transfer) {
        bench::PlannedRuns runs(plan);
        for (int round = 0; round < 5; ++round) {
            tally.Take();
            const auto start = Clock::now();
            TransferOutcome outcome = transfer();
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            if (!outcome.Complete()) {
                std::fprintf(stderr, "transfer_bench: %s failed\n", what);
                return false;
            }
            runs.Add(ms, tally.Take());
        }
        std::printf("%-10s %7.1f ms, wire time of its plan %.1f ms\n", what, runs.MedianMs(), plan.WireMs());
        runs.Report(figures, what, kTarget);
        return true;
    };
    std::printf("512 parameter values, simulated drive at 38400 baud 8N1, medians of 5\n");
    bool ok = run("upload", UploadPlan(), [&] { return UploadParameterValues(table, nullptr, nullptr); }) &&
              run("download", DownloadPlan(table),
                  [&] { return DownloadParameterValues(table, nullptr, nullptr); });

    // The parameter manager page: it uploads as it opens and fills its list when the upload ends.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    namespace fs = std::filesystem;
    fs::create_symlink(fs::path(QV_TARNWELL_DIR) / "DATA.db", fs::path(dir.Path()) / "DATA.db");
    fs::create_directory_symlink(fs::path(QV_TARNWELL_DIR) / "Pic", fs::path(dir.Path()) / "Pic");
    platform::gui::Install();
    platform::SetMessageBoxHandler([&](HWND, const std::string& text, const std::string&, UINT, LANGID) {
        std::fprintf(stderr, "transfer_bench: message: %s\n", text.c_str());
        ok = false;
        return IDOK;
    });
    RegisterTarnwellPages();
    OpenDatabase();
    {
        CVrmPrjDlg window;
        window.Create(nullptr);
        window.show();
        link.SetCurrentUseMode(USE_MODE_ONLINE); // the window starts offline
        bench::PlannedRuns runs(UploadPlan());
        for (int round = 0; round < 5 && ok; ++round) {
            tally.Take();
            const auto start = Clock::now();
            window.OpenPage(CParameterManage::kPageId);
            auto* page = dynamic_cast<CParameterManage*>(window.FindPage(CParameterManage::kPageId));
            if (!page ||
                !testutil::WaitFor([&] { return !page->IsBusy() && page->m_ParameterList->rowCount() > 0; },
                                   10000)) {
                std::fprintf(stderr, "transfer_bench: the parameter manager did not fill its list\n");
                ok = false;
                break;
            }
            runs.Add(std::chrono::duration<double, std::milli>(Clock::now() - start).count(), tally.Take());
            PostMessage(page->GetSafeHwnd(), platform::gui::WM_CLOSE, 0, 0);
            testutil::WaitFor([&] { return !window.HasPage(CParameterManage::kPageId); }, 2000);
        }
        if (ok) {
            std::printf("manager    %7.1f ms (open, upload, list filled)\n", runs.MedianMs());
            runs.Report(figures, "manager page opening", kTarget);
        }
    }
    platform::SetMessageBoxHandler(nullptr);
    link.CloseCom();
    platform::OverrideExeDir("");
    return ok ? figures.ExitCode() : bench::Figures::kFailed;
}
