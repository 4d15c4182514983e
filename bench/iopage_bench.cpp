// iopage_bench: the digital I/O page against a simulated drive paced at 38400 baud, 16 inputs and
// 6 outputs.
//  1. Opening the page from the main window until its four lists are filled: the time against the
//     wire time of every exchange the drive saw meanwhile (target: within 1.2 x).
//  2. Naming the rows of one tab (pin list, function and polarity texts, state texts) without the
//     drive: the time per tab (target: under 1 ms).
//
//   iopage_bench [openings, default 5]
#include "app/App.h"
#include "app/MainWindow.h"
#include "common/EventLoop.h"
#include "common/TempDir.h"
#include "core/Database.h"
#include "core/DriveState.h"
#include "core/MultiConnect.h"
#include "params/IoFunctions.h"
#include "params/IoSetting.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/Profile.h"
#include "platform/gui/Window.h"
#include "sim/MainDrive.h"

#include <QApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using testutil::WaitFor;

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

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
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    namespace fs = std::filesystem;
    testutil::TempDir dir;
    fs::create_symlink(fs::path(QV_TARNWELL_DIR) / "DATA.db", fs::path(dir.Path()) / "DATA.db");
    fs::create_directory_symlink(fs::path(QV_TARNWELL_DIR) / "Pic", fs::path(dir.Path()) / "Pic");
    fs::create_directories(dir / "Init");
    platform::OverrideExeDir(dir.Path());

    sim::DriveSim drive;
    sim::DriveIdentity id;
    id.inputs = 16;
    id.outputs = 6;
    sim::MainDrive main(drive, id);
    drive.SetStablePath(dir / "ttyUSB-sim");
    if (!drive.Start()) {
        std::fprintf(stderr, "iopage_bench: no pseudo-terminal\n");
        return 1;
    }
    platform::WriteProfileString("SerialPorts", "COM3", drive.PortPath(), platform::GetSettingsFilePath());

    platform::gui::Install();
    platform::SetMessageBoxHandler([](HWND, const std::string& text, const std::string&, UINT, LANGID) {
        std::fprintf(stderr, "iopage_bench: message: %s\n", text.c_str());
        return IDOK;
    });
    RegisterTarnwellPages();
    OpenDatabase();
    CVrmPrjDlg window;
    window.Create(nullptr);
    window.show();
    g_StationAddress = 1;
    g_DriveType = 0;
    g_MultiConnect.m_ConnectType = CONNECT_RS232;
    g_MultiConnect.m_pLink->ConfigCom(3, 38400);
    if (g_MultiConnect.m_pLink->OpenCom() != 1) {
        std::fprintf(stderr, "iopage_bench: the port does not open\n");
        return 1;
    }
    g_MultiConnect.m_pLink->SetCurrentUseMode(USE_MODE_ONLINE);

    // 1. Opening until the four lists are filled.
    std::vector<double> ratios;
    double took = 0, wire = 0;
    for (int k = 0; k < openings; ++k) {
        const std::uint64_t bytesBefore = drive.BytesOnLine();
        const auto start = Clock::now();
        window.OpenPage(CIOSetting::kPageId);
        auto* page = dynamic_cast<CIOSetting*>(window.FindPage(CIOSetting::kPageId));
        if (!page || !WaitFor([&] { return page->m_OutputTab.m_FunctionTab.IsLoaded(); }, 10000)) {
            std::fprintf(stderr, "iopage_bench: the page did not fill its lists\n");
            return 1;
        }
        took = Ms(Clock::now() - start);
        if (page->m_InputTab.m_State.RowCount() != 16 || page->m_OutputTab.m_State.RowCount() != 6 ||
            page->m_InputTab.m_FunctionTab.RowCount() != 16 ||
            page->m_OutputTab.m_FunctionTab.RowCount() != 6) {
            std::fprintf(stderr, "iopage_bench: the lists do not hold 16 and 6 rows\n");
            return 1;
        }
        const std::uint64_t bytes = drive.BytesOnLine() - bytesBefore;
        wire = 1000.0 * static_cast<double>(bytes) * 10 / 38400;
        ratios.push_back(took / wire);
        window.OnPageClosed(page);
        testutil::Pump();
    }
    std::sort(ratios.begin(), ratios.end());
    const double median = ratios[ratios.size() / 2];
    std::printf(
        "open the digital I/O page, 16 inputs and 6 outputs, until its four lists are filled: last %.0f ms; "
        "wire time of its exchanges %.0f ms; ratio median %.3f of %d (best %.3f, worst %.3f) "
        "(target <= 1.2: %s)\n",
        took, wire, median, openings, ratios.front(), ratios.back(), median <= 1.2 ? "met" : "NOT met");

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
            pins, outputs ? "output" : "input", each, cold, std::max(each, cold) < 1.0 ? "met" : "NOT met",
            sink % 10);
    }
    g_MultiConnect.m_pLink->CloseCom();
    return 0;
}
