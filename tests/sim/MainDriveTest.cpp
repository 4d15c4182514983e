// The simulated main-series drive, seen through the link as the programs see it.
#include "sim/MainDrive.h"
#include "core/DriveRegisters.h"
#include "link/LinkFixture.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

using namespace std::chrono_literals;
using qvcom::Bytes;

namespace {

// Tests a simulated drive from both sides: the link reads and writes registers by station and
// address, while the model main sets up state and shows what it holds. Most tests prepare the
// model, act through the link and compare the two, and the limit cases send requests straight to a
// slave. Parameter number n of group g has index 64·g + n in the model and its low half at
// register 0x80·g + 2·n + 1, with the high half just before it. A successful single write returns
// the value written, and a failed read or write returns -1.
class MainDriveIntegration : public testutil::SimLinkTest {
protected:
    // Built on the base fixture's drive and destroyed before it, as a derived class's members go
    // before its base.
    sim::MainDrive main{drive};
};

TEST_F(MainDriveIntegration, IdentityRegisters) {
    sim::DriveIdentity id;
    id.idText = "QUORVAN_XK3-0750_B2_EXTRA";
    id.driveType = DRIVE_TYPE_XK;
    id.inputs = 9;
    id.outputs = 8;
    id.dbExtCode = 0x21;
    id.softwareVersion = 215;
    id.odPresent = 1;
    main.SetIdentity(id);

    unsigned char text[50];
    ASSERT_EQ(link.ReadBigData(kStation, REG_ID_TEXT, REG_ID_TEXT_REGISTERS, text), 50);
    // This string ends at the first zero byte, so the 25 characters of the text must be followed
    // by a zero in the block.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(text)), id.idText);
    EXPECT_EQ(link.ReadAddressValue(kStation, REG_DRIVE_TYPE), 0x4000);
    // One register holds both counts: the 8 outputs in the high byte, the 9 inputs in the low
    // byte.
    EXPECT_EQ(link.ReadAddressValue(kStation, REG_IO_COUNT), 0x0809);
    EXPECT_EQ(link.ReadAddressValue(kStation, REG_DB_EXT_CODE), 0x21);
    EXPECT_EQ(link.ReadAddressValue(kStation, REG_SOFTWARE_VERSION), 215);
    EXPECT_EQ(link.ReadAddressValue(kStation, REG_OD_PRESENT), 1);
    // The feature flags and the mode mask were not set in id, so these two lines check its
    // defaults.
    EXPECT_EQ(link.ReadAddressValue(kStation, REG_FEATURE_FLAGS), FEATURE_PARAMETER_BLOCKS);
    EXPECT_EQ(link.ReadAddressValue32Bit(kStation, REG_MODE_MASK), 0x07FF);

    // A text of 50 bytes fills the block without a terminating zero.
    id.idText = std::string(60, 'A');
    main.SetIdentity(id);
    ASSERT_EQ(link.ReadBigData(kStation, REG_ID_TEXT, REG_ID_TEXT_REGISTERS, text), 50);
    // The length is passed because no zero ends the text, and a search for one would run past the
    // array. Of the 60 characters given, 50 are kept.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(text), 50), std::string(50, 'A'));
}

// The maps of supported pin functions, read as the assignment lists read them: a block of six
// registers, each register's two bytes swapped to low byte first, index 8·i + j = bit j of byte i.
std::vector<int> ReadFunctionMap(CQVCOM& link, unsigned char station, std::uint16_t reg) {
    unsigned char bytes[2 * IO_FUNCTION_MAP_REGISTERS];
    // A failed read gives the single entry -1, which no map can contain, so it cannot pass for an
    // empty map.
    if (link.ReadBigData(station, reg, IO_FUNCTION_MAP_REGISTERS, bytes) != sizeof bytes)
        return {-1};
    // Register 0 with 0x0003 arrives as 00 03 and becomes 03 00, bits 0 and 1 of byte 0. Register
    // 5 with 0x8000 arrives as 80 00 and becomes 00 80, bit 7 of byte 11, which is index 8·11 + 7
    // = 95.
    for (std::size_t i = 0; i < sizeof bytes; i += 2)
        std::swap(bytes[i], bytes[i + 1]);
    std::vector<int> indices;
    for (int i = 0; i < static_cast<int>(sizeof bytes); ++i)
        for (int j = 0; j < 8; ++j)
            if (bytes[i] >> j & 1)
                indices.push_back(8 * i + j);
    return indices;
}

// Both ends of a run are included: {0, 2} and {5, 5} give 0, 1, 2, 5. The runs must be listed in
// ascending order, because ReadFunctionMap returns its indices that way and the vectors are
// compared element by element.
std::vector<int> Range(std::initializer_list<std::pair<int, int>> runs) {
    std::vector<int> v;
    for (auto [first, last] : runs)
        for (int k = first; k <= last; ++k)
            v.push_back(k);
    return v;
}

TEST_F(MainDriveIntegration, FunctionMapsNameEveryFunctionOfTheFamily) {
    struct Case {
        std::int16_t driveType;
        std::vector<int> inputs, outputs;
    };
    const Case cases[] = {
        {DRIVE_TYPE_PQV, Range({{0, 23}, {32, 43}}), Range({{0, 18}, {20, 20}, {32, 42}, {48, 49}})},
        {DRIVE_TYPE_NRG, Range({{0, 23}, {32, 43}}), Range({{0, 18}, {20, 20}, {32, 42}, {48, 49}})},
        {DRIVE_TYPE_XK, Range({{0, 22}}), Range({{0, 12}})},
        {DRIVE_TYPE_YB, Range({{0, 22}}), Range({{0, 12}})},
    };
    // The identity names only the drive type, so the maps read here are those the model derives
    // from the family.
    for (const Case& c : cases) {
        sim::DriveIdentity id;
        id.driveType = c.driveType;
        main.SetIdentity(id);
        EXPECT_EQ(ReadFunctionMap(link, kStation, REG_IO_INPUT_FUNCTIONS), c.inputs) << c.driveType;
        EXPECT_EQ(ReadFunctionMap(link, kStation, REG_IO_OUTPUT_FUNCTIONS), c.outputs) << c.driveType;
    }
    // A map of a test's own, up to the last index.
    sim::DriveIdentity id;
    id.inputFunctions = sim::FunctionMap{0x0003, 0, 0, 0, 0, 0x8000};
    // A map given as all zeros means no functions at all, unlike a field left unset, which gets
    // the family's map.
    id.outputFunctions = sim::FunctionMap{};
    main.SetIdentity(id);
    EXPECT_EQ(ReadFunctionMap(link, kStation, REG_IO_INPUT_FUNCTIONS), (std::vector<int>{0, 1, 95}));
    EXPECT_EQ(ReadFunctionMap(link, kStation, REG_IO_OUTPUT_FUNCTIONS), std::vector<int>{});
}

TEST_F(MainDriveIntegration, RegisterWidthDecidesTheAnswerToASingleRead) {
    main.SetAlarmCode(0x00012E1);
    main.SetStatusWord(STATUS_SERVO_ENABLED);
    EXPECT_EQ(link.ReadAddressValue32Bit(kStation, REG_ALARM_CODE), 0x12E1);
    EXPECT_EQ(link.ReadAddressValue(kStation, REG_STATUS_WORD), STATUS_SERVO_ENABLED);
    // A 16-bit register answers two data bytes, which a 32-bit read takes for a short answer.
    link.SetReceiveTimeOut(20);
    // The link goes on waiting for the bytes that do not come and reports a missing answer. The
    // receive timeout of 20 keeps that wait short.
    EXPECT_EQ(link.ReadAddressValue32Bit(kStation, REG_STATUS_WORD), -1);
    EXPECT_EQ(link.GetLastErrors(), COM_ERR_NO_ANSWER);
}

TEST_F(MainDriveIntegration, FivePlanesOfEveryParameter) {
    // The five numbers are value, maximum, minimum, default and attribute, as the reads below
    // show. Index 64 + 3 is number 3 of group 1.
    main.SetParameter(64 + 3, {-20, 300, -300, 5, 0x3041});
    // Pr1.03 at register 0x80 + 2·3 + 1; the planes 0x400 apart.
    const std::uint16_t reg = 0x87;
    EXPECT_EQ(link.ReadAddressValue32Bit(kStation, reg + PLANE_VALUE), -20);
    EXPECT_EQ(link.ReadAddressValue32Bit(kStation, reg + PLANE_MAXIMUM), 300);
    EXPECT_EQ(link.ReadAddressValue32Bit(kStation, reg + PLANE_MINIMUM), -300);
    EXPECT_EQ(link.ReadAddressValue32Bit(kStation, reg + PLANE_DEFAULT), 5);
    EXPECT_EQ(link.ReadAddressValue32Bit(kStation, reg + PLANE_ATTRIBUTE), 0x3041);

    EXPECT_EQ(link.WriteAddressValue32Bit(kStation, reg, 77), 77);
    EXPECT_EQ(main.Parameter(67).value, 77);
    unsigned char block[8];
    // Starting one register earlier takes in the high half, so four registers cover two whole
    // parameters. The bytes come high first, which puts the 77 in byte 3, the lowest byte of the
    // first value.
    ASSERT_EQ(link.ReadBigData(kStation, reg - 1, 4, block), 8);
    EXPECT_EQ(block[3], 77);
}

TEST_F(MainDriveIntegration, CommandProgressRampsToHundred) {
    main.SetCommandDuration(300ms);
    // Before any command has been given the progress already reads 100, so 100 means that nothing
    // is pending.
    EXPECT_EQ(link.ReadAddressValue(kStation, REG_COMMAND_PROGRESS), 100);
    EXPECT_EQ(link.WriteAddressValue(kStation, REG_COMMAND, CMD_SAVE_ALL_PARAMETERS),
              CMD_SAVE_ALL_PARAMETERS);
    short first = link.ReadAddressValue(kStation, REG_COMMAND_PROGRESS);
    // Only an upper bound is checked, since the exact value depends on how much of the 300 ms has
    // passed when the read arrives.
    EXPECT_LT(first, 100);
    std::this_thread::sleep_for(350ms);
    EXPECT_EQ(link.ReadAddressValue(kStation, REG_COMMAND_PROGRESS), 100);

    // Alarm commands are not waited for and leave the progress alone; a stalled command never ends.
    link.WriteAddressValue(kStation, REG_COMMAND, CMD_CLEAR_CURRENT_ALARM);
    EXPECT_EQ(link.ReadAddressValue(kStation, REG_COMMAND_PROGRESS), 100);
    main.SetCommandsNeverFinish(true);
    link.WriteAddressValue(kStation, REG_COMMAND, CMD_RESTORE_PARAMETERS);
    std::this_thread::sleep_for(350ms);
    // The wait was longer than the command duration of 300 ms, so a command able to finish would
    // show 100 by now.
    EXPECT_LT(link.ReadAddressValue(kStation, REG_COMMAND_PROGRESS), 100);
    // The list holds every command written, in order, including the alarm command that left the
    // progress alone and the one that never ended.
    EXPECT_EQ(main.Commands(), (std::vector<std::uint16_t>{CMD_SAVE_ALL_PARAMETERS, CMD_CLEAR_CURRENT_ALARM,
                                                           CMD_RESTORE_PARAMETERS}));
}

// The identity changes, and finally the drive's model goes, while the link reads the identification
// text from another thread and the drive goes on serving: every text read is one whole identity,
// and once the model is gone its block is no longer answered.
using DriveModelIntegration = testutil::SimLinkTest;

TEST_F(DriveModelIntegration, IdentityAndModelChangeWhileTheDriveServes) {
    sim::DriveIdentity a, b;
    a.idText = std::string(50, 'A');
    b.idText = std::string(50, 'B');
    // Held by pointer so that the test can destroy the model while the drive keeps serving. This
    // fixture is the plain one without main, which would otherwise stay attached to the drive.
    auto model = std::make_unique<sim::MainDrive>(drive, a);
    std::atomic<bool> gone{false}, stop{false};
    std::atomic<int> whole{0}, mixed{0}, answeredWhenGone{0};
    std::thread reader([&] {
        unsigned char text[50];
        while (!stop) {
            // The flag is sampled before the read. A read that began while the model still existed
            // may succeed afterwards, and it must not be counted as answered by a missing model.
            const bool wasGone = gone;
            // Failed reads are skipped and not counted; once the model is gone they are what is
            // expected.
            if (link.ReadBigData(kStation, REG_ID_TEXT, REG_ID_TEXT_REGISTERS, text) != 50)
                continue;
            const std::string s(reinterpret_cast<char*>(text), 50);
            if (wasGone)
                ++answeredWhenGone;
            else if (s == a.idText || s == b.idText)
                ++whole;
            else
                ++mixed;
        }
    });
    // Switches between the all-A and the all-B text for 150 ms, so a read that caught a change
    // halfway would hold both letters and count as mixed.
    for (auto end = std::chrono::steady_clock::now() + 150ms; std::chrono::steady_clock::now() < end;)
        for (const sim::DriveIdentity* id : {&a, &b})
            model->SetIdentity(*id);
    model.reset();
    // Set only after the model has been destroyed, so a reader that sees the flag knows the model
    // is gone. The 60 ms that follow give it time for reads in that state.
    gone = true;
    std::this_thread::sleep_for(60ms);
    stop = true;
    // The thread uses locals of this function by reference, so it must end before they do, and the
    // counters are final only after the join.
    reader.join();
    // Without at least one whole text the two zero counts below would prove nothing.
    EXPECT_GT(whole.load(), 0);
    EXPECT_EQ(mixed.load(), 0);
    EXPECT_EQ(answeredWhenGone.load(), 0);
}

} // namespace

