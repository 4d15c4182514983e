#include "platform/SerialPorts.h"

#include "common/TempDir.h"
#include "platform/Paths.h"
#include "platform/SerialScan.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

using platform::ComPortIdentity;
using platform::ComPortOfIdentity;
using platform::ListComPorts;
using platform::ResolveComPort;
using platform::ResolveComPortName;
using platform::detail::ScanSerialDevices;
using platform::detail::SerialDevice;
using platform::detail::SetSerialScanRoots;
using testutil::TempDir;
using testutil::WriteBytes;

namespace {

// A program folder with its own settings file; the real /dev and /sys are still scanned.
class SerialPorts : public testing::Test {
protected:
    void SetUp() override {
        platform::OverrideExeDir(m_dir.Path());
        // Numbers given by the tests before (a run keeps them) are forgotten: each test is a fresh
        // run.
        SetSerialScanRoots("/dev", "/sys");
    }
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
    std::vector<SerialDevice> devices = ScanSerialDevices("/dev", "/sys");
    std::map<int, std::string> expected;
    for (size_t i = 0; i < devices.size(); ++i)
        expected[static_cast<int>(i) + 1] = devices[i].path;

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

    std::vector<std::string> paths;
    for (const SerialDevice& d : ScanSerialDevices(dev, sys)) {
        paths.push_back(d.path);
        EXPECT_EQ(d.identity, d.path); // no links name them
    }
    EXPECT_EQ(paths, (std::vector<std::string>{dev + "/ttyS0", dev + "/ttyS2", dev + "/ttyS10",
                                               dev + "/ttyUSB0", dev + "/ttyUSB2", dev + "/ttyUSB10",
                                               dev + "/ttyACM0", dev + "/ttyACM1"}));
}

// A device is known by the by-id link that points at it, else by its by-path link, else by its node.
TEST(SerialScan, IdentityComesFromTheLinksThatPointAtTheDevice) {
    TempDir root;
    const std::string dev = root / "dev", byId = dev + "/serial/by-id", byPath = dev + "/serial/by-path";
    for (const char* name : {"ttyUSB0", "ttyUSB1", "ttyUSB2", "ttyACM0"})
        WriteBytes(dev + "/" + name, "");
    std::filesystem::create_directories(byId);
    std::filesystem::create_directories(byPath);
    auto link = [](const std::string& at, const std::string& to) { std::filesystem::create_symlink(to, at); };
    link(byId + "/usb-Maker_B_0002-if00", "../../ttyUSB1");
    link(byId + "/usb-Maker_A_0001-if00", "../../ttyUSB0");
    link(byId + "/usb-Maker_A_0001-if00-alias", "../../ttyUSB0"); // a second name: the first by name counts
    link(byId + "/usb-Gone-if00", "../../ttyUSB7");               // dangling: names nothing
    link(byPath + "/pci-0000:00:14.0-usb-0:1:1.0", "../../ttyUSB0");
    link(byPath + "/pci-0000:00:14.0-usb-0:3:1.0", "../../ttyUSB2");

    EXPECT_EQ(ScanSerialDevices(dev, root / "sys"),
              (std::vector<SerialDevice>{{dev + "/ttyUSB0", byId + "/usb-Maker_A_0001-if00"},
                                         {dev + "/ttyUSB1", byId + "/usb-Maker_B_0002-if00"},
                                         {dev + "/ttyUSB2", byPath + "/pci-0000:00:14.0-usb-0:3:1.0"},
                                         {dev + "/ttyACM0", dev + "/ttyACM0"}}));
}

// Adapters plugged and unplugged in a made-up /dev: each keeps its number for the run.
class ComNumbering : public SerialPorts {
protected:
    void SetUp() override {
        SerialPorts::SetUp();
        std::filesystem::create_directories(m_dev + "/serial/by-id");
        SetSerialScanRoots(m_dev, m_dir / "sys");
    }
    void TearDown() override {
        SetSerialScanRoots("/dev", "/sys");
        SerialPorts::TearDown();
    }
    // The adapter appears as the device node, with its by-id link.
    void Plug(const std::string& adapter, const std::string& node) {
        WriteBytes(Node(node), "");
        std::filesystem::create_symlink("../../" + node, Id(adapter));
    }
    void Unplug(const std::string& adapter, const std::string& node) {
        std::filesystem::remove(Id(adapter));
        std::filesystem::remove(Node(node));
    }
    std::string Node(const std::string& node) const { return m_dev + "/" + node; }
    std::string Id(const std::string& adapter) const { return m_dev + "/serial/by-id/usb-" + adapter; }

