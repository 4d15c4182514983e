// drive-sim: a simulated drive on a pseudo-terminal, until interrupted.
//
//   drive-sim [--baud N] [--format 8N1] [--station N] [--no-pacing] [--xk]
//             [--link PATH] [--ini FILE --com N]
//
// It answers as a drive of the main series (PQV; --xk: an XK drive).
// --link makes PATH a symbolic link to the terminal; --ini/--com write [SerialPorts] COMn=<terminal>
// into a settings file so that the programs find the drive as COMn.
#include "platform/Profile.h"
#include "sim/DriveSim.h"
#include "sim/MainDrive.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {
volatile std::sig_atomic_t g_stop = 0;
void OnSignal(int) {
    g_stop = 1;
}

int Usage() {
    std::fprintf(stderr, "usage: drive-sim [--baud N] [--format 8N1|8E1|8O1|8N2|7E1...] [--station N] "
                         "[--no-pacing] [--xk] [--link PATH] [--ini FILE --com N]\n");
    return 2;
}

bool ParseFormat(const std::string& text, sim::LineFormat& f) {
    if (text.size() != 3 || (text[0] != '7' && text[0] != '8') || std::strchr("NOE", text[1]) == nullptr ||
        (text[2] != '1' && text[2] != '2'))
        return false;
    f.dataBits = text[0] - '0';
    f.parity = text[1];
    f.stopBits = text[2] - '0';
    return true;
}
} // namespace

int main(int argc, char** argv) {
    sim::LineFormat format;
    int station = 1;
    bool pacing = true;
    bool xk = false;
    std::string link, ini;
    int com = 0;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        const char* v = nullptr;
        if (a == "--no-pacing")
            pacing = false;
        else if (a == "--xk")
            xk = true;
        else if (a == "--baud" && (v = next()))
            format.baud = std::atoi(v);
        else if (a == "--format" && (v = next())) {
            if (!ParseFormat(v, format))
                return Usage();
        } else if (a == "--station" && (v = next()))
            station = std::atoi(v);
        else if (a == "--link" && (v = next()))
            link = v;
        else if (a == "--ini" && (v = next()))
            ini = v;
        else if (a == "--com" && (v = next()))
            com = std::atoi(v);
        else
            return Usage();
    }
    if (format.baud <= 0 || station < 1 || station > 247 || (!ini.empty() && (com < 1 || com > 255)))
        return Usage();

    sim::DriveSim drive(format, static_cast<std::uint8_t>(station));
    drive.SetPacing(pacing);
    sim::DriveIdentity identity;
    if (xk) {
        identity.idText = "QUORVAN_XK3-0750_B2_V215";
        identity.driveType = 0x4000;
        identity.dbExtCode = 2;
        identity.inputs = 9;
        identity.outputs = 8;
        identity.softwareVersion = 215;
    }
    sim::MainDrive mainDrive(drive, identity);
    if (!link.empty())
        drive.SetStablePath(link);
    if (!drive.Start()) {
        std::perror("drive-sim: cannot make the pseudo-terminal or its link");
        return 1;
    }
    const std::string path = drive.PortPath();
    if (!ini.empty() &&
        !platform::WriteProfileString("SerialPorts", "COM" + std::to_string(com), path, ini)) {
        std::fprintf(stderr, "drive-sim: cannot write %s\n", ini.c_str());
        return 1;
    }
    std::printf("drive-sim: station %d on %s at %d baud %d%c%d%s\n", station, path.c_str(), format.baud,
                format.dataBits, format.parity, format.stopBits, pacing ? "" : " (unpaced)");
    std::fflush(stdout);

    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    while (!g_stop)
        pause();
    drive.Stop();
    return 0;
}