namespace {

TEST_F(MainDriveIntegration, ForcedWordShowsInThePinStates) {
    main.SetInputState(0x0005);
    main.SetOutputState(0x0021);
    EXPECT_EQ(link.ReadAddressValue32Bit(kStation, REG_IO_INPUT_STATE), 0x0005);
    EXPECT_EQ(link.ReadAddressValue32Bit(kStation, REG_IO_OUTPUT_STATE), 0x0021);

    EXPECT_EQ(link.WriteAddressValue32Bit(kStation, REG_IO_INPUT_FORCE, 0x000D), 0x000D);
    EXPECT_EQ(link.WriteAddressValue32Bit(kStation, REG_IO_OUTPUT_FORCE, 0x0020), 0x0020);
    EXPECT_EQ(link.ReadAddressValue32Bit(kStation, REG_IO_INPUT_STATE), 0x000D);
    // The forced word replaces the state and is not combined with it: 0x0021 forced with 0x0020
    // loses bit 0.
    EXPECT_EQ(link.ReadAddressValue32Bit(kStation, REG_IO_OUTPUT_STATE), 0x0020);
    EXPECT_EQ(main.InputForces(), std::vector<std::uint32_t>{0x000D});
    EXPECT_EQ(main.OutputForces(), std::vector<std::uint32_t>{0x0020});
    // The states are whole 32-bit words.
    main.SetInputState(0x80010000);
    // Bit 31 makes the value negative as an int, so it is compared as unsigned.
    EXPECT_EQ(static_cast<std::uint32_t>(link.ReadAddressValue32Bit(kStation, REG_IO_INPUT_STATE)),
              0x80010000u);
}

TEST_F(MainDriveIntegration, PinFunctionParametersOfBothFamilies) {
    struct Family {
        std::int16_t type;
        std::vector<int> inputs, outputs; // register addresses of the pins' function parameters
    };
    // The addresses follow the parameter formula. 513 is 0x80·4 + 1, so the first family's inputs
    // are Pr4.00 to Pr4.09 and, from 601, Pr4.44 to Pr4.49, with its outputs at Pr4.10 to Pr4.15.
    // 325 is 0x80·2 + 2·34 + 1, so the other two have inputs at Pr2.34 to Pr2.42 and outputs at
    // Pr2.43 to Pr2.50.
    const Family families[] = {
        {DRIVE_TYPE_PQV,
         {513, 515, 517, 519, 521, 523, 525, 527, 529, 531, 601, 603, 605, 607, 609, 611},
         {533, 535, 537, 539, 541, 543}},
        {DRIVE_TYPE_XK,
         {325, 327, 329, 331, 333, 335, 337, 339, 341},
         {343, 345, 347, 349, 351, 353, 355, 357}},
        {DRIVE_TYPE_YB,
         {325, 327, 329, 331, 333, 335, 337, 339, 341},
         {343, 345, 347, 349, 351, 353, 355, 357}},
    };
    for (const Family& f : families) {
        sim::DriveIdentity id;
        id.driveType = f.type;
        // A second model on the same drive, of the family under test. It lives for one pass, so
        // each family starts with a new one.
        sim::MainDrive drive2(drive, id);
        // Compares each pin's register with the model's default for that pin and type, then makes
        // sure that no two pins share a function.
        auto check = [&](const std::vector<int>& addresses, auto defaultOf) {
            std::vector<int> seen;
            for (std::size_t pin = 0; pin < addresses.size(); ++pin) {
                const int value =
                    link.ReadAddressValue32Bit(kStation, static_cast<unsigned short>(addresses[pin]));
                EXPECT_EQ(value, defaultOf(static_cast<int>(pin), f.type)) << f.type << " " << addresses[pin];
                EXPECT_GT(value, 0);
                EXPECT_LT(value, 0x80);
                seen.push_back(value);
            }
            // std::unique drops only neighbouring equals, so the values are sorted first. It
            // returns the end when nothing was dropped, that is, when all differ.
            std::sort(seen.begin(), seen.end());
            EXPECT_EQ(std::unique(seen.begin(), seen.end()), seen.end()) << "each pin its own function";
        };
        check(f.inputs, sim::MainDrive::DefaultInputPinFunction);
        check(f.outputs, sim::MainDrive::DefaultOutputPinFunction);
    }
}

TEST_F(MainDriveIntegration, ChosenRegistersFail) {
    using Access = sim::MainDrive::Access;
    using Refusal = sim::RegisterHooks::Refusal;
    main.SetInputState(0x0005);

    main.FailRegister(REG_IO_INPUT_STATE, Access::Read);
    EXPECT_EQ(link.ReadAddressValue32Bit(kStation, REG_IO_INPUT_STATE), -1);
    EXPECT_EQ(link.ReadAddressValue32Bit(kStation, REG_IO_OUTPUT_STATE), 0); // others answer
    // Only reads of the state register fail. The force goes to another register and still takes
    // effect, which the read after mending relies on.
    EXPECT_EQ(link.WriteAddressValue32Bit(kStation, REG_IO_INPUT_FORCE, 0x000D), 0x000D);

    // A refused write stores nothing.
    main.FailRegister(REG_IO_OUTPUT_FORCE, Access::Write, Refusal::Exception);
    EXPECT_EQ(link.WriteAddressValue32Bit(kStation, REG_IO_OUTPUT_FORCE, 0x0003), -1);
    // The state is checked besides the recorded forces, because an accepted force of 0x0003 would
    // have shown in it.
    EXPECT_EQ(main.OutputState(), 0u);
    EXPECT_TRUE(main.OutputForces().empty());
    EXPECT_EQ(link.ReadAddressValue32Bit(kStation, REG_IO_OUTPUT_FORCE), 0); // reads still answer

    // A block that covers a failing register fails whole.
    main.FailRegister(REG_IO_INPUT_FUNCTIONS + 2, Access::Both, Refusal::Exception);
    unsigned char map[2 * IO_FUNCTION_MAP_REGISTERS];
    // The failing register is the third of the six in this block. The other map's block does not
    // touch it and is answered in full.
    EXPECT_NE(link.ReadBigData(kStation, REG_IO_INPUT_FUNCTIONS, IO_FUNCTION_MAP_REGISTERS, map),
              static_cast<short>(sizeof map));
    EXPECT_EQ(link.ReadBigData(kStation, REG_IO_OUTPUT_FUNCTIONS, IO_FUNCTION_MAP_REGISTERS, map),
              static_cast<short>(sizeof map));
    EXPECT_GT(main.RefusedRequests(), 0);

    main.MendRegister(REG_IO_INPUT_STATE);
    // Reads 0x000D and not the 0x0005 set at the start, because the force written while the
    // register was failing had reached the model.
    EXPECT_EQ(link.ReadAddressValue32Bit(kStation, REG_IO_INPUT_STATE), 0x000D);
    main.MendAllRegisters();
    EXPECT_EQ(link.ReadBigData(kStation, REG_IO_INPUT_FUNCTIONS, IO_FUNCTION_MAP_REGISTERS, map),
              static_cast<short>(sizeof map));
}

// A drive keeps every parameter and profile object within its limits: a write that would put one
// outside is answered with exception 03 and changes nothing, whichever way it comes (a 32-bit
// write, either 16-bit half judged on the value it leaves, a block, which goes whole or not at all).
TEST(MainDriveLimits, WritesBeyondTheLimitsAreRefusedWhole) {
    // There is no link here: requests go straight to the slave, so the exception code in the
    // answer can be examined. The link would show just -1.
    sim::DriveSim drive;
    sim::MainDrive main{drive};
    main.SetCommandInputValues();
    main.SetLimitAndBrakeValues();
    main.SetGainValues();
    main.SetTestRunValues();
    sim::ModbusSlave slave(drive.Registers(), 1);
    // The slave consults the model through these hooks, which is how a limit kept by main becomes
    // an exception answer.
    slave.SetHooks(&main);

    // Gives the register of the low half: Pr0.13 is 27 and Pr4.39 is 591. Subtracting 1 gives the
    // high half.
    const auto pr = [](int group, int number) {
        return static_cast<std::uint16_t>(0x80 * group + 2 * number + 1);
    };
    // Each value takes two registers, sent as four bytes with the highest first: 1000 becomes 00
    // 00 03 E8. The register count is therefore twice the number of values.
    const auto block = [](std::uint16_t reg, std::vector<std::int32_t> values) {
        std::vector<std::uint8_t> data;
        for (std::int32_t v : values)
            for (int shift : {24, 16, 8, 0})
                data.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> shift));
        return qvcom::BuildWriteBlockRequest(1, reg, static_cast<std::uint16_t>(2 * values.size()),
                                             data.data(), data.size());
    };
    const auto value = [&](int group, int number) { return main.Parameter(64 * group + number).value; };
    struct Case {
        const char* what;
        Bytes request;
        bool taken;
        std::function<bool()> holds; // what the drive holds afterwards
    };
    // The cases run in this order on one drive, and later ones build on earlier ones. Pr0.13 stays
    // at 500 from the second case until the accepted block sets 200. Pr0.11 goes from 2500 to
    // 3·65536 + 2500 = 199108 and then to 1000. The 600 refused at the start is taken at the end,
    // once the maximum plane holds 700. A new case must fit the values left by those before it.
    const Case cases[] = {
        {"torque limit 600 % (0..500)", qvcom::BuildWriteRequest32(1, pr(0, 13), 600), false,
         [&] { return value(0, 13) == 300; }},
        {"torque limit at its maximum", qvcom::BuildWriteRequest32(1, pr(0, 13), 500), true,
         [&] { return value(0, 13) == 500; }},
        {"brake release speed 10 rpm (30..3000)", qvcom::BuildWriteRequest32(1, pr(4, 39), 10), false,
         [&] { return value(4, 39) == 30; }},
        {"torque addition 150 % (-100..100)", qvcom::BuildWriteRequest32(1, pr(6, 7), 150), false,
         [&] { return value(6, 7) == 0; }},
        {"torque addition -100 %", qvcom::BuildWriteRequest32(1, pr(6, 7), static_cast<std::uint32_t>(-100)),
         true, [&] { return value(6, 7) == -100; }},
        {"notch frequency 30 Hz (50..5000)", qvcom::BuildWriteRequest32(1, pr(2, 1), 30), false,
         [&] { return value(2, 1) == 5000; }},
        {"pulse frequency 99999999 Hz (0..4000000)", qvcom::BuildWriteRequest32(1, pr(1, 35), 99999999),
         false, [&] { return value(1, 35) == 500000; }},
        {"output pulses 999999 (0..262144)", qvcom::BuildWriteRequest32(1, pr(0, 11), 999999), false,
         [&] { return value(0, 11) == 2500; }},
        {"gear denominator 0 (1..)", qvcom::BuildWriteRequest32(1, pr(0, 10), 0), false,
         [&] { return value(0, 10) == 1; }},
        // 16-bit halves: the high word 4 makes 4·65536 + 2500, above 262144; 3 stays below.
        {"16-bit high half beyond", qvcom::BuildWriteRequest16(1, pr(0, 11) - 1, 4), false,
         [&] { return value(0, 11) == 2500; }},
        {"16-bit high half within", qvcom::BuildWriteRequest16(1, pr(0, 11) - 1, 3), true,
         [&] { return value(0, 11) == 3 * 65536 + 2500; }},
        {"16-bit high half making it negative", qvcom::BuildWriteRequest16(1, pr(0, 13) - 1, 0xFFFF), false,
         [&] { return value(0, 13) == 500; }},
        {"16-bit low half beyond", qvcom::BuildWriteRequest16(1, pr(0, 13), 501), false,
         [&] { return value(0, 13) == 500; }},
        // Blocks: Pr0.11, Pr0.12, Pr0.13 from register 22.
        {"block with one value beyond", block(22, {1000, 1, 600}), false,
         [&] { return value(0, 11) == 3 * 65536 + 2500 && value(0, 12) == 0 && value(0, 13) == 500; }},
        {"block within", block(22, {1000, 1, 200}), true,
         [&] { return value(0, 11) == 1000 && value(0, 12) == 1 && value(0, 13) == 200; }},
        {"block from a low half",
         qvcom::BuildWriteBlockRequest(1, 23, 3, std::vector<std::uint8_t>{0, 10, 0, 0, 0, 2}.data(), 6),
         false, [&] { return value(0, 11) == 1000 && value(0, 12) == 1; }},
        // Profile objects, by their limit planes.
        {"gear denominator object 0 (1..)", qvcom::BuildWriteRequest32(1, REG_OBJ_GEAR_DENOMINATOR, 0), false,
         [&] { return main.Object(REG_OBJ_GEAR_DENOMINATOR) == 1; }},
        {"maximum motor speed object 9000 rpm (0..6000)",
         qvcom::BuildWriteRequest32(1, REG_OBJ_MAX_MOTOR_SPEED, 9000), false,
         [&] { return main.Object(REG_OBJ_MAX_MOTOR_SPEED) == 5000; }},
        {"maximum torque object 5000", qvcom::BuildWriteRequest32(1, REG_OBJ_MAX_TORQUE, 5000), true,
         [&] { return main.Object(REG_OBJ_MAX_TORQUE) == 5000; }},
        // Jog.
        {"jog speed 99999 rpm (0..6000)", qvcom::BuildWriteRequest32(1, pr(6, 4), 99999), false,
         [&] { return value(6, 4) == 200; }},
        {"jog speed 6000 rpm", qvcom::BuildWriteRequest32(1, pr(6, 4), 6000), true,
         [&] { return value(6, 4) == 6000; }},
        // The planes themselves take what is written; the value follows the new limit.
        {"maximum plane", qvcom::BuildWriteRequest32(1, pr(0, 13) + PLANE_MAXIMUM, 700), true,
         [&] { return main.Parameter(13).maximum == 700; }},
        {"torque limit 600 % within the new maximum", qvcom::BuildWriteRequest32(1, pr(0, 13), 600), true,
         [&] { return value(0, 13) == 600; }},
    };
    for (const Case& c : cases) {
        std::vector<std::uint16_t> before, after;
        // A copy of registers 0 to 0xFFFE, taken before each request, so that a refused write can
        // be shown to have changed nothing anywhere and not just in its own parameter.
        ASSERT_TRUE(drive.Registers().GetBlock(0, 0xFFFF, before));
        const auto answer = slave.Answer(c.request);
        ASSERT_TRUE(answer) << c.what;
        if (c.taken) {
            // An answer with the top bit set in its function byte is a Modbus exception.
            EXPECT_FALSE((*answer)[1] & 0x80) << c.what;
        } else {
            // An exception answer has five bytes: station, function with the top bit set,
            // exception code and two of checksum. The size is asserted because the next lines
            // index into the answer.
            ASSERT_EQ(answer->size(), 5u) << c.what;
            EXPECT_EQ((*answer)[1], c.request[1] | 0x80) << c.what;
            EXPECT_EQ((*answer)[2], sim::EXC_ILLEGAL_VALUE) << c.what;
            ASSERT_TRUE(drive.Registers().GetBlock(0, 0xFFFF, after));
            // Compared as a bool, so a failure does not print tens of thousands of register
            // values.
            EXPECT_TRUE(before == after) << c.what << ": a refused write changed the registers";
        }
        // Checked for refused cases too, where it names the old value that must still be there.
        EXPECT_TRUE(c.holds()) << c.what;
    }
}

