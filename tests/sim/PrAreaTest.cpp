// The simulated drive's PR area, seen through the link as the program sees it.
#include "core/DriveRegisters.h"
#include "link/LinkFixture.h"
#include "sim/MainDrive.h"

#include <vector>

namespace {

class PrAreaIntegration : public testutil::SimLinkTest {
protected:
    sim::MainDrive main{drive};
    sim::PrArea& pr = main.SetPrValues();

    std::int32_t Read32(std::uint16_t oddReg) { return link.ReadAddressValue32Bit(kStation, oddReg); }
};

TEST_F(PrAreaIntegration, PlanesLieBesideTheValuesAndTheValuesStartAtTheDefaults) {
    // Pr8.01, the path count: value, maximum, minimum, default, attribute.
    EXPECT_EQ(Read32(REG_PR_PATH_COUNT), PR_PATHS);
    EXPECT_EQ(Read32(REG_PR_PATH_COUNT + 0x200), PR_PATHS);
    EXPECT_EQ(Read32(REG_PR_PATH_COUNT + 0x400), 0);
    EXPECT_EQ(Read32(REG_PR_PATH_COUNT + 0x600), PR_PATHS);
    EXPECT_EQ(Read32(REG_PR_PATH_COUNT + 0x800), 0x0040);
    EXPECT_EQ(Read32(REG_PR_SOFT_LIMIT_NEG), -1000000);
    // Some values are hexadecimal, some hidden.
    EXPECT_EQ(Read32(REG_PR_CONTROL + 0x800), 0x0041);
    EXPECT_EQ(Read32(REG_PR_TRIGGER + 0x800), 0x0001);
    EXPECT_EQ(Read32(PrPathRegister(0, PR_PATH_RESERVED1) + 0x800), 0);
    // A whole last block and its planes, 12 registers each.
    unsigned char block[24];
    for (std::uint16_t offset : PR_PLANE_OFFSETS)
        EXPECT_EQ(
            link.ReadBigData(kStation, static_cast<std::uint16_t>(PrBlockFirst(10) + offset), 12, block), 24);
    EXPECT_EQ(Read32(PrPathRegister(1, PR_PATH_POSITION)), -5000);
}

TEST_F(PrAreaIntegration, TriggerWritesAreLoggedWithTheirWidthAndMoveTheStatus) {
    // Path 0 moves to 10000 absolutely, path 1 by -5000 from the command position.
    EXPECT_EQ(link.WriteAddressValue(kStation, REG_PR_TRIGGER, PR_TRIGGER_PATH + 0), PR_TRIGGER_PATH);
    EXPECT_EQ(pr.CommandPosition(), 10000);
    EXPECT_EQ(link.WriteAddressValue32Bit(kStation, REG_PR_TRIGGER, PR_TRIGGER_PATH + 1),
              PR_TRIGGER_PATH + 1);
    EXPECT_EQ(pr.CommandPosition(), 5000);
    EXPECT_EQ(pr.MotorPosition(), 5000);
    EXPECT_EQ(Read32(REG_PR_TRIGGER), 0); // a command register reads 0 once taken

    link.WriteAddressValue32Bit(kStation, REG_PR_HOMING_ORIGIN, -77);
    link.WriteAddressValue(kStation, REG_PR_TRIGGER, PR_TRIGGER_HOMING);
    EXPECT_EQ(pr.MotorPosition(), -77);
    link.WriteAddressValue(kStation, REG_PR_TRIGGER, PR_TRIGGER_SET_ZERO);
    // The status block as the hand page reads it: command position first, motor position third.
    unsigned char status[2 * PR_STATUS_REGISTERS];
    pr.SetPositions(123456, -2);
    pr.SetPins(0x15, 0x3);
    ASSERT_EQ(link.ReadBigData(kStation, REG_PR_STATUS, PR_STATUS_REGISTERS, status), 24);
    auto value = [&](int i) {
        const unsigned char* b = status + 4 * i;
        return static_cast<std::int32_t>((std::uint32_t{b[0]} << 24) | (b[1] << 16) | (b[2] << 8) | b[3]);
    };
    EXPECT_EQ(value(PR_STATUS_COMMAND_POSITION), 123456);
    EXPECT_EQ(value(PR_STATUS_MOTOR_POSITION), -2);
    EXPECT_EQ(value(PR_STATUS_INPUTS), 0x15);
    EXPECT_EQ(value(PR_STATUS_OUTPUTS), 0x3);
    link.WriteAddressValue32Bit(kStation, REG_PR_TRIGGER, PR_TRIGGER_ESTOP);
    EXPECT_EQ(pr.CommandPosition(), -2);

    // A block write over the trigger (a download of what was read) is logged as width 0.
    unsigned char block[2 * PR_BLOCK_REGISTERS] = {};
    ASSERT_EQ(link.ReadBigData(kStation, REG_PR_AREA, PR_BLOCK_REGISTERS, block), 2 * PR_BLOCK_REGISTERS);
    ASSERT_EQ(link.WriteBigData(kStation, REG_PR_AREA, block, PR_BLOCK_REGISTERS), PR_BLOCK_REGISTERS);
    using T = sim::PrArea::TriggerWrite;
    EXPECT_EQ(pr.Triggers(),
              (std::vector<T>{{0x10, 16}, {0x11, 32}, {0x20, 16}, {0x21, 16}, {0x40, 32}, {0, 0}}));
}

TEST_F(PrAreaIntegration, SaveKeepsTheValuesAndRestoreBringsBackTheDefaults) {
    main.SetCommandDuration(std::chrono::milliseconds(0));
    link.WriteAddressValue32Bit(kStation, PrPathRegister(5, PR_PATH_SPEED), 1234);
    link.WriteAddressValue(kStation, REG_COMMAND, CMD_SAVE_PR);
    EXPECT_EQ(link.ReadAddressValue(kStation, REG_COMMAND_PROGRESS), 100);
    const std::vector<std::uint16_t> saved = pr.SavedValues();
    EXPECT_EQ(saved[PrPathRegister(5, PR_PATH_SPEED) - REG_PR_AREA], 1234);
    link.WriteAddressValue(kStation, REG_COMMAND, CMD_RESTORE_PR);
    EXPECT_EQ(Read32(PrPathRegister(5, PR_PATH_SPEED)), 60);
    // Parameter commands leave the PR area alone.
    link.WriteAddressValue32Bit(kStation, PrPathRegister(5, PR_PATH_SPEED), 99);
    link.WriteAddressValue(kStation, REG_COMMAND, CMD_RESTORE_PARAMETERS);
    EXPECT_EQ(Read32(PrPathRegister(5, PR_PATH_SPEED)), 99);
}

TEST_F(PrAreaIntegration, FailedBlocksGoUnansweredForTheirAccessOnly) {
    link.SetReceiveTimeOut(60); // a block answer takes 28 ms at 38400 baud
    pr.FailBlock(3, sim::PrArea::BlockAccess::Read);
    pr.FailBlock(4, sim::PrArea::BlockAccess::Write);
    pr.FailBlock(5, sim::PrArea::BlockAccess::Planes);
    unsigned char block[100] = {};
    EXPECT_NE(link.ReadBigData(kStation, PrBlockFirst(3), 50, block), 100);
    EXPECT_NE(link.WriteBigData(kStation, PrBlockFirst(3), block, 50), -1);
    EXPECT_EQ(link.ReadBigData(kStation, PrBlockFirst(4), 50, block), 100);
    EXPECT_EQ(link.WriteBigData(kStation, PrBlockFirst(4), block, 50), -1);
    EXPECT_EQ(link.ReadBigData(kStation, PrBlockFirst(5), 50, block), 100);
    EXPECT_NE(link.ReadBigData(kStation, PrBlockFirst(5) + 0x600, 50, block), 100);
    EXPECT_EQ(link.ReadBigData(kStation, PrBlockFirst(6) + 0x600, 50, block), 100);
    EXPECT_GT(main.RefusedRequests(), 0);
    pr.MendBlocks();
    EXPECT_EQ(link.ReadBigData(kStation, PrBlockFirst(3), 50, block), 100);
}

} // namespace
