// The simulated drive's test mode, driven through its hooks as the serving thread would.
#include "core/DriveRegisters.h"
#include "sim/RegisterSpace.h"
#include "sim/TestMode.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using namespace std::chrono_literals;

class TestModeSim : public testing::Test {
protected:
    TestModeSim() {
        test.SetEnabled(true);
        regs.SetPair(0x80 * 6 + 2 * 4, 600);  // Pr6.04 600 rpm: 100 units per ms
        regs.SetPair(0x80 * 6 + 2 * 21, 200); // Pr6.21 wait 200 ms
        regs.SetPair(0x80 * 6 + 2 * 22, 1);   // Pr6.22 one run there and back
        regs.SetPair(0x80 * 0 + 2 * 4, 100);  // Pr0.04 preset ratio
    }
    void Command(std::uint16_t code) {
        regs.Set(REG_TEST_COMMAND, code);
        test.AfterWrite(REG_TEST_COMMAND, 1);
    }
    void Run(std::uint16_t code) {
        regs.Set(REG_TEST_RUN, code);
        test.AfterWrite(REG_TEST_RUN, 1);
    }
    std::uint16_t Status() {
        test.BeforeRead(REG_STATUS_WORD, 1);
        return regs.Get(REG_STATUS_WORD);
    }

    sim::RegisterSpace regs;
    sim::TestMode test{regs};
};

TEST_F(TestModeSim, EnterIsRefusedInTheRefusalStatesWithAnAlarmOrWhenNeverConfirmed) {
    for (std::uint16_t refusal : {0x0100, 0x0800, 0x1000}) {
        regs.Set(REG_STATUS_WORD, refusal);
        Command(TEST_ENTER);
        EXPECT_EQ(Status() & STATUS_TEST_MODE, 0) << refusal;
    }
    regs.Set(REG_STATUS_WORD, 0);
    test.SetNeverConfirms(true);
    Command(TEST_ENTER);
    EXPECT_FALSE(test.Active());
    test.SetNeverConfirms(false);
    Command(TEST_ENTER);
    EXPECT_EQ(Status(), STATUS_TEST_MODE | STATUS_SERVO_ENABLED);
    // An alarm ends test mode, and with it the servo enable.
    regs.SetPair(REG_ALARM_CODE - 1, 0x101);
    std::this_thread::sleep_for(2ms);
    EXPECT_EQ(Status() & (STATUS_TEST_MODE | STATUS_SERVO_ENABLED), 0);
    Command(TEST_ENTER);
    EXPECT_FALSE(test.Active());
}

// Test mode is the PC's servo enable: the status word shows the servo on while it lasts (the status
// bar reads it there), and off when it ends, unless the servo was on before it came.
TEST_F(TestModeSim, TestModeShowsTheServoOnInTheStatusWordWhileItLasts) {
    for (const bool onBefore : {false, true}) {
        SCOPED_TRACE(onBefore);
        regs.Set(REG_STATUS_WORD, onBefore ? STATUS_SERVO_ENABLED : 0);
        Command(TEST_ENTER);
        EXPECT_EQ(Status(), STATUS_TEST_MODE | STATUS_SERVO_ENABLED);
        Command(TEST_LEAVE);
        EXPECT_EQ(Status(), onBefore ? STATUS_SERVO_ENABLED : 0);
    }
}

TEST_F(TestModeSim, JogMovesOnlyWithinTheWatchdogOfTheLastCommand) {
    Command(TEST_JOG_CW); // not in test mode: nothing
    std::this_thread::sleep_for(20ms);
    Status();
    EXPECT_EQ(test.Position(), 0);
    Command(TEST_ENTER);
    test.SetJogWatchdog(60ms);
    Command(TEST_JOG_CW);
    std::this_thread::sleep_for(150ms);
    Status();
    const int moved = test.Position();
    EXPECT_GE(moved, 5000); // 60 ms at 100 units per ms, not more
    EXPECT_LE(moved, 6100);
    EXPECT_FALSE(test.Moving());
    Command(TEST_JOG_CCW);
    std::this_thread::sleep_for(150ms);
    Status();
    EXPECT_LE(test.Position(), moved - 5000);
    Command(TEST_LEAVE);
    EXPECT_FALSE(test.Active());
    EXPECT_EQ(test.JogTimes().size(), 2u);
}

TEST_F(TestModeSim, RunGoesToPositionTwoAndBackThenTheRatioIsTheLoads) {
    regs.SetPair(REG_TEST_POSITION2 - 1, 2000);
    regs.SetPair(REG_TEST_POSITION1 - 1, static_cast<std::uint32_t>(-1000));
    test.SetLoadInertiaRatio(320);
    Command(TEST_ENTER);
    Run(TEST_RUN_START);
    EXPECT_TRUE(test.Running());
    std::this_thread::sleep_for(40ms); // 20 ms to position 2, then the wait
    Status();
    EXPECT_EQ(test.Position(), 2000);
    const auto ratio = [&] { return static_cast<std::int32_t>(regs.GetPair(REG_LIVE_INERTIA_RATIO - 1)); };
    EXPECT_GT(ratio(), 100);
    EXPECT_LT(ratio(), 320);
    std::this_thread::sleep_for(600ms); // back (30 ms) and the second wait
    Status();
    EXPECT_FALSE(test.Running());
    EXPECT_EQ(test.Position(), -1000);
    EXPECT_EQ(ratio(), 320);
    const auto writes = test.Writes();
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(writes[1].reg, REG_TEST_RUN);
    EXPECT_EQ(writes[1].value, TEST_RUN_START);
}

} // namespace