// Through the link a refused write fails as a missing answer does, after its attempts.
TEST_F(MainDriveIntegration, ARefusedWriteFailsAtTheLinkAndKeepsTheValue) {
    // Called once for each kind of type: here it prepares Pr6.04, and again after the change of
    // type Pr3.48. Both are tested below.
    main.SetTestRunValues();
    main.SetIdentity([] {
        sim::DriveIdentity id;
        id.driveType = DRIVE_TYPE_XK;
        return id;
    }());
    main.SetTestRunValues(); // types 0x4000 and 0x6000 jog with Pr3.48
    // The addresses spell out the parameter formula: Pr6.04 is at 777 and Pr3.48 at 481.
    EXPECT_EQ(link.WriteAddressValue32Bit(kStation, 0x80 * 6 + 2 * 4 + 1, 99999), -1);
    EXPECT_EQ(link.GetLastErrors(), COM_ERR_NO_ANSWER);
    EXPECT_EQ(link.WriteAddressValue32Bit(kStation, 0x80 * 3 + 2 * 48 + 1, 6001), -1);
    EXPECT_EQ(main.Parameter(6 * 64 + 4).value, 200);
    EXPECT_EQ(main.Parameter(3 * 64 + 48).value, 200);
    // The same register takes a value within its limits, so the refusals came from the values and
    // not from the address.
    EXPECT_EQ(link.WriteAddressValue32Bit(kStation, 0x80 * 3 + 2 * 48 + 1, 1500), 1500);
    EXPECT_EQ(main.Parameter(3 * 64 + 48).value, 1500);
}

