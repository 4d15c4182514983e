// The simulated drive's object dictionary, seen through the link as the editor and the tools see it.
#include "core/DriveRegisters.h"
#include "link/LinkFixture.h"
#include "link/ModbusFrame.h"
#include "pr/PrRegisters.h"
#include "sim/MainDrive.h"
#include "sim/ModbusSlave.h"

#include <set>
#include <thread>

using namespace std::chrono_literals;

namespace {

// Puts a MainDrive on the simulated drive that the link talks to, so a test can change an object
// on one side and check it on the other.
class OdObjectsIntegration : public testutil::SimLinkTest {
protected:
    sim::MainDrive main{drive};
    // Bound to main's own objects, so main has to be declared first.
    sim::OdObjects& od = main.Objects();
};

TEST_F(OdObjectsIntegration, OneStorageForBlocksPairsAndKeys) {
    // A window B object (6072h, the settings pages' maximum torque) by key, by 32-bit read and in a block.
    const auto maxTorque = od.FindObject(0x6072, 0);
    ASSERT_TRUE(maxTorque);
    // The constant names the low word of the pair, while Register() gives the high word one below
    // it.
    EXPECT_EQ(maxTorque->Register(), REG_OBJ_MAX_TORQUE - 1);
    od.SetValue(*maxTorque, 2750);
    EXPECT_EQ(link.ReadAddressValue32Bit(kStation, maxTorque->Register()), 2750);
    EXPECT_EQ(main.Object(REG_OBJ_MAX_TORQUE), 2750);
    // Reads two registers as a block and joins them high word first into a signed value;
    // ReadBigData returns the byte count, hence 4.
    auto pair = [&](int reg) {
        unsigned char b[4] = {};
        EXPECT_EQ(link.ReadBigData(kStation, static_cast<unsigned short>(reg), 2, b), 4);
        return static_cast<std::int32_t>(b[0] << 24 | b[1] << 16 | b[2] << 8 | b[3]);
    };
    // n is the object's pair number within window B, and the same 2 * n offset finds its entry in
    // the planes.
    const int n = (maxTorque->Register() - OD_WINDOW_B) / 2;
    unsigned char block[200];
    // The block starts 50 pairs into the window, so object n begins at byte 4 * (n - 50) and its
    // low word two bytes later. Pair 60, for example, would begin at byte 40, with its low word in
    // bytes 42 and 43. The object has to be among pairs 50 to 99.
    ASSERT_EQ(link.ReadBigData(kStation, OD_WINDOW_B + 100, 100, block), 200);
    EXPECT_EQ(block[4 * (n - 50) + 2] << 8 | block[4 * (n - 50) + 3], 2750);
    // Its planes: maximum, minimum, default and attribute at their own blocks.
    EXPECT_EQ(pair(OD_WINDOW_B_MAX + 2 * n), 5000);
    EXPECT_EQ(pair(OD_WINDOW_B_DEFAULT + 2 * n), 3000);
    EXPECT_EQ(pair(OD_WINDOW_B_ATTRIBUTE + 2 * n), 0x13040);
    // A written value reaches the key.
    const auto target = od.FindObject(0x607A, 0);
    ASSERT_TRUE(target);
    // A negative value uses both words: -123456 is 0xFFFE1DC0, so losing or swapping a half would
    // show.
    EXPECT_EQ(link.WriteAddressValue32Bit(kStation, target->Register(), -123456), -123456);
    EXPECT_EQ(od.Value(*target), -123456);
    // A parameter object shares the parameter's registers; unknown keys find nothing.
    const auto param = od.FindObject(0x2104, 0);
    ASSERT_TRUE(param);
    // Key 0x2104 is parameter 68, and at two registers for each parameter it starts at register
    // 136.
    EXPECT_EQ(param->Register(), 2 * (64 + 4));
    EXPECT_EQ(od.Value(*param), main.Parameter(68).value);
    EXPECT_FALSE(od.FindObject(0x6060, 0x8000));
    EXPECT_FALSE(od.FindObject(0x2040, 0));
    EXPECT_FALSE(od.FindObject(0x7000, 0));
    // The second register of a pair still leads back to the object that owns it.
    EXPECT_EQ(od.ObjectAtRegister(maxTorque->Register() + 1)->index, 0x6072);
}

TEST_F(OdObjectsIntegration, StatesAndCommands) {
    od.SetEsmState(4);
    EXPECT_EQ(link.ReadAddressValue(kStation, REG_ESM_STATE), 4);
    EXPECT_EQ(link.ReadAddressValue(kStation, REG_PDS_STATE), 2);
    const auto control = od.FindObject(0x6040, 0), status = od.FindObject(0x6041, 0);
    // Shutdown, switch on, enable operation; then a quick stop.
    const std::pair<int, int> steps[] = {{0x06, 3}, {0x07, 4}, {0x0F, 5}, {0x02, 6}, {0x00, 2}};
    // The order matters, as each control word acts on the state the previous one left: 2 to 3, 4,
    // 5, 6 and back to 2.
    for (auto [word, state] : steps) {
        EXPECT_EQ(link.WriteAddressValue32Bit(kStation, control->Register(), word), word);
        EXPECT_EQ(link.ReadAddressValue(kStation, REG_PDS_STATE), state) << word;
    }
    // The mask leaves out bit 4, so the check does not depend on the voltage flag.
    EXPECT_EQ(od.Value(*status) & 0x6F, 0x40); // switch on disabled

    // A restore of the profile objects puts the defaults back into the writable ones only.
    const auto window = od.FindObject(0x6065, 0), rated = od.FindObject(0x6075, 0);
    // Both objects are moved away from their defaults first, so the restore has something to
    // change in one and something to leave alone in the other.
    od.SetValue(*window, 7);
    od.SetValue(*rated, 9);
    EXPECT_EQ(link.WriteAddressValue(kStation, REG_COMMAND, CMD_SAVE_CIA402_OBJECTS),
              CMD_SAVE_CIA402_OBJECTS);
    EXPECT_EQ(od.SavedValues().at(window->Register()), 7);
    EXPECT_EQ(link.WriteAddressValue(kStation, REG_COMMAND, CMD_RESTORE_CIA402_OBJECTS),
              CMD_RESTORE_CIA402_OBJECTS);
    // The saved value was 7, so 100000 shows that the restore takes the default and not the saved
    // copy.
    EXPECT_EQ(od.Value(*window), 100000);
    EXPECT_EQ(od.Value(*rated), 9);
}

// A drive refuses a value beyond its limits with exception 03 and keeps what it held: PR values,
// window objects and the object tool's value, by 16-bit, 32-bit and block writes.
TEST_F(OdObjectsIntegration, ValuesBeyondTheirLimitsAreRefusedWithException03AndKept) {
    main.SetPrValues();
    main.EnableOdTools();
    // Requests go straight to a slave on the drive's own registers, so the raw answer bytes can be
    // checked without the link.
    sim::ModbusSlave slave(drive.Registers(), kStation);
    slave.SetHooks(&main);
    auto words = [](std::initializer_list<std::uint16_t> w) {
        qvcom::Bytes b;
        for (std::uint16_t v : w)
            qvcom::PutBE16(b, v);
        return b;
    };
    // The register count comes from the data size, so the data must hold an even number of bytes.
    auto block = [&](std::uint16_t reg, const qvcom::Bytes& data) {
        return qvcom::BuildWriteBlockRequest(kStation, reg, static_cast<std::uint16_t>(data.size() / 2),
                                             data.data(), data.size());
    };
    auto obj = [&](std::uint16_t index, std::uint16_t sub) { return od.FindObject(index, sub)->Register(); };
    const std::uint16_t speed0 = PrPathRegister(0, PR_PATH_SPEED); // 300, -6000..6000
    // Path 0's record with its acceleration (value 4) at 20000, beyond 10000.
    qvcom::Bytes path0;
    for (std::int32_t v : {1, 0, 10000, 300, 20000, 100, 0, 0}) {
        // Each value goes out high word first; the unsigned cast keeps the shift well defined for
        // negative values. 20000 becomes 0x0000, 0x4E20.
        qvcom::PutBE16(path0, static_cast<std::uint16_t>(static_cast<std::uint32_t>(v) >> 16));
        qvcom::PutBE16(path0, static_cast<std::uint16_t>(v));
    }
    const std::uint16_t polarity = obj(0x607E, 0), modes = obj(0x6060, 0), gear = obj(0x6091, 2);
    struct Case {
        const char* what;
        qvcom::Bytes request;
        bool taken;
        // First register of the pair read back after the request. For the tool value it is the
        // selected object's pair, not the tool's register.
        std::uint16_t pairHigh; // the value judged
        std::int32_t after;
    };
    // The cases share one drive and run in order: the tool key 0x60600000 selects object 6060h,
    // sub 0, for the two tool values after it. A 16-bit write is judged as the whole pair it would
    // produce: 0xFFFF over the high half of 300 (0x012C) gives 0xFFFF012C, or -65236, which is
    // below -6000.
    const Case cases[] = {
        {"PR value, 32-bit", qvcom::BuildWriteRequest32(kStation, speed0, 6001), false, speed0 - 1, 300},
        {"PR value, 32-bit, negative",
         qvcom::BuildWriteRequest32(kStation, speed0, static_cast<std::uint32_t>(-6001)), false, speed0 - 1,
         300},
        {"PR value, low half", qvcom::BuildWriteRequest16(kStation, speed0, 6001), false, speed0 - 1, 300},
        {"PR value, high half", qvcom::BuildWriteRequest16(kStation, speed0 - 1, 0xFFFF), false, speed0 - 1,
         300},
        {"PR path record, block", block(REG_PR_PATH, path0), false, PrPathRegister(0, PR_PATH_POSITION) - 1,
         10000},
        {"PR trigger, 16-bit", qvcom::BuildWriteRequest16(kStation, REG_PR_TRIGGER, 0x1FF), false,
         REG_PR_TRIGGER - 1, 0},
        {"PR value at its limit", qvcom::BuildWriteRequest32(kStation, speed0, 6000), true, speed0 - 1, 6000},
        {"object, 32-bit", qvcom::BuildWriteRequest32(kStation, polarity, 256), false, polarity, 0},
        {"object, low half", qvcom::BuildWriteRequest16(kStation, modes + 1, 11), false, modes, 8},
        {"object, block", block(gear, words({0, 0})), false, gear, 1},
        {"object at its limit", qvcom::BuildWriteRequest32(kStation, polarity, 255), true, polarity, 255},
        {"tool key", qvcom::BuildWriteRequest32(kStation, REG_OD_WRITE_KEY, 0x60600000), true,
         REG_OD_WRITE_KEY - 1, 0x60600000},
        {"tool value beyond the object's", qvcom::BuildWriteRequest32(kStation, REG_OD_WRITE_VALUE, 11),
         false, modes, 8},
        {"tool value", qvcom::BuildWriteRequest32(kStation, REG_OD_WRITE_VALUE, 10), true, modes, 10},
    };
    for (const Case& c : cases) {
        const auto answer = slave.Answer(c.request);
        ASSERT_TRUE(answer) << c.what;
        if (c.taken) {
            EXPECT_EQ((*answer)[1], c.request[1]) << c.what;
        } else {
            // An exception answer repeats the function code with its top bit set and carries the
            // reason in the next byte.
            EXPECT_EQ((*answer)[1], c.request[1] | 0x80) << c.what;
            EXPECT_EQ((*answer)[2], sim::EXC_ILLEGAL_VALUE) << c.what;
        }
        // Checked for refused requests too, since a refusal must leave the old value in the
        // registers.
        EXPECT_EQ(static_cast<std::int32_t>(drive.Registers().GetPair(c.pairHigh)), c.after) << c.what;
    }
    // The refused trigger value must not have been logged as a trigger either.
    EXPECT_EQ(main.Pr()->Triggers().size(), 0u);
}

TEST(OdObjectsCatalogue, ObjectsFitTheirWindowsOnce) {
    std::set<std::uint16_t> regs;
    for (const sim::OdObject& o : sim::OdObjects::WindowObjects()) {
        // One set covers both windows, so insert() reports a repeated register within a window or
        // across the two.
        EXPECT_TRUE(regs.insert(o.Register()).second) << std::hex << o.index << "/" << o.sub;
        const int limit = o.block == sim::OdBlock::WindowA ? OD_WINDOW_A_OBJECTS : OD_WINDOW_B_OBJECTS;
        // Positions count from zero, so one equal to the window's object count would already lie
        // outside it.
        EXPECT_LT(o.position, limit);
        EXPECT_TRUE(o.length == 1 || o.length == 2 || o.length == 4);
    }
}

} // namespace
