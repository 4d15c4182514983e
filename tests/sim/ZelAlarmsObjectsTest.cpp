// The ZEL drive's alarms, object window and register peek, seen through the link: which reads and
// writes they answer, and that the registers under them keep serving as plain storage otherwise.
#include "link/LinkFixture.h"
#include "brellix/ZelRegisters.h"
#include "sim/ZelDrive.h"

#include <vector>

namespace {

class ZelAlarmsObjects : public testutil::SimLinkTest {
protected:
    void SetUp() override {
        SimLinkTest::SetUp();
        link.SetReceiveTimeOut(500);
    }
    std::vector<std::uint16_t> Block(std::uint16_t reg, std::uint16_t count) {
        const CByteVariant answer = link.ReadBigData(kStation, reg, count);
        std::vector<std::uint16_t> words;
        for (std::size_t i = 3; i + 1 < answer.GetCount() - 2; i += 2)
            words.push_back(static_cast<std::uint16_t>(answer[i] << 8 | answer[i + 1]));
        return words;
    }
    sim::ZelDrive zel{drive};
};

TEST_F(ZelAlarmsObjects, AlarmReadsAndClearsLeaveTheRegistersBelowThemAlone) {
    const std::vector<std::uint16_t> trapezoid = Block(ZEL_REG_TRAP_INTERVAL, 2);
    zel.Alarms().Raise(9);
    zel.Alarms().Raise(3);
    EXPECT_EQ(link.ReadAddressValue(kStation, ZEL_REG_ALARM), 3);
    EXPECT_EQ(Block(ZEL_REG_ALARM, ZEL_ALARM_HISTORY_REGISTERS),
              (std::vector<std::uint16_t>{3, 9, 0, 0, 0, 0, 0, 0, 0, 0}));
    // The sampling switch and the trapezoid settings under the history stay storage.
    EXPECT_EQ(link.WriteAddressValue(kStation, ZEL_REG_SAMPLING, 1), 1);
    EXPECT_EQ(link.ReadAddressValue(kStation, ZEL_REG_SAMPLING), 1);
    EXPECT_EQ(Block(ZEL_REG_TRAP_INTERVAL, 2), trapezoid);

    EXPECT_EQ(link.WriteAddressValue(kStation, ZEL_REG_ALARM, 7), 7); // no request: nothing clears
    EXPECT_EQ(zel.Alarms().Current(), 3);
    EXPECT_EQ(link.WriteAddressValue(kStation, ZEL_REG_ALARM, 0), 0);
    EXPECT_EQ(zel.Alarms().Current(), 0);
    EXPECT_EQ(zel.Alarms().HistoryCodes()[1], 9);
    zel.Alarms().SetCurrent(4);
    EXPECT_EQ(link.WriteAddressValue(kStation, ZEL_REG_ALARM, 1), 1);
    EXPECT_EQ(zel.Alarms().HistoryCodes(), sim::ZelAlarms::History{});
    EXPECT_EQ(zel.Alarms().Current(), 4);
}

TEST_F(ZelAlarmsObjects, ObjectWindowAndPeek) {
    const std::uint16_t w = ZEL_REG_OD_WINDOW;
    // One block write of the write area takes effect with its low word.
    const unsigned char write[] = {0x20, 0x00, 0x00, 0x03, 0xAB, 0xCD, 0x12, 0x34};
    EXPECT_NE(link.WriteBigData(kStation, w, 4, CByteVariant(write, sizeof write)), -1);
    EXPECT_EQ(zel.Objects().Object(0x2000, 3), 0xABCD1234u);
    EXPECT_EQ(zel.Objects().ObjectWrites(), 1);
    // The high word alone changes no object.
    EXPECT_EQ(link.WriteAddressValue(kStation, w + 2, 0x7777), 0x7777);
    EXPECT_EQ(zel.Objects().Object(0x2000, 3), 0xABCD1234u);

    EXPECT_EQ(link.WriteAddressValue(kStation, w + 8, 0x2000), 0x2000);
    EXPECT_EQ(link.WriteAddressValue(kStation, w + 9, 3), 3);
    EXPECT_EQ(Block(w + 8, 4), (std::vector<std::uint16_t>{0x2000, 3, 0xABCD, 0x1234}));
    EXPECT_EQ(link.WriteAddressValue(kStation, w + 4, 0x6041), 0x6041);
    EXPECT_EQ(static_cast<std::uint16_t>(link.ReadAddressValue(kStation, w + 7)), 0x0637);
    EXPECT_EQ(link.WriteAddressValue(kStation, w + 4, 0x5FFF), 0x5FFF); // unknown: 0
    EXPECT_EQ(link.ReadAddressValue(kStation, w + 7), 0);

    zel.Alarms().SetCurrent(12);
    EXPECT_EQ(link.WriteAddressValue(kStation, ZEL_REG_PEEK_ADDRESS, ZEL_REG_ALARM), ZEL_REG_ALARM);
    EXPECT_EQ(link.ReadAddressValue(kStation, ZEL_REG_PEEK_VALUE), 12);
    EXPECT_EQ(link.WriteAddressValue(kStation, ZEL_REG_PEEK_ADDRESS, ZEL_REG_DRIVER_CODE),
              ZEL_REG_DRIVER_CODE);
    EXPECT_EQ(link.ReadAddressValue(kStation, ZEL_REG_PEEK_VALUE), 0x101);
}

} // namespace