// The command input values and the polarity object; a single write of the tuning mode (1 or 2) or of
// the stiffness while tuning recalculates the tuned values, a block write and mode 0 do not.
TEST_F(MainDriveIntegration, AutoTuningAndTheMotionPolarityObject) {
    main.SetCommandInputValues();
    EXPECT_EQ(link.ReadAddressValue32Bit(kStation, 199), 500000); // Pr1.35
    EXPECT_EQ(link.ReadAddressValue32Bit(kStation, 7), 11);       // Pr0.03
    EXPECT_EQ(link.WriteAddressValue32Bit(kStation, REG_OBJ_MOTION_POLARITY, 0xC0), 0xC0);
    EXPECT_EQ(main.Object(REG_OBJ_MOTION_POLARITY), 0xC0);
    EXPECT_EQ(link.ReadAddressValue32Bit(kStation, REG_OBJ_MOTION_POLARITY), 0xC0);

    // True only if every parameter that TunedValues lists for this mode and stiffness holds the
    // listed value.
    auto tuned = [&](int mode, int stiffness) {
        for (const auto& [index, value] : sim::MainDrive::TunedValues(mode, stiffness))
            if (main.Parameter(index).value != value)
                return false;
        return true;
    };
    // Shows that the tuned values are not there beforehand, so the writes that follow must bring
    // them about.
    ASSERT_FALSE(tuned(2, 11));
    // Register 5 is Pr0.02, the mode. The stiffness is still the 11 read above, so the values for
    // mode 2 and 11 are expected.
    ASSERT_EQ(link.WriteAddressValue32Bit(kStation, 5, 2), 2);
    EXPECT_TRUE(tuned(2, 11));
    ASSERT_EQ(link.WriteAddressValue32Bit(kStation, 7, 20), 20);
    EXPECT_TRUE(tuned(2, 20));
    // If both modes tuned alike, the checks that name a mode could not tell them apart.
    EXPECT_NE(sim::MainDrive::TunedValues(1, 20), sim::MainDrive::TunedValues(2, 20));

    // Tuning off: the values stay as they are.
    ASSERT_EQ(link.WriteAddressValue32Bit(kStation, 5, 0), 0);
    ASSERT_EQ(link.WriteAddressValue32Bit(kStation, 7, 5), 5);
    // The stiffness is now 5, yet the parameters still match 20, so with mode 0 the write
    // recalculated nothing.
    EXPECT_TRUE(tuned(2, 20));
    // A block that sets mode 1 (a download) takes its values as they come.
    unsigned char block[8] = {0, 0, 0, 1, 0, 0, 0, 3}; // Pr0.02 = 1, Pr0.03 = 3
    // A block write returns the number of registers, 4 here, where a block read of the same size
    // returns 8 bytes.
    ASSERT_EQ(link.WriteBigData(kStation, 4, block, 4), 4);
    EXPECT_EQ(main.Parameter(2).value, 1);
    // Mode 1 and stiffness 3 are stored, but the parameters still hold the values for mode 2 and
    // stiffness 20.
    EXPECT_TRUE(tuned(2, 20));
}

