// drive-sim: a simulated drive on a pseudo-terminal, until interrupted.
//
//   drive-sim [--baud N] [--format 8N1] [--station N] [--no-pacing] [--xk] [--unknown-motor]
//             [--link PATH] [--ini FILE --com N] [--fault NAME[:TIMES[:PARAM]]]...
//             [--mode-mask HEX] [--io-count IN,OUT] [--fail-register HEX[:read|:write]]...
//             [--alarm HEX]... [--scope-trigger MS] [--test-never-confirms]
//
// It answers as a drive of the main series (PQV; --xk: an XK drive), with a motor of the program's
// motor list (--unknown-motor: one the list lacks). --mode-mask gives the control modes it offers
// (bit k = mode k; 7FF: all eleven).
// --link makes PATH a symbolic link to the terminal; --ini/--com write [SerialPorts] COMn=<path>,
// where the path is that link (by default drive-sim-COMn beside the settings file), so a drive
// started again is found at the same path, as an adapter plugged back in. --fault spoils the
// answers to the next TIMES requests (default 1): noanswer, badcrc, straybyte, extrabytes,
// slowanswer, shortanswer, zerotail, pacedtail (PARAM as in sim/README.md). --io-count sets the
// pin counts it reports; --fail-register leaves every request touching that register unanswered.
// --alarm raises that alarm code at start (given more than once: in that order, the last one is the
// current alarm and the first the oldest of the history).
// --scope-trigger fires the oscilloscope's trigger MS milliseconds after a triggered recording
// started (without it a triggered recording waits for ever).
// --test-never-confirms: the drive takes TEST_ENTER but never shows test mode in its status word.
// into a settings file so that the programs find the drive as COMn.
#include "platform/Profile.h"
#include "sim/DriveSim.h"
#include "sim/MainDrive.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {
volatile std::sig_atomic_t g_stop = 0;
void OnSignal(int) {
    g_stop = 1;
}

int Usage() {
    std::fprintf(stderr, "usage: drive-sim [--baud N] [--format 8N1|8E1|8O1|8N2|7E1...] [--station N] "
                         "[--no-pacing] [--xk] [--unknown-motor] [--link PATH] [--ini FILE --com N] [--fault "
                         "NAME[:TIMES[:PARAM]]]... "
                         "[--mode-mask HEX] [--io-count IN,OUT] [--fail-register HEX[:read|:write]]... "
                         "[--alarm HEX]...\n"
                         "       [--scope-trigger MS] [--test-never-confirms]\n"
                         "faults: noanswer badcrc straybyte extrabytes slowanswer shortanswer zerotail "
                         "pacedtail\n");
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
// NAME[:TIMES[:PARAM]]
bool ParseFault(const std::string& text, sim::Fault& fault, int& times, int& param) {
    static const std::pair<const char*, sim::Fault> kNames[] = {
        {"noanswer", sim::Fault::NoAnswer},     {"badcrc", sim::Fault::BadCrc},
        {"straybyte", sim::Fault::StrayByte},   {"extrabytes", sim::Fault::ExtraBytes},
        {"slowanswer", sim::Fault::SlowAnswer}, {"shortanswer", sim::Fault::ShortAnswer},
        {"zerotail", sim::Fault::ZeroTail},     {"pacedtail", sim::Fault::PacedTail}};
    const std::size_t colon = text.find(':');
    const std::string name = text.substr(0, colon);
    times = 1;
    param = -1;
    if (colon != std::string::npos) {
        char* end = nullptr;
        const char* rest = text.c_str() + colon + 1;
        const long t = std::strtol(rest, &end, 10);
        if (end == rest || t < 1 || t > 1000000 || (*end != '\0' && *end != ':'))
            return false;
        times = static_cast<int>(t);
        if (*end == ':') {
            rest = end + 1;
            const long p = std::strtol(rest, &end, 10);
            if (end == rest || *end != '\0' || p < 0 || p > 100000)
                return false;
            param = static_cast<int>(p);
        }
    }
    for (const auto& [n, f] : kNames)
        if (name == n) {
            fault = f;
            return true;
        }
    return false;
}

} // namespace

