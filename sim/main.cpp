// drive-sim: a simulated drive on a pseudo-terminal, until interrupted.
//
//   drive-sim [--baud N] [--format 8N1] [--station N] [--no-pacing] [--xk] [--unknown-motor]
//             [--link PATH] [--ini FILE --com N] [--fault NAME[:TIMES[:PARAM[:EVERY]]]]...
//             [--mode-mask HEX] [--io-count IN,OUT] [--fail-register HEX[:read|:write|:lost]]...
//             [--alarm HEX]... [--scope-trigger MS] [--objdict [FLAGS]]
//             [--no-pr] [--pr-fail-block K[:read|:write|:planes]]... [--test-never-confirms]
//   drive-sim --series zel [--zel-code HEX] [--zel-protocol N] [--zel-firmware N] [--zel-features HEX]
//             [--baud N] [--format 8N1] [--station N] [--no-pacing] [--link PATH] [--ini FILE --com N]
//             [--fault NAME[:TIMES[:PARAM[:EVERY]]]]... [--fail-register HEX[:read|:write|:lost]]...
//             [--alarm HEX]...
//             [--zel-command-fault save|reset:deaf|stuck]...
//
// It answers as a drive of the main series (PQV; --xk: an XK drive), with a motor of the program's
// motor list (--unknown-motor: one the list lacks). --mode-mask gives the control modes it offers
// (bit k = mode k; 7FF: all eleven).
// --link makes PATH a symbolic link to the terminal; --ini/--com write [SerialPorts] COMn=<path>,
// where the path is that link (by default drive-sim-COMn beside the settings file), so a drive
// started again is found at the same path, as an adapter plugged back in. --fault spoils the
// answers to the next TIMES requests (default 1): noanswer, badcrc, straybyte, extrabytes,
// slowanswer, shortanswer, zerotail, pacedtail (PARAM as in sim/README.md); with EVERY only the
// first of every EVERY of those answers is spoilt (slowanswer:3000:150:3: every third answer 150 ms
// late, the drive answering one request after another). --io-count sets the
// pin counts it reports; --fail-register leaves every request touching that register unanswered
// (:lost: its writes are carried out, and their answers lost).
// --alarm raises that alarm code at start (given more than once: in that order, the last one is the
// current alarm and the first the oldest of the history).
// --scope-trigger fires the oscilloscope's trigger MS milliseconds after a triggered recording
// started (without it a triggered recording waits for ever).
// --series zel answers as a drive of the second program's series instead: drive code, protocol
// version, firmware version x 100 and feature bits as given (defaults 101, 300, 250, 7), every
// other register plain storage but its alarms, objects and peek (sim/README.md); --alarm raises
// alarm codes there too (16 bits); the other options of the main series do not apply to it.
// --zel-command-fault: the drive ignores the save or factory-restore command (deaf: the write goes
// unanswered) or never reports it done (stuck: the register keeps reading 1).
// --no-pr: the drive offers no PR paths (REG_PR_PRESENT reads 0). --pr-fail-block leaves the
// requests touching block K (0..10) of the PR area unanswered: its value reads and writes (no
// suffix), only the reads or the writes, or the reads of its four planes.
// --test-never-confirms: the drive takes TEST_ENTER but never shows test mode in its status word.
#include "platform/Profile.h"
#include "sim/DriveSim.h"
#include "sim/MainDrive.h"
#include "sim/ZelDrive.h"

#include <algorithm>
#include <cctype>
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
    std::fprintf(stderr,
                 "usage: drive-sim [--baud N] [--format 8N1|8E1|8O1|8N2|7E1...] [--station N] "
                 "[--no-pacing] [--xk] [--unknown-motor] [--link PATH] [--ini FILE --com N] [--fault "
                 "NAME[:TIMES[:PARAM[:EVERY]]]]... "
                 "[--mode-mask HEX] [--io-count IN,OUT] [--fail-register HEX[:read|:write|:lost]]... "
                 "[--alarm HEX]...\n"
                 "       [--scope-trigger MS] [--objdict [FLAGS]] [--no-pr] [--pr-fail-block "
                 "K[:read|:write|:planes]]...\n"
                 "       [--test-never-confirms]\n"
                 "       drive-sim --series zel [--zel-code HEX] [--zel-protocol N] [--zel-firmware N] "
                 "[--zel-features HEX]\n"
                 "       [--baud N] [--format ...] [--station N] [--no-pacing] [--link PATH] [--ini FILE "
                 "--com N] [--fault ...]... [--fail-register HEX[:read|:write|:lost]]... [--alarm HEX]...\n"
                 "       [--zel-command-fault save|reset:deaf|stuck]...\n"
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
// NAME[:TIMES[:PARAM[:EVERY]]]
bool ParseFault(const std::string& text, sim::Fault& fault, int& times, int& param, int& every) {
    static const std::pair<const char*, sim::Fault> kNames[] = {
        {"noanswer", sim::Fault::NoAnswer},     {"badcrc", sim::Fault::BadCrc},
        {"straybyte", sim::Fault::StrayByte},   {"extrabytes", sim::Fault::ExtraBytes},
        {"slowanswer", sim::Fault::SlowAnswer}, {"shortanswer", sim::Fault::ShortAnswer},
        {"zerotail", sim::Fault::ZeroTail},     {"pacedtail", sim::Fault::PacedTail}};
    const std::size_t colon = text.find(':');
    const std::string name = text.substr(0, colon);
    times = 1;
    param = -1;
    every = 1;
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
            if (end == rest || (*end != '\0' && *end != ':') || p < 0 || p > 100000)
                return false;
            param = static_cast<int>(p);
            if (*end == ':') {
                rest = end + 1;
                const long e = std::strtol(rest, &end, 10);
                if (end == rest || *end != '\0' || e < 1 || e > 1000000)
                    return false;
                every = static_cast<int>(e);
            }
        }
    }
    for (const auto& [n, f] : kNames)
        if (name == n) {
            fault = f;
            return true;
        }
    return false;
}

