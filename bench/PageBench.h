#pragma once
// What the page benchmarks share: a scratch program folder with the built database and pictures, a
// simulated drive paced at 38400 baud on COM3 with a tally of its exchanges, the main window
// offscreen with the link open, and the timed opening of a page.
#include "Figures.h"
#include "SimPortBench.h"
#include "WirePlan.h"
#include "app/App.h"
#include "app/MainWindow.h"
#include "common/EventLoop.h"
#include "common/TempDir.h"
#include "core/Database.h"
#include "core/DriveState.h"
#include "core/MultiConnect.h"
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
#include <memory>
#include <string>
#include <vector>

namespace bench {

// The time `bytes` take on the line at 38400 baud, 10 bits each, in ms.
inline double WireMs(std::uint64_t bytes) {
    return WireMs(static_cast<double>(bytes), 38400);
}

struct PageBenchOptions {
    sim::DriveIdentity identity;
    // A copy of the database the benchmark may change, instead of a link to the built one.
    bool copyDatabase = false;
    // The poll whose requests the tally counts apart from the work's.
    Poll poll = StatusPoll();
};

class PageBench {
public:
    // `name` prefixes the messages. Check Ok() before use.
    PageBench(const char* name, int& argc, char** argv, const PageBenchOptions& options = {})
        : m_name(name), m_app(Offscreen(argc), argv), tally(drive, options.poll) {
        namespace fs = std::filesystem;
        const fs::path built(QV_TARNWELL_DIR);
        if (options.copyDatabase)
            fs::copy_file(built / "DATA.db", fs::path(dir.Path()) / "DATA.db");
        else
            fs::create_symlink(built / "DATA.db", fs::path(dir.Path()) / "DATA.db");
        fs::create_directory_symlink(built / "Pic", fs::path(dir.Path()) / "Pic");
        fs::create_directories(dir / "Init");
        platform::OverrideExeDir(dir.Path());

        main = std::make_unique<sim::MainDrive>(drive, options.identity);
        drive.SetStablePath(dir / "ttyUSB-sim");
        if (!drive.Start()) {
            Fail("no pseudo-terminal");
            return;
        }
        platform::WriteProfileString("SerialPorts", "COM3", drive.PortPath(),
                                     platform::GetSettingsFilePath());
        platform::gui::Install();
        platform::SetMessageBoxHandler(
            [this](HWND, const std::string& text, const std::string&, UINT, LANGID) {
                std::fprintf(stderr, "%s: message: %s\n", m_name, text.c_str());
                return IDOK;
            });
        RegisterTarnwellPages();
        OpenDatabase();
        // The main window reads its texts as it is built: after the program folder is in place.
        window = std::make_unique<CVrmPrjDlg>();
        window->Create(nullptr);
        window->show();
        g_StationAddress = 1;
        g_DriveType = options.identity.driveType;
        g_MultiConnect.m_ConnectType = CONNECT_RS232;
        g_MultiConnect.m_pLink->ConfigCom(3, 38400);
        // The receive window the connection sets.
        g_MultiConnect.m_pLink->SetReceiveTimeOut(100);
        if (g_MultiConnect.m_pLink->OpenCom() != 1) {
            Fail("the port does not open");
            return;
        }
        g_MultiConnect.m_pLink->SetCurrentUseMode(USE_MODE_ONLINE);
        m_ok = true;
    }
    ~PageBench() {
        g_MultiConnect.m_pLink->CloseCom();
        window.reset();
    }

    bool Ok() const { return m_ok; }
    // Prints `what` as the reason the benchmark stops; returns 1, the exit code.
    int Fail(const std::string& what) {
        std::fprintf(stderr, "%s: %s\n", m_name, what.c_str());
        m_ok = false;
        return 1;
    }

    // Opens page `pageId` from the main window until `loaded` says it is filled (or 10 s pass), as
    // one round of `runs`; false when it did not fill.
    template <typename Page, typename Loaded> bool TimeOpening(int pageId, Loaded loaded, PlannedRuns& runs) {
        bool filled = false;
        runs.Time(tally, [&] {
            window->OpenPage(pageId);
            auto* page = dynamic_cast<Page*>(window->FindPage(pageId));
            filled = page && testutil::WaitFor([&] { return loaded(*page); }, 10000);
        });
        return filled;
    }
    void ClosePage(int pageId) {
        if (auto* page = window->FindPage(pageId))
            window->OnPageClosed(page);
        testutil::Pump();
    }

private:
    static int& Offscreen(int& argc) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return argc;
    }

    const char* m_name;
    bool m_ok = false;
    QApplication m_app;

public:
    testutil::TempDir dir;
    sim::DriveSim drive;
    LineTally tally;
    std::unique_ptr<sim::MainDrive> main;
    std::unique_ptr<CVrmPrjDlg> window;
};

} // namespace bench