// The gain and loop values: plausible once asked for, the gains as the tuning of the drive's mode
// and stiffness derives them; mode 2 also tunes the second gain set, mode 1 leaves it.
TEST_F(MainDriveIntegration, GainValuesAndTheSecondGainSet) {
    main.SetCommandInputValues(); // tuning mode 1, stiffness 11
    main.SetGainValues();
    auto read = [&](int group, int number) {
        return link.ReadAddressValue32Bit(kStation,
                                          static_cast<unsigned short>(0x80 * group + 2 * number + 1));
    };
    EXPECT_EQ(read(0, 4), 250);
    EXPECT_EQ(read(1, 10), 300);
    EXPECT_EQ(read(2, 1), 5000);
    EXPECT_EQ(read(6, 9), 0);
    // Reads the model directly, as TunedValues lists parameters by index and not by register. The
    // index is printed so that a failure names its parameter.
    for (const auto& [index, value] : sim::MainDrive::TunedValues(1, 11))
        EXPECT_EQ(main.Parameter(index).value, value) << index;
    EXPECT_EQ(read(1, 5), 570); // the second set as shipped

    ASSERT_EQ(link.WriteAddressValue32Bit(kStation, 5, 2), 2); // Pr0.02 = 2
    const auto tuned = sim::MainDrive::TunedValues(2, 11);
    // Indices 69 to 73 are Pr1.05 to Pr1.09, since 64 + 5 = 69.
    for (int index : {69, 70, 71, 72, 73}) {
        const auto it =
            std::find_if(tuned.begin(), tuned.end(), [&](const auto& v) { return v.first == index; });
        // Asserted before the iterator is used, since an index absent from the list would leave
        // nothing to compare.
        ASSERT_NE(it, tuned.end()) << index;
        EXPECT_EQ(main.Parameter(index).value, it->second) << index;
    }
    // The value follows the stiffness: 70 + 14·11 = 224, in place of the 570 that mode 1 had left
    // alone.
    EXPECT_EQ(read(1, 5), 70 + 14 * 11);
}

