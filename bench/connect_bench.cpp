// connect_bench: the main program against a simulated drive paced at 38400 baud.
//  1. Connect, identify and read all five planes of all 512 parameters: the time against the
//     wire time of the exchanges that takes by its plan and of the status polls beside it
//     (target: within 1.05 x), and what was sent against the plan.
//  2. The 200 ms status poll while parameters are being read (a reading restarted whenever one
//     ends), for a minute: how far the polls drift from their 200 ms grid (target: under half a tick)
//     and how far apart their offsets spread (target: under one tick).
//
//   connect_bench [seconds of polling, default 60]
#include "Figures.h"
#include "WirePlan.h"
#include "app/App.h"
#include "app/Connect.h"
#include "app/MainWindow.h"
#include "common/EventLoop.h"
#include "common/TempDir.h"
#include "core/Database.h"
#include "core/DriveRegisters.h"
#include "core/MultiConnect.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/Profile.h"
#include "platform/gui/Window.h"
#include "sim/MainDrive.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <vector>

namespace {

using testutil::WaitFor;

using Clock = std::chrono::steady_clock;

// The probe, the identification and the parameter reading (the feature flags, then five planes of
// eleven blocks: ten of 50 parameters, one of 12).
bench::WirePlan ConnectPlan() {
    bench::WirePlan plan;
    plan.Read(1);                               // software version: the probe
    plan.Read(25).Read(1).Read32(2).Read(1, 3); // text, type, motor, I/O, version, extension
    plan.Read(1).Read(100, 5 * 10).Read(24, 5); // feature flags, the planes
    return plan;
}

} // namespace

int main(int argc, char** argv) {
    const int pollSeconds = argc > 1 ? std::atoi(argv[1]) : 60;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    namespace fs = std::filesystem;
    testutil::TempDir dir;
    fs::create_symlink(fs::path(QV_TARNWELL_DIR) / "DATA.db", fs::path(dir.Path()) / "DATA.db");
    fs::create_directory_symlink(fs::path(QV_TARNWELL_DIR) / "Pic", fs::path(dir.Path()) / "Pic");
    fs::create_directories(dir / "Init");
    platform::OverrideExeDir(dir.Path());

    sim::DriveSim drive;
    sim::MainDrive main(drive);
    drive.SetStablePath(dir / "ttyUSB-sim");
    if (!drive.Start()) {
        std::fprintf(stderr, "connect_bench: no pseudo-terminal\n");
        return 1;
    }
    const std::string ini = platform::GetSettingsFilePath();
    platform::WriteProfileString("SerialPorts", "COM3", drive.PortPath(), ini);
    platform::WriteProfileString("ConnectType", "DeviceId", "1", ini);
    platform::WriteProfileString("COM", "Port", "COM3", ini);

    platform::gui::Install();
    platform::SetMessageBoxHandler([](HWND, const std::string& text, const std::string&, UINT, LANGID) {
        std::fprintf(stderr, "connect_bench: message: %s\n", text.c_str());
        return IDOK;
    });
    RegisterTarnwellPages();
    OpenDatabase();
    CVrmPrjDlg window;
    window.Create(nullptr);
    window.show();
    window.OpenPage(CConnect::kPageId);
    auto* page = dynamic_cast<CConnect*>(window.FindPage(CConnect::kPageId));

    // 1. Connect and read everything.
    bench::Figures figures;
    bench::PlannedRuns connect(ConnectPlan());
    bench::LineTally tally(drive, bench::StatusPoll());
    const auto start = Clock::now();
    page->OnConnect();
    if (!WaitFor([&] { return window.ParameterReader().IsRunning(); }, 3000) ||
        !WaitFor([&] { return !window.ParameterReader().IsRunning(); }, 30000)) {
        std::fprintf(stderr, "connect_bench: the connection or the reading did not finish\n");
        return 1;
    }
    const double took = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    connect.Add(took, tally.Take());
    std::printf("connect, identify, read 5 planes x 512 parameters: %.0f ms; wire time of its plan %.0f ms\n",
                took, connect.Plan().WireMs());
    connect.Report(figures, "connect and read", 1.05);

    // 2. The poll's period while readings go on.
    std::mutex lock;
    std::vector<Clock::time_point> polls;
    drive.SetRequestObserver([&](const qvcom::Bytes& r) {
        if (r.size() == 8 && r[1] == 0x03 && ((r[2] << 8) | r[3]) == REG_STATUS_WORD) {
            std::lock_guard<std::mutex> g(lock);
            polls.push_back(Clock::now());
        }
    });
    CParameterReader reader;
    const auto until = Clock::now() + std::chrono::seconds(pollSeconds);
    while (Clock::now() < until) {
        if (!reader.IsRunning())
            reader.Start(nullptr);
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    reader.Stop();
    drive.SetRequestObserver(nullptr);
    std::lock_guard<std::mutex> g(lock);
    if (polls.size() < 2) {
        std::fprintf(stderr, "connect_bench: no polls seen\n");
        return 1;
    }
    // Each poll's offset from the 200 ms grid started by the first one; the drift is the change of
    // that offset over the run (a late poll that keeps its period does not drift).
    std::vector<double> offsets;
    for (std::size_t k = 0; k < polls.size(); ++k)
        offsets.push_back(std::chrono::duration<double, std::milli>(polls[k] - polls[0]).count() - 200.0 * k);
    const auto [lo, hi] = std::minmax_element(offsets.begin(), offsets.end());
    std::printf(
        "status poll over %d s with readings running: %zu polls (expected %d); offset from the 200 ms "
        "grid between %.1f and %.1f ms; drift %.1f ms\n",
        pollSeconds, polls.size(), pollSeconds * 5, *lo, *hi, offsets.back());
    figures.Below("status poll: drift from its 200 ms grid", std::abs(offsets.back()), 100, "ms", 1);
    figures.Below("status poll: spread of its offsets", *hi - *lo, 200, "ms", 1);
    g_MultiConnect.m_pLink->CloseCom();
    return figures.ExitCode();
}
