// The command-line probe (the demo's link check) run as a user runs it, against a simulated drive
// of either series: it checks the link without changing anything on the drive, and a failure says
// why and ends with a non-zero exit code.
#include "LinkFixture.h"
#include "brellix/ZelRegisters.h"
#include "scope/ScopeRegisters.h"
#include "sim/MainDrive.h"
#include "sim/ZelDrive.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>
#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;

struct ProbeRun {
    int exitCode = -1;
    std::string output;
};

// The probe in a program folder of its own, whose settings file maps COM1 to `port` and COM2 to a
// device that is not there.
class ProbeFolder {
public:
    explicit ProbeFolder(const std::string& port) {
        for (const char* file : {QV_PROBE_PATH, QV_QVCOM_PATH, QV_PLATFORM_PATH})
            fs::copy_file(file, dir / fs::path(file).filename().string());
        testutil::WriteBytes(dir / "Init/EnvSetting.ini",
                             "[SerialPorts]\r\nCOM1=" + port + "\r\nCOM2=" + (dir / "gone") + "\r\n");
    }
    ProbeRun Run(const std::string& arguments) const {
        ProbeRun run;
        const std::string command = "'" + (dir / "qvcom-probe") + "' " + arguments + " 2>&1";
        FILE* out = popen(command.c_str(), "r");
        if (!out)
            return run;
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, out))
            run.output += buffer;
        const int status = pclose(out);
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return run;
    }

private:
    testutil::TempDir dir;
};

// Every write request (function 0x06) the drive was sent: register, value.
class WriteLog {
public:
    explicit WriteLog(sim::DriveSim& drive) {
        drive.SetRequestObserver([this](const qvcom::Bytes& request) {
            if (request.size() == 8 && request[1] == 0x06) {
                std::lock_guard<std::mutex> lock(m_lock);
                m_writes.push_back({(request[2] << 8) | request[3], (request[4] << 8) | request[5]});
            }
        });
    }
    std::vector<std::pair<int, int>> Writes() {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_writes;
    }

private:
    std::mutex m_lock;
    std::vector<std::pair<int, int>> m_writes;
};

// The demo's register of each series: the scope's sampling interval, a plain 16-bit setting.
TEST(ProbeIntegration, ChecksTheLinkOnEitherSeriesAndWritesBackOnlyWhatTheRegisterHeld) {
    struct Series {
        const char* name;
        bool zel;
        std::uint16_t reg;
    } series[] = {{"main series", false, REG_SCOPE_INTERVAL}, {"ZEL", true, ZEL_REG_SAMPLE_PERIOD}};
    for (const Series& s : series) {
        SCOPED_TRACE(s.name);
        testutil::TempDir simDir;
        sim::DriveSim drive;
        drive.SetStablePath(simDir / "ttySIM");
        ASSERT_TRUE(drive.Start());
        std::unique_ptr<sim::MainDrive> main;
        std::unique_ptr<sim::ZelDrive> zel;
        if (s.zel)
            zel = std::make_unique<sim::ZelDrive>(drive);
        else
            main = std::make_unique<sim::MainDrive>(drive);
        drive.Registers().Set(s.reg, 7);
        drive.Registers().Set(100, 4321);
        WriteLog log(drive);
        const ProbeFolder probe(drive.PortPath());

        const ProbeRun run = probe.Run("COM1 --register " + std::to_string(s.reg));
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_NE(run.output.find("exchange OK"), std::string::npos) << run.output;
        EXPECT_EQ(log.Writes(), (std::vector<std::pair<int, int>>{{s.reg, 7}}));
        EXPECT_EQ(drive.Registers().Get(s.reg), 7);
        EXPECT_EQ(drive.Registers().Get(100), 4321);

        // Without a register to check, it only reads.
        const ProbeRun readOnly = probe.Run("COM1");
        EXPECT_EQ(readOnly.exitCode, 0) << readOnly.output;
        EXPECT_EQ(log.Writes().size(), 1u);
    }
}

// Whatever stops the exchange is told: the step, the reason, the failed verdict and exit code 1.
// A call it cannot carry out is refused before anything is sent.
TEST(ProbeIntegration, FailuresSayWhyAndEndInExitCodeOne) {
    testutil::TempDir simDir;
    sim::DriveSim drive;
    drive.SetStablePath(simDir / "ttySIM");
    ASSERT_TRUE(drive.Start());
    sim::MainDrive main{drive};
    const ProbeFolder probe(drive.PortPath());
    const std::string reg = std::to_string(REG_SCOPE_INTERVAL);

    const struct {
        const char* what;
        std::function<void()> arrange;
        std::string arguments;
        int exitCode;
        std::string says;
    } cases[] = {
        {"silent drive", [&] { drive.InjectFault(sim::Fault::NoAnswer, 100); }, "COM1", 1,
         "block read of registers 0..9 failed: no valid answer"},
        {"another station", [] {}, "COM1 --station 9", 1, "block read of registers 0..9 failed"},
        {"write refused",
         [&] {
             main.FailRegister(REG_SCOPE_INTERVAL, sim::MainDrive::Access::Write,
                               sim::MainDrive::Refusal::Exception);
         },
         "COM1 --register " + reg, 1, "write of register " + reg + " failed"},
        {"register not answered",
         [&] { main.FailRegister(REG_SCOPE_INTERVAL, sim::MainDrive::Access::Read); },
         "COM1 --register " + reg, 1, "read of register " + reg + " failed"},
        {"port missing", [] {}, "COM2", 1, "cannot open COM2"},
        {"station out of range", [] {}, "COM1 --station 300", 2, "usage"},
        {"register not a number", [] {}, "COM1 --register 12ab", 2, "usage"},
        {"unknown option", [] {}, "COM1 --write 5", 2, "usage"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.arrange();
        const std::size_t before = drive.RequestCount();
        const ProbeRun run = probe.Run(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
        if (c.exitCode == 1)
            EXPECT_NE(run.output.find("exchange FAILED"), std::string::npos) << run.output;
        else
            EXPECT_EQ(drive.RequestCount(), before);
        drive.ClearFaults();
        main.MendAllRegisters();
    }
    EXPECT_EQ(drive.Registers().Get(REG_SCOPE_INTERVAL), 1);
}

} // namespace
