// The simulated drive's object dictionary, seen through the link as the editor and the tools see it.
#include "core/DriveRegisters.h"
#include "link/LinkFixture.h"
#include "sim/MainDrive.h"

#include <set>
#include <thread>

using namespace std::chrono_literals;

namespace {

class OdObjectsIntegration : public testutil::SimLinkTest {
protected:
    sim::MainDrive main{drive};
    sim::OdObjects& od = main.Objects();
};

TEST_F(OdObjectsIntegration, OneStorageForBlocksPairsAndKeys) {
    // A window B object (6072h, the settings pages' maximum torque) by key, by 32-bit read and in a block.
    const auto maxTorque = od.FindObject(0x6072, 0);
    ASSERT_TRUE(maxTorque);
    EXPECT_EQ(maxTorque->Register(), REG_OBJ_MAX_TORQUE - 1);
    od.SetValue(*maxTorque, 2750);
    EXPECT_EQ(link.ReadAddressValue32Bit(kStation, maxTorque->Register()), 2750);
    EXPECT_EQ(main.Object(REG_OBJ_MAX_TORQUE), 2750);
    auto pair = [&](int reg) {
        unsigned char b[4] = {};
        EXPECT_EQ(link.ReadBigData(kStation, static_cast<unsigned short>(reg), 2, b), 4);
        return static_cast<std::int32_t>(b[0] << 24 | b[1] << 16 | b[2] << 8 | b[3]);
    };
    const int n = (maxTorque->Register() - OD_WINDOW_B) / 2;
    unsigned char block[200];
    ASSERT_EQ(link.ReadBigData(kStation, OD_WINDOW_B + 100, 100, block), 200);
    EXPECT_EQ(block[4 * (n - 50) + 2] << 8 | block[4 * (n - 50) + 3], 2750);
    // Its planes: maximum, minimum, default and attribute at their own blocks.
    EXPECT_EQ(pair(OD_WINDOW_B_MAX + 2 * n), 5000);
    EXPECT_EQ(pair(OD_WINDOW_B_DEFAULT + 2 * n), 3000);
    EXPECT_EQ(pair(OD_WINDOW_B_ATTRIBUTE + 2 * n), 0x13040);
    // A written value reaches the key.
    const auto target = od.FindObject(0x607A, 0);
    ASSERT_TRUE(target);
    EXPECT_EQ(link.WriteAddressValue32Bit(kStation, target->Register(), -123456), -123456);
    EXPECT_EQ(od.Value(*target), -123456);
    // A parameter object shares the parameter's registers; unknown keys find nothing.
    const auto param = od.FindObject(0x2104, 0);
    ASSERT_TRUE(param);
    EXPECT_EQ(param->Register(), 2 * (64 + 4));
    EXPECT_EQ(od.Value(*param), main.Parameter(68).value);
    EXPECT_FALSE(od.FindObject(0x6060, 0x8000));
    EXPECT_FALSE(od.FindObject(0x2040, 0));
    EXPECT_FALSE(od.FindObject(0x7000, 0));
    EXPECT_EQ(od.ObjectAtRegister(maxTorque->Register() + 1)->index, 0x6072);
}

TEST_F(OdObjectsIntegration, StatesAndCommands) {
    od.SetEsmState(4);
    EXPECT_EQ(link.ReadAddressValue(kStation, REG_ESM_STATE), 4);
    EXPECT_EQ(link.ReadAddressValue(kStation, REG_PDS_STATE), 2);
    const auto control = od.FindObject(0x6040, 0), status = od.FindObject(0x6041, 0);
    // Shutdown, switch on, enable operation; then a quick stop.
    const std::pair<int, int> steps[] = {{0x06, 3}, {0x07, 4}, {0x0F, 5}, {0x02, 6}, {0x00, 2}};
    for (auto [word, state] : steps) {
        EXPECT_EQ(link.WriteAddressValue32Bit(kStation, control->Register(), word), word);
        EXPECT_EQ(link.ReadAddressValue(kStation, REG_PDS_STATE), state) << word;
    }
    EXPECT_EQ(od.Value(*status) & 0x6F, 0x40); // switch on disabled

    // A restore of the profile objects puts the defaults back into the writable ones only.
    const auto window = od.FindObject(0x6065, 0), rated = od.FindObject(0x6075, 0);
    od.SetValue(*window, 7);
    od.SetValue(*rated, 9);
    EXPECT_EQ(link.WriteAddressValue(kStation, REG_COMMAND, CMD_SAVE_CIA402_OBJECTS),
              CMD_SAVE_CIA402_OBJECTS);
    EXPECT_EQ(od.SavedValues().at(window->Register()), 7);
    EXPECT_EQ(link.WriteAddressValue(kStation, REG_COMMAND, CMD_RESTORE_CIA402_OBJECTS),
              CMD_RESTORE_CIA402_OBJECTS);
    EXPECT_EQ(od.Value(*window), 100000);
    EXPECT_EQ(od.Value(*rated), 9);
}

TEST(OdObjectsCatalogue, ObjectsFitTheirWindowsOnce) {
    std::set<std::uint16_t> regs;
    for (const sim::OdObject& o : sim::OdObjects::WindowObjects()) {
        EXPECT_TRUE(regs.insert(o.Register()).second) << std::hex << o.index << "/" << o.sub;
        const int limit = o.block == sim::OdBlock::WindowA ? OD_WINDOW_A_OBJECTS : OD_WINDOW_B_OBJECTS;
        EXPECT_LT(o.position, limit);
        EXPECT_TRUE(o.length == 1 || o.length == 2 || o.length == 4);
    }
}

} // namespace