// The settings of the control mode, gear and fieldbus pages: the mode mask follows its setter,
// the objects are 32-bit values written and read whole, and the parameters start plausible.
TEST_F(MainDriveIntegration, ControlModeMaskAndFieldbusObjects) {
    main.SetModeMask(0x0207);
    EXPECT_EQ(link.ReadAddressValue32Bit(kStation, REG_MODE_MASK), 0x0207);
    // The setter changes the identity as well as the register, so both are checked.
    EXPECT_EQ(main.Identity().modeMask, 0x0207u);

    EXPECT_EQ(link.ReadAddressValue32Bit(kStation, REG_OBJ_GEAR_PULSES), 10000);
    EXPECT_EQ(link.ReadAddressValue32Bit(kStation, REG_OBJ_GEAR_NUMERATOR), 1);
    EXPECT_EQ(link.ReadAddressValue32Bit(kStation, REG_OBJ_GEAR_DENOMINATOR), 1);
    EXPECT_EQ(link.ReadAddressValue32Bit(kStation, REG_OBJ_MOTION_POLARITY), 0);
    // All four bytes of 0x12345678 differ, so a lost or exchanged half would show.
    for (auto [reg, value] : {std::pair<std::uint16_t, int>{REG_OBJ_GEAR_PULSES, 0x12345678},
                              {REG_OBJ_GEAR_NUMERATOR, 0x12345678},
                              {REG_OBJ_GEAR_DENOMINATOR, 0x12345678},
                              {REG_OBJ_MOTION_POLARITY, 0xE0}}) {
        ASSERT_EQ(link.WriteAddressValue32Bit(kStation, reg, value), value) << reg;
        EXPECT_EQ(main.Object(reg), value) << reg;
        EXPECT_EQ(link.ReadAddressValue32Bit(kStation, reg), value) << reg;
    }
    // Pr0.01 position control, Pr0.08 10000 pulses, Pr0.25 500K: values inside their ranges.
    for (auto [index, value] : {std::pair{1, 0}, {8, 10000}, {11, 2500}, {24, 0}, {25, 2}}) {
        // Group 0 makes index and parameter number the same. Value and default are compared with
        // one number, because nothing here has been written to these parameters.
        const sim::ParameterPlanes p = main.Parameter(index);
        EXPECT_EQ(p.value, value) << index;
        EXPECT_EQ(p.defaultValue, value) << index;
        EXPECT_LE(p.minimum, p.value) << index;
        EXPECT_GE(p.maximum, p.value) << index;
    }
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Alarms and the monitor block

namespace {

// Selects a slot and then reads the one block in which the drive presents it, so the write must
// come first. Any failure gives an empty vector, while an empty slot gives a full vector of zeros.
std::vector<int> ReadSnapshot(CQVCOM& link, unsigned char station, short slot) {
    if (link.WriteAddressValue(station, REG_ALARM_SNAPSHOT_SELECT, slot) != slot)
        return {};
    unsigned char bytes[4 * ALARM_SNAPSHOT_VALUES];
    if (link.ReadBigData(station, REG_ALARM_SNAPSHOT, 2 * ALARM_SNAPSHOT_VALUES, bytes) != sizeof bytes)
        return {};
    std::vector<int> values;
    // Puts four bytes together, highest first: 00 01 23 45 gives 0x12345. The first byte is
    // widened to unsigned before its shift, because 0x80 or more moved up by 24 bits does not fit
    // an int.
    for (int i = 0; i < ALARM_SNAPSHOT_VALUES; ++i)
        values.push_back(static_cast<int>((std::uint32_t{bytes[4 * i]} << 24) | (bytes[4 * i + 1] << 16) |
                                          (bytes[4 * i + 2] << 8) | bytes[4 * i + 3]));
    return values;
}

TEST_F(MainDriveIntegration, RaisedAlarmsFillTheHistoryWithTheirSnapshots) {
    for (std::uint32_t code : {0x0A0u, 0x0B1u, 0x12345u})
        main.RaiseAlarm(code);
    EXPECT_EQ(link.ReadAddressValue32Bit(kStation, REG_ALARM_CODE), 0x12345);
    // Newest first: each alarm takes slot 0 and pushes the earlier ones back, and slots never
    // filled read 0.
    const int expected[] = {0x12345, 0x0B1, 0x0A0, 0};
    for (int slot = 0; slot < 4; ++slot)
        EXPECT_EQ(link.ReadAddressValue32Bit(kStation, REG_ALARM_HISTORY + 2 * slot), expected[slot]) << slot;
    // Slot 0 holds the third alarm raised, slot 2 the first; an empty slot presents zeros.
    const auto third = sim::MainDrive::DefaultSnapshot(3), first = sim::MainDrive::DefaultSnapshot(1);
    // Snapshots are numbered by the order of raising, so the newest alarm, in slot 0, has number
    // 3.
    EXPECT_EQ(ReadSnapshot(link, kStation, 0), std::vector<int>(third.begin(), third.end()));
    EXPECT_EQ(ReadSnapshot(link, kStation, 2), std::vector<int>(first.begin(), first.end()));
    EXPECT_EQ(ReadSnapshot(link, kStation, 5), std::vector<int>(ALARM_SNAPSHOT_VALUES, 0));
    // The two plain numbers check DefaultSnapshot itself, which the comparisons above use only as
    // the expected side.
    EXPECT_EQ(third[15], 3015);
    EXPECT_EQ(third[16], 0x310);

    // Eleven alarms: the oldest drops out of slot 9.
    for (std::uint32_t code = 1; code <= 11; ++code)
        main.RaiseAlarm(code);
    // After codes 1 to 11, slot 0 holds 11 and slot 9 holds 11 - 9 = 2. Code 1 is gone, as are the
    // three alarms raised earlier.
    EXPECT_EQ(main.AlarmHistory(0), 11u);
    EXPECT_EQ(main.AlarmHistory(9), 2u);

    // The clears: the current alarm, then the history with the presented snapshot.
    EXPECT_EQ(link.WriteAddressValue(kStation, REG_COMMAND, static_cast<short>(CMD_CLEAR_CURRENT_ALARM)),
              static_cast<short>(CMD_CLEAR_CURRENT_ALARM));
    EXPECT_EQ(link.ReadAddressValue32Bit(kStation, REG_ALARM_CODE), 0);
    // Clearing the current alarm leaves the history as it was.
    EXPECT_EQ(main.AlarmHistory(0), 11u);
    // Presents slot 0 again before the clear, so the block is filled with that alarm's snapshot.
    // The zeros read afterwards, with no new selection, then come from the clear.
    ASSERT_FALSE(ReadSnapshot(link, kStation, 0).empty());
    link.WriteAddressValue(kStation, REG_COMMAND, static_cast<short>(CMD_CLEAR_ALARM_HISTORY));
    for (int slot = 0; slot < ALARM_HISTORY_SLOTS; ++slot)
        EXPECT_EQ(main.AlarmHistory(slot), 0u);
    unsigned char bytes[4 * ALARM_SNAPSHOT_VALUES];
    ASSERT_EQ(link.ReadBigData(kStation, REG_ALARM_SNAPSHOT, 2 * ALARM_SNAPSHOT_VALUES, bytes), 76);
    EXPECT_TRUE(std::all_of(std::begin(bytes), std::end(bytes), [](unsigned char b) { return b == 0; }));
}

TEST_F(MainDriveIntegration, MonitorBlockMovesOnlyWhenRunningAndFollowsThePins) {
    main.SetMonitorValue(3, -7);
    main.SetInputState(0x5);
    main.SetOutputState(0x2);
    unsigned char bytes[200];
    ASSERT_EQ(link.ReadBigData(kStation, REG_MONITOR_BLOCK, 100, bytes), 200);
    // Each monitor value takes four bytes, so number 3 is in bytes 12 to 15. The cast turns the
    // assembled word back into a signed -7.
    EXPECT_EQ(
        static_cast<int>((std::uint32_t{bytes[12]} << 24) | (bytes[13] << 16) | (bytes[14] << 8) | bytes[15]),
        -7);
    EXPECT_EQ(main.MonitorValue(86), 5);
    EXPECT_EQ(main.MonitorValue(87), 2);

    main.SetMonitorRunning(true);
    // Value 100 begins 200 registers into the block, and 56 registers bring 28 values in 112
    // bytes.
    ASSERT_EQ(link.ReadBigData(kStation, REG_MONITOR_BLOCK + 200, 56, bytes), 112);
    const int first = main.MonitorValue(100);
    EXPECT_GE(first, 1000);
    EXPECT_LE(first, 1020);
    std::vector<int> seen{first};
    for (int read = 0; read < 4; ++read) {
        std::this_thread::sleep_for(150ms);
        ASSERT_EQ(link.ReadBigData(kStation, REG_MONITOR_BLOCK + 200, 56, bytes), 112);
        seen.push_back(main.MonitorValue(100));
    }
    // The list has five entries. If all equalled the first, the value never moved. One different
    // entry is enough, since a moving value may pass its starting point again.
    EXPECT_NE(std::count(seen.begin(), seen.end(), first), 5);
    // The pin states stay the pins'.
    ASSERT_EQ(link.ReadBigData(kStation, REG_MONITOR_BLOCK + 100, 100, bytes), 200);
    // The block just read covers values 50 to 99, so both pin states were inside it while the
    // monitor was running.
    EXPECT_EQ(main.MonitorValue(86), 5);
    EXPECT_EQ(main.MonitorValue(87), 2);

    EXPECT_EQ(link.WriteAddressValue32Bit(kStation, REG_MONITOR_ADDRESS, 0x12345678), 0x12345678);
    EXPECT_EQ(main.MonitorAddress(), 0x12345678);
    // Called with fixed arguments and not in the course of a read, so exact results can be
    // compared whenever the test runs.
    EXPECT_EQ(main.MovingMonitorValue(2, 0), 22);
    EXPECT_EQ(main.MovingMonitorValue(2, 1900), 39);
}

} // namespace