    const std::string m_dev = m_dir / "dev";
};

TEST_F(ComNumbering, AdaptersKeepTheirNumbersAcrossUnplugAndReplug) {
    Plug("A", "ttyUSB0");
    Plug("B", "ttyUSB1");
    EXPECT_EQ(ListComPorts(), (std::map<int, std::string>{{1, Node("ttyUSB0")}, {2, Node("ttyUSB1")}}));
    EXPECT_EQ(ComPortIdentity("COM1"), Id("A"));
    EXPECT_EQ(ComPortIdentity("COM2"), Id("B"));

    Unplug("A", "ttyUSB0"); // B stays COM2 and does not move up to COM1
    EXPECT_EQ(ListComPorts(), (std::map<int, std::string>{{2, Node("ttyUSB1")}}));
    EXPECT_EQ(ResolveComPort(1), "");
    EXPECT_EQ(ResolveComPort(2), Node("ttyUSB1"));

    Plug("C", "ttyUSB0"); // a new adapter on A's old node is not A: it gets a number of its own
    EXPECT_EQ(ListComPorts(), (std::map<int, std::string>{{2, Node("ttyUSB1")}, {3, Node("ttyUSB0")}}));

    Unplug("B", "ttyUSB1");
    Plug("A", "ttyUSB2"); // A comes back behind C, under another node
    EXPECT_EQ(ListComPorts(), (std::map<int, std::string>{{1, Node("ttyUSB2")}, {3, Node("ttyUSB0")}}));
    EXPECT_EQ(ComPortOfIdentity(Id("A")), 1);
    EXPECT_EQ(ComPortOfIdentity(Id("B")), 2); // remembered while unplugged
    EXPECT_EQ(ComPortIdentity("COM2"), Id("B"));

    Plug("B", "ttyUSB1");
    EXPECT_EQ(ListComPorts(),
              (std::map<int, std::string>{{1, Node("ttyUSB2")}, {2, Node("ttyUSB1")}, {3, Node("ttyUSB0")}}));
    EXPECT_EQ(ResolveComPortName("COM2"), Node("ttyUSB1"));
    EXPECT_EQ(ComPortOfIdentity(Id("nobody")), 0);
    EXPECT_EQ(ComPortIdentity("COM9"), "");
    EXPECT_EQ(ComPortIdentity("LPT1"), "");
}

TEST_F(ComNumbering, SettingsPortsKeepTheirNumbersAndIdentities) {
    Plug("A", "ttyUSB0");
    Plug("B", "ttyUSB1");
    // COM2 names B's node: B is listed there only, and A gets the first number nobody holds.
    Settings("[SerialPorts]\r\nCOM1=/dev/ttySim\r\nCOM2=" + Node("ttyUSB1") + "\r\n");
    EXPECT_EQ(ListComPorts(),
              (std::map<int, std::string>{{1, "/dev/ttySim"}, {2, Node("ttyUSB1")}, {3, Node("ttyUSB0")}}));
    EXPECT_EQ(ComPortIdentity("COM1"), "/dev/ttySim");
    EXPECT_EQ(ComPortOfIdentity("/dev/ttySim"), 1);
    EXPECT_EQ(ComPortIdentity("COM3"), Id("A"));

    // A number the settings take later is given up by the device that had it.
    Settings("[SerialPorts]\r\nCOM1=/dev/ttySim\r\nCOM3=/dev/ttyOther\r\n");
    EXPECT_EQ(ListComPorts(),
              (std::map<int, std::string>{
                  {1, "/dev/ttySim"}, {2, Node("ttyUSB0")}, {3, "/dev/ttyOther"}, {4, Node("ttyUSB1")}}));
}

TEST_F(ComNumbering, WhenEveryNumberIsTakenAnAbsentDeviceGivesUpItsNumber) {
    for (int i = 0; i < 255; ++i)
        WriteBytes(Node("ttyUSB" + std::to_string(i)), "");
    EXPECT_EQ(ListComPorts().size(), 255u);
    std::filesystem::remove(Node("ttyUSB0")); // COM1 is absent
    WriteBytes(Node("ttyACM0"), "");
    WriteBytes(Node("ttyACM1"), "");
    std::map<int, std::string> ports = ListComPorts();
    EXPECT_EQ(ports.size(), 255u);
    EXPECT_EQ(ports[1], Node("ttyACM0"));
    EXPECT_EQ(ports[255], Node("ttyUSB254"));
    EXPECT_EQ(ComPortOfIdentity(Node("ttyACM1")), 0); // no number left for it
}

TEST(SerialScan, MissingFoldersGiveNoDevices) {
    TempDir root;
    EXPECT_TRUE(ScanSerialDevices(root / "nodev", root / "nosys").empty());
}

} // namespace
