// The simulated drive of the second series, seen through the link as brellix sees it: its identity,
// its plain storage, a register left unanswered, and block reads past the standard limit.
#include "sim/ZelDrive.h"
#include "brellix/ZelRegisters.h"
#include "link/LinkFixture.h"
#include "sim/MainDrive.h"

#include <optional>
#include <utility>
#include <vector>

namespace {

class ZelDriveIntegration : public testutil::SimLinkTest {
protected:
    void SetUp() override {
        SimLinkTest::SetUp();
        link.SetReceiveTimeOut(500); // as brellix sets it
    }
    sim::ZelDrive zel{drive};
};

TEST_F(ZelDriveIntegration, IdentityAsToldAndEveryOtherRegisterHoldsWhatIsWritten) {
    EXPECT_EQ(link.ReadAddressValue(kStation, ZEL_REG_DRIVER_CODE), 0x101);
    EXPECT_EQ(link.ReadAddressValue(kStation, ZEL_REG_PROTOCOL_VERSION), 300);
    EXPECT_EQ(link.ReadAddressValue(kStation, ZEL_REG_FEATURE_MASK), 7);
    EXPECT_EQ(link.ReadAddressValue(kStation, ZEL_REG_FIRMWARE_VERSION), 250);

    sim::ZelIdentity id;
    id.driverCode = 0;
    id.protocolVersion = 299;
    id.featureMask = ZEL_FEATURE_OBJECT_PAGE;
    id.firmwareVersion = 99;
    zel.SetIdentity(id);
    EXPECT_EQ(link.ReadAddressValue(kStation, ZEL_REG_DRIVER_CODE), 0);
    EXPECT_EQ(link.ReadAddressValue(kStation, ZEL_REG_PROTOCOL_VERSION), 299);
    EXPECT_EQ(link.ReadAddressValue(kStation, ZEL_REG_FEATURE_MASK), ZEL_FEATURE_OBJECT_PAGE);
    EXPECT_EQ(link.ReadAddressValue(kStation, ZEL_REG_FIRMWARE_VERSION), 99);
    EXPECT_EQ(zel.Identity().protocolVersion, 299);

    // Registers without limits.
    for (std::uint16_t reg : {ZEL_REG_TRIGGER_LEVEL, std::uint16_t(0x30), ZEL_REG_PEEK_ADDRESS,
                              std::uint16_t(ZEL_REG_OD_WINDOW + 9)}) {
        SCOPED_TRACE(reg);
        EXPECT_EQ(link.WriteAddressValue(kStation, reg, -1234), -1234);
        EXPECT_EQ(link.ReadAddressValue(kStation, reg), -1234);
    }
}

// A value beyond a parameter's, a test register's or an object's limits is answered with exception
// 03 and changes nothing; a value within them is taken.
TEST(ZelDriveLimits, AValueBeyondItsLimitsIsRefusedAndTheValueKept) {
    sim::DriveSim d;
    sim::ZelDrive zel(d);
    sim::ModbusSlave slave(d.Registers(), 1);
    slave.SetHooks(&zel);
    auto writeBlock = [&](std::uint16_t reg, std::vector<std::uint16_t> words) {
        std::vector<std::uint8_t> bytes;
        for (std::uint16_t w : words) {
            bytes.push_back(static_cast<std::uint8_t>(w >> 8));
            bytes.push_back(static_cast<std::uint8_t>(w & 0xFF));
        }
        return slave.Answer(qvcom::BuildWriteBlockRequest(1, reg, static_cast<std::uint16_t>(words.size()),
                                                          bytes.data(), bytes.size()));
    };
    auto refused = [](const std::optional<qvcom::Bytes>& answer, std::uint8_t function) {
        qvcom::Bytes f{1, static_cast<std::uint8_t>(function | 0x80), sim::EXC_ILLEGAL_VALUE};
        qvcom::AppendCrc(f);
        return answer && *answer == f;
    };
    const struct {
        const char* what;
        std::uint16_t reg;
        std::int16_t beyond, within;
    } cases[] = {
        {"shared bits 0..7", ZEL_REG_SHARED_BITS, 8, 7},
        {"parameter 0..5000", 256, 5001, 5000},
        {"parameter -1000..5000", 259, -1001, -1000},
        {"speed 0..6000 rpm", ZEL_REG_TRAP_SPEED, 6001, 6000},
        {"acceleration 10..30000", ZEL_REG_TRAP_ACCEL, 9, 30000},
        {"travel 1..1000", ZEL_REG_TRAP_TRAVEL, 0, 1000},
        {"pause 0..10000 ms", ZEL_REG_TRAP_INTERVAL, -1, 10000},
        {"repetitions 1..10000", ZEL_REG_TRAP_REPEAT, 10001, 1},
        {"direction 0..1", ZEL_REG_TRAP_DIRECTION, 2, 1},
        {"test current -10000..10000 mA", ZEL_REG_TEST_CURRENT, -10001, -10000},
        {"gain 0..30000", ZEL_REG_CURRENT_KP, -1, 30000},
        {"sampling interval 1..1000", ZEL_REG_SAMPLE_PERIOD, 1001, 1},
        {"trigger mode 0..1", ZEL_REG_TRIGGER_MODE, 2, 0},
        {"trigger source, a channel code", ZEL_REG_TRIGGER_SOURCE, 3, 0x800},
        {"channel 3, a channel code", std::uint16_t(ZEL_REG_SCOPE_CHANNEL + 2), 0x1000, 0x10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::uint16_t before = d.Registers().Get(c.reg);
        EXPECT_TRUE(refused(
            slave.Answer(qvcom::BuildWriteRequest16(1, c.reg, static_cast<std::uint16_t>(c.beyond))), 0x06));
        EXPECT_EQ(d.Registers().Get(c.reg), before);
        EXPECT_TRUE(refused(writeBlock(c.reg, {static_cast<std::uint16_t>(c.beyond)}), 0x10));
        EXPECT_EQ(d.Registers().Get(c.reg), before);
        EXPECT_FALSE(refused(
            slave.Answer(qvcom::BuildWriteRequest16(1, c.reg, static_cast<std::uint16_t>(c.within))), 0x06));
        EXPECT_EQ(d.Registers().Get(c.reg), static_cast<std::uint16_t>(c.within));
    }
    // Unsigned parameters and registers without limits take every word.
    for (std::uint16_t reg : {std::uint16_t(165), std::uint16_t(101), ZEL_REG_TRIGGER_LEVEL}) {
        EXPECT_FALSE(refused(slave.Answer(qvcom::BuildWriteRequest16(1, reg, 0xFFFF)), 0x06));
        EXPECT_EQ(d.Registers().Get(reg), 0xFFFF);
    }

    // A drive with a limit of its own for one register: narrower than the series' limit, and given
    // back.
    zel.SetRegisterLimit(256, sim::ZelLimit{0, 3000});
    EXPECT_TRUE(refused(slave.Answer(qvcom::BuildWriteRequest16(1, 256, 3001)), 0x06));
    EXPECT_TRUE(refused(writeBlock(255, {0, 3001}), 0x10));
    EXPECT_EQ(d.Registers().Get(256), 5000);
    EXPECT_FALSE(refused(slave.Answer(qvcom::BuildWriteRequest16(1, 256, 3000)), 0x06));
    EXPECT_EQ(d.Registers().Get(256), 3000);
    zel.SetRegisterLimit(256, std::nullopt);
    EXPECT_FALSE(refused(slave.Answer(qvcom::BuildWriteRequest16(1, 256, 5000)), 0x06));
    EXPECT_EQ(d.Registers().Get(256), 5000);

    // An object: the write of the low word stores it, and is refused beyond the object's limits.
    const std::uint16_t window = ZEL_REG_OD_WINDOW;
    auto writeObject = [&](std::uint16_t index, std::uint32_t value) {
        slave.Answer(qvcom::BuildWriteRequest16(1, window, index));
        slave.Answer(qvcom::BuildWriteRequest16(1, window + 1, 0));
        slave.Answer(qvcom::BuildWriteRequest16(1, window + 2, static_cast<std::uint16_t>(value >> 16)));
        return !refused(slave.Answer(qvcom::BuildWriteRequest16(1, window + 3, value & 0xFFFF)), 0x06);
    };
    EXPECT_FALSE(writeObject(0x6060, 11));
    EXPECT_EQ(zel.Objects().Object(0x6060, 0), 8u);
    EXPECT_TRUE(writeObject(0x6060, 6));
    EXPECT_EQ(zel.Objects().Object(0x6060, 0), 6u);
    EXPECT_FALSE(writeObject(0x6040, 0x10000));
    EXPECT_EQ(zel.Objects().Object(0x6040, 0), 0x000Fu);
    EXPECT_TRUE(writeObject(0x607A, 0xFFFF0000));
    EXPECT_EQ(zel.Objects().Object(0x607A, 0), 0xFFFF0000u);
    // A block write of the whole window is judged as it leaves the window.
    EXPECT_TRUE(refused(writeBlock(window, {0x6060, 0, 0, 99}), 0x10));
    EXPECT_EQ(zel.Objects().Object(0x6060, 0), 6u);
}

TEST_F(ZelDriveIntegration, AFailingRegisterIsLeftUnansweredAndTheOthersStillAnswer) {
    link.SetReceiveTimeOut(50);
    zel.FailRegister(ZEL_REG_FEATURE_MASK);
    EXPECT_EQ(link.ReadAddressValue(kStation, ZEL_REG_FEATURE_MASK), -1);
    EXPECT_EQ(link.GetLastErrors(), COM_ERR_NO_ANSWER);
    EXPECT_EQ(zel.RefusedRequests(), 3); // every attempt
    EXPECT_EQ(link.ReadAddressValue(kStation, ZEL_REG_PROTOCOL_VERSION), 300);
    // A block that covers it is refused too.
    EXPECT_TRUE(link.ReadBigData(kStation, ZEL_REG_CHANNEL_COUNT, 8).IsEmpty());

    // Reads only: a write reaches it and stays.
    zel.FailRegister(ZEL_REG_TRIGGER_LEVEL, sim::ZelDrive::Access::Read);
    EXPECT_EQ(link.WriteAddressValue(kStation, ZEL_REG_TRIGGER_LEVEL, 5), 5);
    EXPECT_EQ(drive.Registers().Get(ZEL_REG_TRIGGER_LEVEL), 5);
    EXPECT_EQ(link.ReadAddressValue(kStation, ZEL_REG_TRIGGER_LEVEL), -1);

    zel.MendAllRegisters();
    EXPECT_EQ(link.ReadAddressValue(kStation, ZEL_REG_FEATURE_MASK), 7);
    EXPECT_EQ(link.ReadAddressValue(kStation, ZEL_REG_TRIGGER_LEVEL), 5);
}

// Block reads of 200 and 400 registers (the sample FIFO of one and two channels) answer 405- and
// 805-byte frames whose byte count holds 2n modulo 256; past 400 registers, and on a drive of the
// main series past 125, the drive answers exception 03.
TEST(ZelDriveBlocks, LongBlocksAnswerWithTheByteCountModulo256) {
    // Each drive's registers from ZEL_REG_SAMPLING on hold 3·k (after the drive filled its own).
    sim::DriveSim zelDrive, mainDrive;
    sim::ZelDrive zel(zelDrive);
    sim::MainDrive mainSeries(mainDrive);
    sim::RegisterSpace plainRegs;
    for (sim::RegisterSpace* regs : {&zelDrive.Registers(), &mainDrive.Registers(), &plainRegs})
        for (int k = 0; k < 500; ++k)
            regs->Set(static_cast<std::uint16_t>(ZEL_REG_SAMPLING + k), static_cast<std::uint16_t>(k * 3));
    sim::ModbusSlave withZel(zelDrive.Registers(), 1);
    withZel.SetHooks(&zel);
    sim::ModbusSlave withMain(mainDrive.Registers(), 1);
    withMain.SetHooks(&mainSeries);
    sim::ModbusSlave plain(plainRegs, 1);

    const auto exception03 = [] {
        qvcom::Bytes f{1, 0x83, 0x03};
        qvcom::AppendCrc(f);
        return f;
    }();
    struct Row {
        const char* drive;
        sim::ModbusSlave& slave;
        std::uint16_t count;
        std::size_t length; // of the answer; 0: exception 03
        std::uint8_t byteCount;
    } rows[] = {
        {"zel", withZel, 125, 255, 250}, {"zel", withZel, 128, 261, 0}, {"zel", withZel, 200, 405, 144},
        {"zel", withZel, 400, 805, 32},  {"zel", withZel, 401, 0, 0},   {"zel", withZel, 0, 0, 0},
        {"plain", plain, 125, 255, 250}, {"plain", plain, 126, 0, 0},   {"main", withMain, 126, 0, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.drive << ", " << r.count << " registers");
        auto answer = r.slave.Answer(qvcom::BuildReadRequest(1, ZEL_REG_SAMPLING, r.count));
        ASSERT_TRUE(answer);
        if (r.length == 0) {
            EXPECT_EQ(*answer, exception03);
            continue;
        }
        ASSERT_EQ(answer->size(), r.length);
        EXPECT_EQ((*answer)[2], r.byteCount);
        EXPECT_TRUE(qvcom::CrcMatches(*answer));
        for (std::size_t k = 0; k < r.count; ++k)
            ASSERT_EQ(qvcom::GetBE16(&(*answer)[3 + 2 * k]), k * 3) << k;
    }
}

} // namespace