int main(int argc, char** argv) {
    sim::LineFormat format;
    int station = 1;
    bool pacing = true;
    bool xk = false;
    bool unknownMotor = false;
    std::string link, ini;
    int com = 0;
    struct FaultRequest {
        sim::Fault fault;
        int times, param;
    };
    std::vector<FaultRequest> faults;
    std::optional<std::uint32_t> modeMask;
    std::optional<std::pair<int, int>> ioCount;
    struct FailRequest {
        std::uint16_t reg;
        sim::MainDrive::Access access;
    };
    std::vector<FailRequest> failing;
    std::vector<std::uint32_t> alarms;
    int scopeTriggerMs = 0;
    bool testNeverConfirms = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        const char* v = nullptr;
        if (a == "--no-pacing")
            pacing = false;
        else if (a == "--xk")
            xk = true;
        else if (a == "--unknown-motor")
            unknownMotor = true;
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
        else if (a == "--fault" && (v = next())) {
            FaultRequest f{};
            if (!ParseFault(v, f.fault, f.times, f.param))
                return Usage();
            faults.push_back(f);
        } else if (a == "--mode-mask" && (v = next())) {
            char* end = nullptr;
            const unsigned long mask = std::strtoul(v, &end, 16);
            if (end == v || *end != '\0' || mask > 0xFFFFFFFFul)
                return Usage();
            modeMask = static_cast<std::uint32_t>(mask);
        } else if (a == "--io-count" && (v = next())) {
            // IN,OUT: the pin counts the drive reports (0..255 each; above 16 as a faulty drive would)
            int in = -1, out = -1;
            char tail = 0;
            if (std::sscanf(v, "%d,%d%c", &in, &out, &tail) != 2 || in < 0 || in > 255 || out < 0 ||
                out > 255)
                return Usage();
            ioCount = {in, out};
        } else if (a == "--fail-register" && (v = next())) {
            // HEX[:read|:write]: requests that touch the register go unanswered
            const std::string text = v;
            const std::size_t colon = text.find(':');
            const std::string how = colon == std::string::npos ? "" : text.substr(colon + 1);
            char* end = nullptr;
            const unsigned long reg = std::strtoul(text.c_str(), &end, 16);
            if (end == text.c_str() || (*end != '\0' && *end != ':') || reg > 0xFFFF ||
                (how != "" && how != "read" && how != "write"))
                return Usage();
            failing.push_back({static_cast<std::uint16_t>(reg), how == "read" ? sim::MainDrive::Access::Read
                                                                : how == "write"
                                                                    ? sim::MainDrive::Access::Write
                                                                    : sim::MainDrive::Access::Both});
        } else if (a == "--alarm" && (v = next())) {
            char* end = nullptr;
            const unsigned long code = std::strtoul(v, &end, 16);
            if (end == v || *end != '\0' || code > 0xFFFFFFFFul)
                return Usage();
            alarms.push_back(static_cast<std::uint32_t>(code));
        } else if (a == "--test-never-confirms") {
            testNeverConfirms = true;
        } else if (a == "--scope-trigger" && (v = next())) {
            scopeTriggerMs = std::atoi(v);
            if (scopeTriggerMs <= 0)
                return Usage();
        } else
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
    if (modeMask)
        identity.modeMask = *modeMask;
    if (ioCount) {
        identity.inputs = static_cast<std::uint8_t>(ioCount->first);
        identity.outputs = static_cast<std::uint8_t>(ioCount->second);
    }
    sim::MainDrive mainDrive(drive, identity);
    for (const FailRequest& f : failing)
        mainDrive.FailRegister(f.reg, f.access);
    mainDrive.SetCommandInputValues();
    if (unknownMotor)
        mainDrive.SetMotor(sim::MotorSettings::Unknown());
    mainDrive.SetLimitAndBrakeValues();
    mainDrive.SetGainValues();
    mainDrive.SetAlarmThresholdValues();
    mainDrive.SetMonitorRunning(true);
    for (std::uint32_t code : alarms)
        mainDrive.RaiseAlarm(code);
    mainDrive.SetScopeTriggerDelay(std::chrono::milliseconds(scopeTriggerMs));
    mainDrive.EnableTestMode();
    mainDrive.Test().SetNeverConfirms(testNeverConfirms);
    for (const FaultRequest& f : faults)
        drive.InjectFault(f.fault, f.times, f.param);
    if (link.empty() && !ini.empty())
        link =
            (std::filesystem::absolute(ini).parent_path() / ("drive-sim-COM" + std::to_string(com))).string();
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