// A number in the given base that fits the range, the whole text.
bool ParseNumber(const char* text, int base, long low, long high, long& out) {
    char* end = nullptr;
    const long v = std::strtol(text, &end, base);
    if (end == text || *end != '\0' || v < low || v > high)
        return false;
    out = v;
    return true;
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
        int times, param, every;
    };
    std::vector<FaultRequest> faults;
    std::optional<std::uint32_t> modeMask;
    std::optional<std::pair<int, int>> ioCount;
    struct FailRequest {
        std::uint16_t reg;
        sim::MainDrive::Access access;
        sim::RegisterHooks::Refusal how = sim::RegisterHooks::Refusal::NoAnswer;
    };
    std::vector<FailRequest> failing;
    std::vector<std::uint32_t> alarms;
    int scopeTriggerMs = 0;
    bool zel = false;
    bool mainOnly = false; // an option of the main series was given
    sim::ZelIdentity zelIdentity;
    std::optional<std::uint16_t> objdictFlags;
    bool noPr = false;
    std::vector<std::pair<int, sim::PrArea::BlockAccess>> prFailing;
    bool testNeverConfirms = false;
    std::vector<std::pair<std::uint16_t, sim::ZelParameters::CommandFault>> zelCommandFaults;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        const char* v = nullptr;
        long number = 0;
        if (a == "--xk" || a == "--unknown-motor" || a == "--mode-mask" || a == "--io-count" ||
            a == "--scope-trigger" || a == "--objdict" || a == "--no-pr" || a == "--pr-fail-block" ||
            a == "--test-never-confirms")
            mainOnly = true;
        if (a == "--no-pacing")
            pacing = false;
        else if (a == "--series" && (v = next())) {
            if (std::strcmp(v, "zel") != 0 && std::strcmp(v, "main") != 0)
                return Usage();
            zel = std::strcmp(v, "zel") == 0;
        } else if (a == "--zel-code" && (v = next())) {
            if (!ParseNumber(v, 16, 0, 0xFFFF, number))
                return Usage();
            zelIdentity.driverCode = static_cast<std::int16_t>(number);
        } else if (a == "--zel-protocol" && (v = next())) {
            if (!ParseNumber(v, 10, -32768, 65535, number))
                return Usage();
            zelIdentity.protocolVersion = static_cast<std::int16_t>(number);
        } else if (a == "--zel-firmware" && (v = next())) {
            if (!ParseNumber(v, 10, -32768, 65535, number))
                return Usage();
            zelIdentity.firmwareVersion = static_cast<std::int16_t>(number);
        } else if (a == "--zel-features" && (v = next())) {
            if (!ParseNumber(v, 16, 0, 0xFFFF, number))
                return Usage();
            zelIdentity.featureMask = static_cast<std::uint16_t>(number);
        } else if (a == "--zel-command-fault" && (v = next())) {
            const std::string f = v;
            const std::size_t colon = f.find(':');
            const std::string name = f.substr(0, colon),
                              kind = colon == std::string::npos ? "" : f.substr(colon + 1);
            if ((name != "save" && name != "reset") || (kind != "deaf" && kind != "stuck"))
                return Usage();
            zelCommandFaults.push_back({name == "save" ? ZEL_REG_SAVE : ZEL_REG_FACTORY_RESET,
                                        kind == "deaf" ? sim::ZelParameters::CommandFault::Deaf
                                                       : sim::ZelParameters::CommandFault::Stuck});
        } else if (a == "--xk")
            xk = true;
        else if (a == "--unknown-motor")
            unknownMotor = true;
        else if (a == "--objdict") {
            // An object dictionary, by default with every plane; hexadecimal feature flags may follow.
            objdictFlags = 0x0005;
            if (i + 1 < argc && std::isxdigit(static_cast<unsigned char>(argv[i + 1][0])))
                objdictFlags = static_cast<std::uint16_t>(std::strtoul(argv[++i], nullptr, 16));
        } else if (a == "--baud" && (v = next()))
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
            if (!ParseFault(v, f.fault, f.times, f.param, f.every))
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
            // HEX[:read|:write|:lost]: requests that touch the register go unanswered (lost: its
            // writes are carried out and their answers lost)
            const std::string text = v;
            const std::size_t colon = text.find(':');
            const std::string how = colon == std::string::npos ? "" : text.substr(colon + 1);
            char* end = nullptr;
            const unsigned long reg = std::strtoul(text.c_str(), &end, 16);
            if (end == text.c_str() || (*end != '\0' && *end != ':') || reg > 0xFFFF ||
                (how != "" && how != "read" && how != "write" && how != "lost"))
                return Usage();
            failing.push_back({static_cast<std::uint16_t>(reg),
                               how == "read"                     ? sim::MainDrive::Access::Read
                               : how == "write" || how == "lost" ? sim::MainDrive::Access::Write
                                                                 : sim::MainDrive::Access::Both,
                               how == "lost" ? sim::RegisterHooks::Refusal::AnswerLost
                                             : sim::RegisterHooks::Refusal::NoAnswer});
        } else if (a == "--no-pr") {
            noPr = true;
        } else if (a == "--pr-fail-block" && (v = next())) {
            const std::string text = v;
            const std::size_t colon = text.find(':');
            const std::string how = colon == std::string::npos ? "" : text.substr(colon + 1);
            char* end = nullptr;
            const long block = std::strtol(text.c_str(), &end, 10);
            if (end == text.c_str() || (*end != '\0' && *end != ':') || block < 0 || block >= PR_BLOCKS ||
                (how != "" && how != "read" && how != "write" && how != "planes"))
                return Usage();
            const int k = static_cast<int>(block);
            if (how == "" || how == "read")
                prFailing.push_back({k, sim::PrArea::BlockAccess::Read});
            if (how == "" || how == "write")
                prFailing.push_back({k, sim::PrArea::BlockAccess::Write});
            if (how == "planes")
                prFailing.push_back({k, sim::PrArea::BlockAccess::Planes});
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
    // The ZEL drive's alarm register holds 16 bits: a larger code would be raised cut.
    if (zel && std::any_of(alarms.begin(), alarms.end(), [](std::uint32_t code) { return code > 0xFFFF; })) {
        std::fprintf(stderr, "drive-sim: --alarm takes a code of at most FFFF with --series zel\n");
        return Usage();
    }
    if (zel && mainOnly) {
        std::fprintf(stderr, "drive-sim: --xk, --unknown-motor, --mode-mask, --io-count and "
                             "--scope-trigger apply to the main series only\n");
        return Usage();
    }

    sim::DriveSim drive(format, static_cast<std::uint8_t>(station));
    drive.SetPacing(pacing);
    sim::DriveIdentity identity = xk ? sim::XkIdentity() : sim::DriveIdentity{};
    if (modeMask)
        identity.modeMask = *modeMask;
    if (objdictFlags) {
        identity.odPresent = 1;
        identity.featureFlags = *objdictFlags;
    }
    if (noPr)
        identity.prPresent = 0;
    if (ioCount) {
        identity.inputs = static_cast<std::uint8_t>(ioCount->first);
        identity.outputs = static_cast<std::uint8_t>(ioCount->second);
    }
    std::optional<sim::MainDrive> mainDrive;
    std::optional<sim::ZelDrive> zelDrive;
    if (zel) {
        zelDrive.emplace(drive, zelIdentity);
        for (const FailRequest& f : failing)
            zelDrive->FailRegister(f.reg, static_cast<sim::ZelDrive::Access>(static_cast<int>(f.access)),
                                   f.how);
        for (const auto& [reg, fault] : zelCommandFaults)
            zelDrive->Parameters().SetCommandFault(reg, fault);
        for (std::uint32_t code : alarms)
            zelDrive->Alarms().Raise(static_cast<std::uint16_t>(code));
    } else {
        mainDrive.emplace(drive, identity);
        for (const FailRequest& f : failing)
            mainDrive->FailRegister(f.reg, f.access, f.how);
        mainDrive->SetCommandInputValues();
        if (unknownMotor)
            mainDrive->SetMotor(sim::MotorSettings::Unknown());
        mainDrive->SetLimitAndBrakeValues();
        mainDrive->SetGainValues();
        mainDrive->SetAlarmThresholdValues();
        sim::PrArea& pr = mainDrive->SetPrValues();
        for (const auto& [block, access] : prFailing)
            pr.FailBlock(block, access);
        mainDrive->SetMonitorRunning(true);
        mainDrive->EnableOdTools();
        for (std::uint32_t code : alarms)
            mainDrive->RaiseAlarm(code);
        mainDrive->SetScopeTriggerDelay(std::chrono::milliseconds(scopeTriggerMs));
        mainDrive->EnableTestMode();
        mainDrive->SetTestRunValues();
        mainDrive->Test().SetNeverConfirms(testNeverConfirms);
    }
    for (const FaultRequest& f : faults)
        drive.InjectFault(f.fault, f.times, f.param, f.every);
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
    std::printf("drive-sim: %sstation %d on %s at %d baud %d%c%d%s\n", zel ? "ZEL series, " : "", station,
                path.c_str(), format.baud, format.dataBits, format.parity, format.stopBits,
                pacing ? "" : " (unpaced)");
    std::fflush(stdout);

    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    while (!g_stop)
        pause();
    drive.Stop();
    return 0;
}
