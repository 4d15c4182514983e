#pragma once
// What the brellix benchmarks share: a scratch program folder with brellix's built database and
// pictures and English texts, a simulated ZEL drive (station 1, paced at the wire time of each
// byte) on COM3 with a tally of its exchanges, and the link open on it.
#include "SimPortBench.h"
#include "WirePlan.h"
#include "brellix/App.h"
#include "brellix/Globals.h"
#include "core/Database.h"
#include "platform/Dialogs.h"
#include "platform/gui/Window.h"
#include "sim/DriveSim.h"
#include "sim/ZelDrive.h"

#include <QApplication>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace bench {

class BrellixBench {
public:
    // `name` prefixes the scratch folder; the tally counts the requests of `poll` apart. Call Start(),
    // then OpenLink().
    BrellixBench(const char* name, int& argc, char** argv, int baud, const sim::ZelIdentity& identity = {},
                 Poll poll = {})
        : m_app(Offscreen(argc), argv), dir(std::string(name)), baud(baud), drive(sim::LineFormat{baud}, 1),
          zel(drive, identity), tally(drive, std::move(poll)) {}
    ~BrellixBench() { brellix::g_Link.CloseCom(); }

    // Starts the drive and makes the program folder, its database open. False, with a message on
    // standard error, when something is missing.
    bool Start() {
        namespace fs = std::filesystem;
        if (!drive.Start()) {
            std::fprintf(stderr, "no simulated drive\n");
            return false;
        }
        if (!UseSimulatedPort(dir, 3, drive.PortPath()))
            return false;
        fs::create_symlink(fs::path(QV_BRELLIX_DIR) / "DATA.db", fs::path(dir.Path()) / "DATA.db");
        fs::create_directory_symlink(fs::path(QV_BRELLIX_DIR) / "Pic", fs::path(dir.Path()) / "Pic");
        platform::WriteProfileString("Language", "LangCode", "9", platform::GetSettingsFilePath());
        platform::gui::Install();
        platform::SetMessageBoxHandler([this](HWND, const std::string&, const std::string&, UINT, LANGID) {
            ++boxes;
            return IDOK;
        });
        brellix::UseBrellixLanguageSetting();
        OpenDatabase(nullptr, {&g_Ado});
        return true;
    }

    // Opens the link on COM3 at the drive's rate, online, station 1.
    bool OpenLink() {
        using namespace brellix;
        const std::string rate = std::to_string(baud);
        g_Link.ConfigCom("COM3", rate.c_str(), "8", "NONE", "1");
        g_Link.SetReceiveTimeOut(kReceiveTimeOutMs);
        if (!g_Link.OpenCom()) {
            std::fprintf(stderr, "the simulated drive's port does not open\n");
            return false;
        }
        g_Link.SetCurrentUseMode(USE_MODE_ONLINE);
        g_StationAddress = 1;
        return true;
    }

private:
    static int& Offscreen(int& argc) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return argc;
    }

    QApplication m_app;

public:
    ScratchDir dir;
    const int baud;
    sim::DriveSim drive;
    sim::ZelDrive zel;
    LineTally tally;
    int boxes = 0; // message boxes shown, answered OK
};

} // namespace bench
