// The simulated drive of the second series, seen through the link as brellix sees it: its identity,
// its plain storage, a register left unanswered, and block reads past the standard limit.
#include "sim/ZelDrive.h"
#include "link/LinkFixture.h"
#include "brellix/ZelRegisters.h"
#include "sim/MainDrive.h"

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

    for (std::uint16_t reg : {ZEL_REG_TRAP_SPEED, ZEL_REG_SAMPLE_PERIOD, ZEL_REG_PEEK_ADDRESS,
                              std::uint16_t(ZEL_REG_OD_WINDOW + 9)}) {
        SCOPED_TRACE(reg);
        EXPECT_EQ(link.WriteAddressValue(kStation, reg, -1234), -1234);
        EXPECT_EQ(link.ReadAddressValue(kStation, reg), -1234);
    }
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
