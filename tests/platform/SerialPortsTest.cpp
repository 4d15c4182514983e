#include "platform/SerialPorts.h"

#include "common/TempDir.h"
#include "platform/Paths.h"
#include "platform/SerialScan.h"

#include <gtest/gtest.h>

#include <vector>

using platform::ListComPorts;
using platform::ResolveComPort;
using platform::ResolveComPortName;
using platform::detail::ScanSerialDevices;
using testutil::TempDir;
using testutil::WriteBytes;

namespace {

// A program folder with its own settings file; the real /dev and /sys are still scanned.
class SerialPorts : public testing::Test {
protected:
    void SetUp() override { platform::OverrideExeDir(m_dir.Path()); }
    void TearDown() override { platform::OverrideExeDir(""); }
    void Settings(const std::string& text) { WriteBytes(m_dir / "Init/EnvSetting.ini", text); }

    TempDir m_dir;
};

TEST_F(SerialPorts, SettingsEntryWinsOverDevices) {
    Settings("[Other]\r\nCOM1=/dev/wrong\r\n[SerialPorts]\r\nCOM1=/dev/ttyConfigured\r\ncom200 = "
             "/dev/ttyHigh\r\n");
    EXPECT_EQ(ResolveComPort(1), "/dev/ttyConfigured");
    EXPECT_EQ(ResolveComPortName("com200"), "/dev/ttyHigh");

    std::map<int, std::string> ports = ListComPorts();
    EXPECT_EQ(ports[1], "/dev/ttyConfigured");
    EXPECT_EQ(ports[200], "/dev/ttyHigh");
}

// Whatever this machine has: without settings, the list and single look-ups follow the scan.
TEST_F(SerialPorts, WithoutSettingsPortsFollowTheScan) {
    std::vector<std::string> devices = ScanSerialDevices("/dev", "/sys");
    std::map<int, std::string> expected;
    for (size_t i = 0; i < devices.size(); ++i)
        expected[static_cast<int>(i) + 1] = devices[i];

    EXPECT_EQ(ListComPorts(), expected);
    for (int n = 1; n <= static_cast<int>(devices.size()) + 1; ++n)
        EXPECT_EQ(ResolveComPort(n), expected.count(n) ? expected[n] : "") << "COM" << n;
}

TEST_F(SerialPorts, OutOfRangeNumbersResolveToNothing) {
    Settings("[SerialPorts]\r\nCOM0=/dev/zero0\r\nCOM256=/dev/x256\r\nCOM-1=/dev/minus\r\n");
    EXPECT_EQ(ResolveComPort(0), "");
    EXPECT_EQ(ResolveComPort(256), "");
    EXPECT_EQ(ResolveComPort(-1), "");
    std::map<int, std::string> ports = ListComPorts();
    EXPECT_EQ(ports.count(0) + ports.count(256) + ports.count(-1), 0u);
}

struct NameCase {
    std::string name;
    std::string expected;
};

void PrintTo(const NameCase& c, std::ostream* os) {
    *os << '"' << c.name << '"';
}

class ComPortName : public SerialPorts, public testing::WithParamInterface<NameCase> {};

TEST_P(ComPortName, Resolves) {
    Settings("[SerialPorts]\nCOM1=/dev/x1\nCOM9=/dev/x9\nCOM10=/dev/x10\nCOM255=/dev/x255\n");
    EXPECT_EQ(ResolveComPortName(GetParam().name), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Names, ComPortName,
                         testing::Values(NameCase{"COM1", "/dev/x1"}, NameCase{"com9", "/dev/x9"},
                                         NameCase{"Com10", "/dev/x10"}, NameCase{"cOM255", "/dev/x255"},
                                         NameCase{"COM256", ""}, NameCase{"COM0", ""}, NameCase{"COM01", ""},
                                         NameCase{"COM", ""}, NameCase{"", ""}, NameCase{"COM 1", ""},
                                         NameCase{" COM1", ""}, NameCase{"COM1 ", ""}, NameCase{"COM+1", ""},
                                         NameCase{"COM-1", ""}, NameCase{"COM1a", ""}, NameCase{"COMx", ""},
                                         NameCase{"LPT1", ""}, NameCase{"CON1", ""},
                                         NameCase{"\\\\.\\COM10", ""}, NameCase{"COM1000000000001", ""}));

// A made-up /dev and /sys: which names count, which ttyS have hardware, and the order.
TEST(SerialScan, OrdersByGroupThenNumberAndSkipsPortsWithoutHardware) {
    TempDir root;
    const std::string dev = root / "dev", sys = root / "sys";
    for (const char* name : {"ttyS10",  "ttyS2",    "ttyS0",   "ttyS1",   "ttyS3",   "ttyS4", "ttyUSB10",
                             "ttyUSB2", "ttyUSB0",  "ttyACM1", "ttyACM0", "ttyS",    "ttySx", "ttySAC0",
                             "ttyUSB",  "ttyUSB1a", "tty0",    "ttyAMA0", "console", "xttyS5"})
        WriteBytes(dev + "/" + name, "");
    auto type = [&](const std::string& name, const std::string& value) {
        WriteBytes(sys + "/class/tty/" + name + "/type", value);
    };
    type("ttyS0", "4\n");
    type("ttyS1", "0\n"); // no chip behind it
    type("ttyS2", "4\n");
    type("ttyS4", "garbage\n"); // unreadable: the device itself is asked, and a plain file is no port
    type("ttyS10", "16\n");
    // ttyS3 has no type file at all.

    EXPECT_EQ(
        ScanSerialDevices(dev, sys),
        (std::vector<std::string>{dev + "/ttyS0", dev + "/ttyS2", dev + "/ttyS10", dev + "/ttyUSB0",
                                  dev + "/ttyUSB2", dev + "/ttyUSB10", dev + "/ttyACM0", dev + "/ttyACM1"}));
}

TEST(SerialScan, MissingFoldersGiveNoDevices) {
    TempDir root;
    EXPECT_TRUE(ScanSerialDevices(root / "nodev", root / "nosys").empty());
}

} // namespace
