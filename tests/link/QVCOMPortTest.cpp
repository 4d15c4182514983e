// The link object's port: settings and how they reach the line, opening and closing, use modes,
// the receive window, the failure results on a closed port, and copies.
#include "LinkFixture.h"
#include "QVCOMAccess.h"
#include "link/SerialPort.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

using testutil::MapComPort;
using testutil::ReportCatcher;
using testutil::TempDir;
using Codes = std::vector<unsigned short>;

namespace {

struct Line {
    int baud;
    int stopBits;
};

// What the terminal was set to, read through a second descriptor of it.
Line LineOf(const std::string& path) {
    int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    termios tio{};
    tcgetattr(fd, &tio);
    Line l{qvcom::ReadBaudRate(fd), (tio.c_cflag & CSTOPB) ? 2 : 1};
    close(fd);
    return l;
}

class QVCOMPortIntegration : public testing::Test {
protected:
    void SetUp() override {
        drive.SetStablePath(dir / "ttySIM");
        ASSERT_TRUE(drive.Start());
    }
    void TearDown() override { platform::OverrideExeDir(""); }

    TempDir dir;
    sim::DriveSim drive;
    ReportCatcher reports;
};

using qvcom::Parity;
using qvcom::StopBits;

struct Settings {
    std::string port;
    int baud;
    int dataBits;
    Parity parity;
    StopBits stop;
};

Settings SettingsOf(const CQVCOM& link) {
    qvcom::LineSettings s = CQVCOMTestAccess::Line(link);
    return {CQVCOMTestAccess::PortName(link), s.baudRate, s.dataBits, s.parity, s.stopBits};
}

TEST(QVCOMPort, TextSettings) {
    struct Case {
        const char *port, *baud, *data, *parityText, *stop;
        const char* name;
        int rate, dataBits;
        Parity parity;
        StopBits stopBits;
    } cases[] = {
        {"com3", "9600", "8", "NONE", "1", "COM3", 9600, 8, Parity::None, StopBits::One},
        {"ttyS0", "1200", "7", "none", "1", "COM1", 1200, 7, Parity::None, StopBits::One},
        {"COM12", "128000", "8", "EVEN", "2", "COM12", 500000, 8, Parity::Even, StopBits::Two},
        {"COM2", "14400", "7", "odd", "1.5", "COM2", 14400, 7, Parity::Odd, StopBits::OneAndHalf},
        {"COM2", "38400", "9", "odd ", "1,5", "COM2", 38400, 8, Parity::None, StopBits::One},
        {"COM2", "12345", "x", "\xC6\xE6", "1", "COM2", 38400, 8, Parity::Odd,
         StopBits::One}, // code page 936
        {"COM2", "", "8", "\xE5\x81\xB6", "1", "COM2", 38400, 8, Parity::Even, StopBits::One}, // UTF-8
        {"COM2", "2400", "8", "\xCE\xDE", "2 ", "COM2", 2400, 8, Parity::None, StopBits::One},
        {"COM2", "115200", "8", "SPACE", "1", "COM2", 115200, 8, Parity::None, StopBits::One},
        {"COM2", "57600", "8", "Even", "1", "COM2", 57600, 8, Parity::Even, StopBits::One},
        {"COM2", "4800", "8", "", "", "COM2", 4800, 8, Parity::None, StopBits::One},
        {"COM2", "19200", "8", "ODD", "", "COM2", 19200, 8, Parity::Odd, StopBits::One},
    };
    for (const Case& c : cases) {
        CQVCOM link;
        EXPECT_EQ(link.ConfigCom(c.port, c.baud, c.data, c.parityText, c.stop), 1);
        Settings s = SettingsOf(link);
        SCOPED_TRACE(std::string(c.port) + " " + c.baud + " " + c.data + " " + c.parityText + " " + c.stop);
        EXPECT_EQ(s.port, c.name);
        EXPECT_EQ(s.baud, c.rate);
        EXPECT_EQ(s.dataBits, c.dataBits);
        EXPECT_EQ(s.parity, c.parity);
        EXPECT_EQ(s.stop, c.stopBits);
    }

    // Defaults before any set-up: COM1 at 9600 baud, 7 data bits, no parity, one stop bit.
    CQVCOM fresh;
    Settings d = SettingsOf(fresh);
    EXPECT_EQ(d.port, "COM1");
    EXPECT_EQ(d.baud, 9600);
    EXPECT_EQ(d.dataBits, 7);
    EXPECT_EQ(d.parity, Parity::None);
    EXPECT_EQ(d.stop, StopBits::One);

    // The short form: 38400 arrives as 0x9600; 8 data bits, no parity, one stop bit.
    fresh.ConfigCom("COM1", "1200", "7", "ODD", "2");
    fresh.ConfigCom(17, static_cast<short>(38400));
    Settings f = SettingsOf(fresh);
    EXPECT_EQ(f.port, "COM17");
    EXPECT_EQ(f.baud, 38400);
    EXPECT_EQ(f.dataBits, 8);
    EXPECT_EQ(f.parity, Parity::None);
    EXPECT_EQ(f.stop, StopBits::One);
}

// Pseudo-terminals keep the rate and the stop bits they are set to (they force 8 bits without
// parity), so those are checked on the line itself.
TEST_F(QVCOMPortIntegration, RateAndStopBitsReachTheLine) {
    struct Case {
        const char *baud, *stop;
        int rate, stopBits;
    } cases[] = {
        {"9600", "1", 9600, 1}, {"128000", "2", 500000, 2}, {"14400", "1", 14400, 1}, {"xyz", "2", 38400, 2}};
    MapComPort(dir, 2, drive.PortPath());
    for (const Case& c : cases) {
        CQVCOM link;
        link.ConfigCom("COM2", c.baud, "8", "NONE", c.stop);
        ASSERT_EQ(link.OpenCom(), 1) << c.baud;
        Line l = LineOf(drive.PortPath());
        EXPECT_EQ(l.baud, c.rate) << c.baud;
        EXPECT_EQ(l.stopBits, c.stopBits) << c.baud;
    }
    // One and a half stop bits cannot be set with 7 or 8 data bits: the port does not open.
    CQVCOM link;
    link.ConfigCom("COM2", "9600", "8", "NONE", "1.5");
    EXPECT_EQ(link.OpenCom(), 0);
    EXPECT_EQ(link.GetConnectStatus(), 0);
    EXPECT_TRUE(reports.Take().empty());
}

TEST_F(QVCOMPortIntegration, OpenAndCloseStates) {
    MapComPort(dir, 4, drive.PortPath());
    CQVCOM link;
    link.SetReportHWND(ReportCatcher::Window());
    link.ConfigCom(4, static_cast<short>(38400));
    EXPECT_EQ(link.CloseCom(), 1); // closed already
    ASSERT_EQ(link.OpenCom(), 1);
    EXPECT_EQ(link.GetConnectStatus(), 1);
    EXPECT_EQ(link.OpenCom(), 0); // open already, nothing changes
    EXPECT_EQ(link.GetConnectStatus(), 1);

    // Not shared: a second link object cannot have the same port.
    CQVCOM second;
    second.ConfigCom(4, static_cast<short>(38400));
    EXPECT_EQ(second.OpenCom(), 0);
    EXPECT_EQ(second.GetLastErrors(), COM_ERR_OPEN_FAILED);

    EXPECT_EQ(link.CloseCom(), 1);
    EXPECT_EQ(link.GetConnectStatus(), 0);
    ASSERT_EQ(link.OpenCom(), 1); // and again
    EXPECT_EQ(link.ReadAddressValue(1, 0), 0);
    EXPECT_TRUE(reports.Take().empty());
}

TEST_F(QVCOMPortIntegration, PortThatCannotOpenIsReportedNeverFatal) {
    MapComPort(dir, 5, dir / "no-such-device");
    CQVCOM link;
    link.SetReportHWND(ReportCatcher::Window());
    for (const char* port : {"COM5", "COM200", "COM0"}) {
        link.ConfigCom(port, "38400", "8", "NONE", "1");
        EXPECT_EQ(link.OpenCom(), 0) << port;
        EXPECT_EQ(link.GetLastErrors(), COM_ERR_OPEN_FAILED) << port;
    }
    EXPECT_EQ(reports.Take(), Codes(3, COM_ERR_OPEN_FAILED));

    // A file that is no terminal opens but cannot be set up: closed again, nothing reported.
    testutil::WriteBytes(dir / "plain", "x");
    MapComPort(dir, 6, dir / "plain");
    link.ConfigCom(6, static_cast<short>(38400));
    EXPECT_EQ(link.OpenCom(), 0);
    EXPECT_EQ(link.GetConnectStatus(), 0);
    EXPECT_TRUE(reports.Take().empty());
}

TEST(QVCOMPort, ReceiveWindowLimits) {
    CQVCOM link;
    struct Case {
        unsigned short ms;
        int result;
        unsigned short window;
    } cases[] = {{4, 0, 50}, {5, 1, 5}, {100, 1, 100}, {3000, 1, 3000}, {3001, 0, 50}, {0, 0, 50}};
    for (const Case& c : cases) {
        link.SetReceiveTimeOut(777);
        EXPECT_EQ(link.SetReceiveTimeOut(c.ms), c.result) << c.ms;
        EXPECT_EQ(link.GetReceiveTimeOut(), c.window) << c.ms;
    }
}

TEST(QVCOMPort, OfflineAndClosedResults) {
    ReportCatcher reports;
    CQVCOM link;
    link.SetReportHWND(ReportCatcher::Window());
    unsigned char buf[64] = {};
    CByteVariant some(buf, 4);

    // Offline: every transaction answers at once without traffic and reports nothing.
    link.SetCurrentUseMode(USE_MODE_OFFLINE);
    EXPECT_EQ(link.GetCurrentUseMode(), USE_MODE_OFFLINE);
    EXPECT_EQ(link.ReadAddressValue(1, 0), 0);
    EXPECT_EQ(link.FindDrive(1, 0), 0);
    EXPECT_EQ(link.ReadAddressValue32Bit(1, 0), 0);
    EXPECT_EQ(link.WriteAddressValue(1, 0, 5), 0);
    EXPECT_EQ(link.WriteAddressValue32Bit(1, 0, 5), 0);
    EXPECT_EQ(link.WriteBigData(1, 0, 2, some), 0);
    EXPECT_EQ(link.WriteCmdBuffer(1, 0, buf, 1), 0);
    EXPECT_EQ(link.RecvCmdBuffer(1, 0, 0, 1, buf), 0);
    EXPECT_EQ(link.ReadBigData(1, 0, 4, buf), 0);
    EXPECT_EQ(link.WriteBigData(1, 0, buf, 4), 0);
    EXPECT_TRUE(link.BatchWriteData(some, 0).IsEmpty());
    EXPECT_TRUE(link.BatchWriteDataForFreescale(some, 0).IsEmpty());
    CByteVariant dummy = link.ReadBigData(1, 0, 3);
    ASSERT_EQ(dummy.GetCount(), 11u);
    for (std::size_t i = 0; i < dummy.GetCount(); ++i)
        EXPECT_EQ(dummy[i], i);
    EXPECT_EQ(link.ReadBigData(1, 0, 200).GetCount(), 405u);
    EXPECT_EQ(link.ReadBigData(1, 0, 200)[300], 300 % 256);
    EXPECT_TRUE(reports.Take().empty());
    EXPECT_EQ(link.GetLastErrors(), 0);

    // Online on a closed port: the failure results, with COM_ERR_NOT_OPEN reported each time.
    link.SetCurrentUseMode(USE_MODE_ONLINE);
    EXPECT_EQ(link.ReadAddressValue(1, 0), -1);
    EXPECT_EQ(link.FindDrive(1, 0), -1);
    EXPECT_EQ(link.ReadAddressValue32Bit(1, 0), -1);
    EXPECT_EQ(link.WriteAddressValue(1, 0, 5), -1);
    EXPECT_EQ(link.WriteAddressValue32Bit(1, 0, 5), -1);
    EXPECT_EQ(link.WriteBigData(1, 0, 2, some), -1);
    EXPECT_EQ(link.ReadBigData(1, 0, 4, buf), -1);
    EXPECT_EQ(link.WriteBigData(1, 0, buf, 4), -1);
    EXPECT_TRUE(link.ReadBigData(1, 0, 3).IsEmpty());
    EXPECT_EQ(link.RecvCmdBuffer(1, 0, 0, 1, buf), 0);
    EXPECT_TRUE(link.BatchWriteData(some, 0).IsEmpty());
    EXPECT_EQ(link.GetLastErrors(), COM_ERR_NOT_OPEN);
    EXPECT_EQ(reports.Take(), Codes(11, COM_ERR_NOT_OPEN));

    // The command-buffer write reports without recording.
    EXPECT_EQ(link.WriteCmdBuffer(1, 0, buf, 1), -1);
    EXPECT_EQ(link.GetLastErrors(), 0);
    EXPECT_EQ(reports.Take(), Codes{COM_ERR_NOT_OPEN});

    // Without a report window failures are only recorded.
    link.SetReportHWND(nullptr);
    EXPECT_EQ(link.ReadAddressValue(1, 0), -1);
    EXPECT_EQ(link.GetLastErrors(), COM_ERR_NOT_OPEN);
    EXPECT_TRUE(reports.Take().empty());
}

TEST_F(QVCOMPortIntegration, CopiesShareThePortUntilTheLastGoes) {
    MapComPort(dir, 3, drive.PortPath());
    drive.Registers().Set(9, 99);
    CQVCOM link;
    link.ConfigCom(3, static_cast<short>(38400));
    link.SetReceiveTimeOut(100);
    ASSERT_EQ(link.OpenCom(), 1);
    {
        CQVCOM copy(link);
        EXPECT_EQ(copy.GetConnectStatus(), 1);
        EXPECT_EQ(copy.ReadAddressValue(1, 9), 99);
        CQVCOM assigned;
        assigned = copy;
        EXPECT_EQ(assigned.ReadAddressValue(1, 9), 99);
    }
    EXPECT_EQ(link.GetConnectStatus(), 1);
    EXPECT_EQ(link.ReadAddressValue(1, 9), 99);
}

} // namespace
