/*
 * Plays a servo drive on the register map of a DriveSim: methods lay out and fill the registers,
 * and the hooks Refuses, AcceptsWrite, ReadBlock, BeforeRead and AfterWrite react to requests.
 * Time passes without a thread of its own: command progress, moving monitor values and due
 * captures are worked out from the clock when BeforeRead sees their registers being read.
 * AfterWrite carries out commands, forces, resets, retuning and scope starts after the words are
 * stored. m_lock guards identity, logs, command timing and alarm snapshots; m_scopeLock guards the
 * capture, and the two are not held together.
 */
#include "sim/MainDrive.h"

#include "core/DriveRegisters.h"
#include "scope/ScopeRegisters.h"

#include <algorithm>
#include <cmath>

namespace sim {

namespace {
// A 32-bit register named by its odd address holds its high word in the even register below.
std::uint16_t PairOf(std::uint16_t reg) {
    // An even address is returned as it is, so callers may pass either half of a pair: 0x0201 and
    // 0x0200 both give 0x0200.
    return static_cast<std::uint16_t>(reg & 1 ? reg - 1 : reg);
}

// Attribute words of the parameters a drive family uses; every other slot is reserved: writable
// but not listed (0x3000). Most are listed and writable (0x3040), some hexadecimal (0x3041); the
// ratings, versions and the serial number are read-only (0x1040, 0x1840 four characters, 0x1041).
struct AttributeRun {
    // Both ends belong to the run, so a single parameter is written as {394, 394, ...}.
    int first, last;
    std::uint32_t attribute;
};
// Gaps between the runs fall back to this value: parameter 19 lies between 0-18 and 20-28 and so
// gets 0x3000.
constexpr std::uint32_t kReserved = 0x3000;
constexpr AttributeRun kMainAttributes[] = {
    {0, 18, 0x3040},    {20, 28, 0x3040},   {30, 31, 0x3040},   {64, 91, 0x3040},   {94, 95, 0x3040},
    {99, 100, 0x3040},  {128, 153, 0x3040}, {192, 216, 0x3040}, {232, 237, 0x3040}, {240, 243, 0x3040},
    {256, 271, 0x3041}, {272, 286, 0x3040}, {292, 295, 0x3040}, {300, 305, 0x3041}, {320, 333, 0x3040},
    {340, 343, 0x3040}, {350, 352, 0x3040}, {384, 393, 0x3040}, {394, 394, 0x3041}, {395, 395, 0x3040},
    {398, 399, 0x3040}, {405, 409, 0x3040}, {415, 415, 0x3040}, {450, 462, 0x3040}, {463, 463, 0x3041},
    {464, 469, 0x3040}, {471, 471, 0x3040}, {472, 472, 0x1040}, {473, 476, 0x3040}, {477, 477, 0x1040},
    {478, 484, 0x3040}, {485, 486, 0x1040}, {508, 509, 0x1840}, {510, 510, 0x1041}};
constexpr AttributeRun kXkAttributes[] = {
    {0, 18, 0x3040},    {20, 28, 0x3040},   {30, 31, 0x3040},   {64, 91, 0x3040},   {94, 95, 0x3040},
    {99, 100, 0x3040},  {128, 153, 0x3040}, {160, 178, 0x3041}, {192, 216, 0x3040}, {232, 237, 0x3040},
    {240, 247, 0x3040}, {256, 274, 0x3040}, {278, 286, 0x3040}, {292, 295, 0x3040}, {300, 304, 0x3040},
    {305, 305, 0x3041}, {320, 333, 0x3040}, {340, 343, 0x3040}, {350, 352, 0x3040}, {384, 393, 0x3040},
    {394, 394, 0x3041}, {395, 395, 0x3040}, {398, 399, 0x3040}, {405, 409, 0x3040}, {415, 415, 0x3040},
    {450, 462, 0x3040}, {463, 463, 0x3041}, {464, 469, 0x3040}, {471, 471, 0x3040}, {472, 472, 0x1040},
    {473, 476, 0x3040}, {477, 477, 0x1040}, {478, 484, 0x3040}, {485, 486, 0x1040}, {508, 509, 0x1840},
    {510, 510, 0x1041}};

// The first run that holds the index wins, so runs must not overlap if their order is to be of no
// importance. N is deduced from the array, which lets both tables share the search without passing
// a length.
template <std::size_t N> std::uint32_t AttributeIn(const AttributeRun (&runs)[N], int index) {
    for (const AttributeRun& run : runs)
        if (run.first <= index && index <= run.last)
            return run.attribute;
    return kReserved;
}
} // namespace

// DRIVE_TYPE_XK alone has a table of its own. DRIVE_TYPE_YB takes the main table, although it
// shares the pin numbering of DRIVE_TYPE_XK.
std::uint32_t MainDrive::DefaultAttribute(int index, std::int16_t driveType) {
    return driveType == DRIVE_TYPE_XK ? AttributeIn(kXkAttributes, index)
                                      : AttributeIn(kMainAttributes, index);
}

// Types 0x4000 and 0x6000 number their functions on their own: 23 inputs, 13 outputs. The other
// types name inputs 0-23 and 32-43, outputs 0-18, 20, 32-42, 48 and 49.
FunctionMap MainDrive::DefaultInputFunctions(std::int16_t driveType) {
    // Bit b of word k stands for function 16·k + b. 0xFFFF gives functions 0-15 and 0x007F gives
    // 16-22, which makes the 23 inputs.
    if (driveType == DRIVE_TYPE_XK || driveType == DRIVE_TYPE_YB)
        return {0xFFFF, 0x007F, 0, 0, 0, 0};
    return {0xFFFF, 0x00FF, 0x0FFF, 0, 0, 0};
}

FunctionMap MainDrive::DefaultOutputFunctions(std::int16_t driveType) {
    if (driveType == DRIVE_TYPE_XK || driveType == DRIVE_TYPE_YB)
        return {0x1FFF, 0, 0, 0, 0, 0};
    // The same bit layout as for the inputs: 0x0017 has bits 0, 1, 2 and 4 set and so names
    // functions 16, 17, 18 and 20, while 0x07FF in the third word names 32-42 and 0x0003 in the
    // fourth 48 and 49.
    return {0xFFFF, 0x0017, 0x07FF, 0x0003, 0, 0};
}

// The function parameters of the pins: Pr4.00-Pr4.09 and Pr4.44-Pr4.49 (inputs) and Pr4.10-Pr4.15
// (outputs) on the common types; the parameters at registers 325-341 and 343-357 on
// types 0x4000 and 0x6000. Each pin starts with a function of its own.
namespace {
// The position in the array is the pin number. The jump from 265 to 300 makes pin 10 the parameter
// Pr4.44, as 64·4 + 44 = 300.
constexpr int kInputPinParameters[] = {256, 257, 258, 259, 260, 261, 262, 263,
                                       264, 265, 300, 301, 302, 303, 304, 305};
constexpr int kOutputPinParameters[] = {266, 267, 268, 269, 270, 271};
constexpr int kOwnInputPinParameters[] = {162, 163, 164, 165, 166, 167, 168, 169, 170};
constexpr int kOwnOutputPinParameters[] = {171, 172, 173, 174, 175, 176, 177, 178};
// Runs parallel to kOwnInputPinParameters: entry n is the function that the parameter in entry n
// starts with, so both arrays must keep the same length and order, and the bounds 9 and 8 used
// with them must follow any change.
constexpr std::int32_t kOwnInputFunctions[] = {0x08, 0x07, 0x01, 0x02, 0x20, 0x21, 0x22, 0x23, 0x24};
constexpr std::int32_t kOwnOutputFunctions[] = {0x01, 0x02, 0x03, 0x04, 0x20, 0x21, 0x22, 0x23};

bool HasOwnPins(std::int16_t driveType) {
    return driveType == DRIVE_TYPE_XK || driveType == DRIVE_TYPE_YB;
}
} // namespace

// A pin the family lacks gets 0 and does not index past the table. On the common types pin 0
// starts with function 1 and pin 15 with function 16.
std::int32_t MainDrive::DefaultInputPinFunction(int pin, std::int16_t driveType) {
    if (HasOwnPins(driveType))
        return pin >= 0 && pin < 9 ? kOwnInputFunctions[pin] : 0;
    return pin >= 0 && pin < 16 ? pin + 1 : 0;
}

std::int32_t MainDrive::DefaultOutputPinFunction(int pin, std::int16_t driveType) {
    if (HasOwnPins(driveType))
        return pin >= 0 && pin < 8 ? kOwnOutputFunctions[pin] : 0;
    return pin >= 0 && pin < 6 ? pin + 1 : 0;
}

// The wide registers are declared before FillDefaults and SetIdentity write their pairs. The hooks
// are attached last, so that a request cannot reach a drive whose registers are half filled.
MainDrive::MainDrive(DriveSim& sim, const DriveIdentity& identity)
    : m_sim(sim), m_regs(sim.Registers()), m_od(sim.Registers()) {
    for (int i = 0; i < PARAMETER_COUNT; ++i)
        for (std::uint16_t plane : REG_PLANE_OFFSETS) {
            std::uint16_t reg = ParameterRegister(i, plane);
            m_regs.DefineWide(reg, PairOf(reg));
        }
    m_regs.DefineWide(REG_ALARM_CODE, PairOf(REG_ALARM_CODE));
    m_regs.DefineWide(REG_MODE_MASK, PairOf(REG_MODE_MASK));
    for (std::uint16_t reg :
         {REG_IO_INPUT_STATE, REG_IO_OUTPUT_STATE, REG_IO_INPUT_FORCE, REG_IO_OUTPUT_FORCE})
        m_regs.DefineWide(reg, PairOf(reg));
    DefineLimitObjects();
    DefineAlarmRegisters();
    FillDefaults(identity.driveType);
    SetIdentity(identity);
    m_sim.SetHooks(this);
}

// Detaches the hooks so that the simulator is not left with a pointer to a destroyed object. This
// makes it a rule that the DriveSim outlives the drive.
MainDrive::~MainDrive() {
    m_sim.SetHooks(nullptr);
}

// Gives the odd address that names the parameter; its pair starts one below. Pr4.00 is index 256,
// so in a plane at offset 0 it is 2·256 + 1 = 0x201. The index is not checked, so callers keep it
// within 0 .. PARAMETER_COUNT - 1.
std::uint16_t MainDrive::ParameterRegister(int index, std::uint16_t plane) {
    // Pr g.nn: 0x80·g + 2·nn + 1, which for index 64·g + nn is 2·index + 1.
    return static_cast<std::uint16_t>(plane + 2 * index + 1);
}

// The general fill must come first, because the pin functions, the motor and the control defaults
// then replace parts of it. Run in another order, the loop would wipe their values out.
void MainDrive::FillDefaults(std::int16_t driveType) {
    // Every parameter 0 .. 1000 + index, default index % 100, with the attribute of its family.
    for (int i = 0; i < PARAMETER_COUNT; ++i) {
        ParameterPlanes p;
        p.defaultValue = i % 100;
        p.value = p.defaultValue;
        p.minimum = 0;
        p.maximum = 1000 + i;
        p.attribute = DefaultAttribute(i, driveType);
        SetParameter(i, p);
    }
    const bool own = HasOwnPins(driveType);
    // Reads the parameter back first, so the limits and the attribute from the general fill
    // survive. Value and default change together, so a restore command brings back the same pin
    // function.
    auto setValue = [&](int index, std::int32_t value) {
        ParameterPlanes p = Parameter(index);
        p.value = p.defaultValue = value;
        SetParameter(index, p);
    };
    if (own) {
        for (int pin = 0; pin < 9; ++pin)
            setValue(kOwnInputPinParameters[pin], DefaultInputPinFunction(pin, driveType));
        for (int pin = 0; pin < 8; ++pin)
            setValue(kOwnOutputPinParameters[pin], DefaultOutputPinFunction(pin, driveType));
    } else {
        for (int pin = 0; pin < 16; ++pin)
            setValue(kInputPinParameters[pin], DefaultInputPinFunction(pin, driveType));
        for (int pin = 0; pin < 6; ++pin)
            setValue(kOutputPinParameters[pin], DefaultOutputPinFunction(pin, driveType));
    }
    SetMotor(MotorSettings{});
    m_regs.SetPair(PairOf(REG_IO_INPUT_STATE), 0);
    m_regs.SetPair(PairOf(REG_IO_OUTPUT_STATE), 0);
    m_regs.Set(REG_STATUS_WORD, 0);
    m_regs.SetPair(PairOf(REG_ALARM_CODE), 0);
    // 100 means finished: a client that polls the progress before it has sent a save or restore
    // sees nothing pending.
    m_regs.Set(REG_COMMAND_PROGRESS, 100);
    FillControlDefaults();
    ScopeDefaults();
}

// Gives a value to every field that SetMotor reads, so the result does not lean on the defaults of
// the struct. The units are those of SetMotor's table: resistance 250 is 2.50 ohm, ratedCurrent
// 150 is 1.50 A and indexAngle 900 is 90.0°.
MotorSettings MotorSettings::Unknown() {
    MotorSettings m;
    m.motorNumber = 0x7E;
    m.encoderSelection = 0;
    m.polePairs = 4;
    m.resistance = 250;
    m.inductance = 820;
    m.backEmf = 280;
    m.torqueConstant = 45;
    m.ratedSpeed = 3000;
    m.ratedCurrent = 150;
    m.rotorInertia = 21;
    m.ratedPower = 200;
    m.encoderResolution = 10000;
    m.rotorAngle = 0;
    m.indexAngle = 900;
    m.absoluteEncoder = 0;
    m.positionUnit = 0;
    return m;
}

// Writes the motor into its parameters as value and default alike. Two of them, Pr0.15 and Pr5.20,
// lie outside group 7, so Execute restores them with the drive parameters and not with the motor
// parameters.
void MainDrive::SetMotor(const MotorSettings& m) {
    // Each value with the limits of a drive of the family (widened should a motor lie beyond them).
    struct MotorValue {
        int index;
        std::int32_t value, minimum, maximum;
    };
    const MotorValue values[] = {
        {64 * 7 + 15, m.motorNumber, 0, 0xFFFF},         // motor number (the list knows its low byte)
        {64 * 7 + 16, m.encoderSelection, 0, 4},         // encoder selection
        {64 * 7 + 5, m.polePairs, 1, 31},                // pole pairs
        {64 * 7 + 6, m.resistance, 0, 10000},            // 0.01 ohm
        {64 * 7 + 7, m.inductance, 0, 10000},            // 0.01 mH
        {64 * 7 + 8, m.backEmf, 0, 10000},               // 0.1 V/1000 rpm
        {64 * 7 + 9, m.torqueConstant, 0, 10000},        // 0.01 N·m/A
        {64 * 7 + 10, m.ratedSpeed, 0, 10000},           // rpm
        {64 * 7 + 12, m.ratedCurrent, 0, 10000},         // 0.01 A
        {64 * 7 + 13, m.rotorInertia, 0, 100000},        // 0.01 kg·cm²
        {64 * 7 + 14, m.ratedPower, 0, 10000},           // W
        {64 * 7 + 23, m.encoderResolution, 0, 16777216}, // pulses per turn
        {64 * 7 + 2, m.rotorAngle, 0, 3600},             // 0.1°
        {64 * 7 + 18, m.indexAngle, 0, 3600},            // 0.1°
        {15, m.absoluteEncoder, 0, 2},                   // Pr0.15
        {64 * 5 + 20, m.positionUnit, 0, 2}};            // Pr5.20
    for (const MotorValue& v : values) {
        ParameterPlanes p = Parameter(v.index);
        p.value = p.defaultValue = v.value;
        // The limits stretch to take in the value, so the register does not start outside its own
        // range. A rated speed of 12000 raises the maximum from 10000 to 12000; one of 3000 leaves
        // the limits at 0 .. 10000.
        p.minimum = std::min(v.minimum, v.value);
        p.maximum = std::max(v.maximum, v.value);
        SetParameter(v.index, p);
    }
}

// Copies the identity and publishes it in the registers. It does not touch the parameters: their
// attributes and pin functions come from FillDefaults, so a later call with another drive type
// leaves those as they were.
void MainDrive::SetIdentity(const DriveIdentity& id) {
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_identity = id;
        // Each register carries two characters, so longer text is cut to what the block can hold.
        // ReadBlock then needs no check of its own for excess text.
        m_identity.idText.resize(std::min<std::size_t>(id.idText.size(), 2 * REG_ID_TEXT_REGISTERS));
    }
    m_regs.Set(REG_DRIVE_TYPE, static_cast<std::uint16_t>(id.driveType));
    m_test.SetDriveType(id.driveType);
    // Inputs go in the low byte and outputs in the high byte: 16 inputs and 6 outputs give 0x0610.
    // An input count above 255 would spill into the outputs.
    m_regs.Set(REG_IO_COUNT, static_cast<std::uint16_t>(id.inputs | (id.outputs << 8)));
    m_regs.Set(REG_DB_EXT_CODE, id.dbExtCode);
    m_regs.Set(REG_SOFTWARE_VERSION, static_cast<std::uint16_t>(id.softwareVersion));
    m_regs.Set(REG_FEATURE_FLAGS, id.featureFlags);
    m_regs.Set(REG_PR_PRESENT, id.prPresent);
    m_regs.Set(REG_OD_PRESENT, id.odPresent);
    m_regs.Set(REG_OD_VERSION, static_cast<std::uint16_t>(id.odVersion));
    m_regs.Set(REG_OD_DB_EXT_CODE, id.odDbExtCode);
    m_regs.SetPair(PairOf(REG_MODE_MASK), id.modeMask);
    // A function map given with the identity wins; otherwise the map of the drive type is used.
    const FunctionMap inputs = id.inputFunctions.value_or(DefaultInputFunctions(id.driveType)),
                      outputs = id.outputFunctions.value_or(DefaultOutputFunctions(id.driveType));
    for (std::uint16_t k = 0; k < IO_FUNCTION_MAP_REGISTERS; ++k) {
        m_regs.Set(static_cast<std::uint16_t>(REG_IO_INPUT_FUNCTIONS + k), inputs[k]);
        m_regs.Set(static_cast<std::uint16_t>(REG_IO_OUTPUT_FUNCTIONS + k), outputs[k]);
    }
}

// Writes straight to the register store, with no limit check and no hook, so a caller can set
// values that AcceptsWrite would refuse. The planes are stored one after the other, not as one
// step.
void MainDrive::SetParameter(int index, const ParameterPlanes& p) {
    // The order must match REG_PLANE_OFFSETS: value, maximum, minimum, default, attribute.
    // Swapping two entries would store a limit in the wrong plane without any error.
    const std::uint32_t values[] = {
        static_cast<std::uint32_t>(p.value), static_cast<std::uint32_t>(p.maximum),
        static_cast<std::uint32_t>(p.minimum), static_cast<std::uint32_t>(p.defaultValue), p.attribute};
    for (std::size_t k = 0; k < 5; ++k)
        m_regs.SetPair(PairOf(ParameterRegister(index, REG_PLANE_OFFSETS[k])), values[k]);
}

DriveIdentity MainDrive::Identity() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_identity;
}

// Reads what the registers hold now, so it includes writes by a client. The braces fill
// ParameterPlanes by position, so they depend on the order in which its fields are declared.
ParameterPlanes MainDrive::Parameter(int index) const {
    auto get = [&](std::uint16_t plane) { return m_regs.GetPair(PairOf(ParameterRegister(index, plane))); };
    return {static_cast<std::int32_t>(get(PLANE_VALUE)), static_cast<std::int32_t>(get(PLANE_MAXIMUM)),
            static_cast<std::int32_t>(get(PLANE_MINIMUM)), static_cast<std::int32_t>(get(PLANE_DEFAULT)),
            get(PLANE_ATTRIBUTE)};
}

// Sets the state pair directly and adds nothing to the force log. A later write to the force
// register replaces this state in AfterWrite.
void MainDrive::SetInputState(std::uint32_t state) {
    m_regs.SetPair(PairOf(REG_IO_INPUT_STATE), state);
}
void MainDrive::SetOutputState(std::uint32_t state) {
    m_regs.SetPair(PairOf(REG_IO_OUTPUT_STATE), state);
}
std::uint32_t MainDrive::InputState() const {
    return m_regs.GetPair(PairOf(REG_IO_INPUT_STATE));
}
std::uint32_t MainDrive::OutputState() const {
    return m_regs.GetPair(PairOf(REG_IO_OUTPUT_STATE));
}
// Returns a copy taken under the lock, with one word for each write that touched the force pair,
// oldest first. Repeated equal words are kept.
std::vector<std::uint32_t> MainDrive::InputForces() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_inputForces;
}
std::vector<std::uint32_t> MainDrive::OutputForces() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_outputForces;
}

// Passes no repeat count, so the register keeps failing until MendRegister or MendAllRegisters is
// called.
void MainDrive::FailRegister(std::uint16_t reg, Access access, Refusal how) {
    m_failed.Fail(reg, access, how);
}
void MainDrive::MendRegister(std::uint16_t reg) {
    m_failed.Mend(reg);
}
void MainDrive::MendAllRegisters() {
    m_failed.MendAll();
}
int MainDrive::RefusedRequests() const {
    return m_failed.Refused();
}

// Creates the PrArea on the first call and returns the same one afterwards. Until then m_pr is
// null and the hooks pass over it.
PrArea& MainDrive::SetPrValues() {
    if (!m_pr)
        m_pr = std::make_unique<PrArea>(m_regs);
    return *m_pr;
}

// Asks the Pr area, then the registers told to fail, then the object tools; the first refusal
// decides. m_failed counts its own refusals while the other two are counted here, so one refused
// request adds one to the count. A failure limited to a number of times is not used up when the Pr
// area refuses first.
RegisterHooks::Refusal MainDrive::Refuses(std::uint16_t reg, std::size_t count, bool write) {
    if (m_pr) {
        const Refusal pr = m_pr->Refuses(reg, count, write);
        if (pr != Refusal::None) {
            m_failed.CountRefusal();
            return pr;
        }
    }
    const Refusal failed = m_failed.Refuses(reg, count, write);
    if (failed != Refusal::None)
        return failed;
    // An object the tool registers name that the drive lacks, or cannot write.
    if (m_odTools.Refuses(reg, count, write)) {
        m_failed.CountRefusal();
        return Refusal::Exception;
    }
    return Refusal::None;
}

void MainDrive::SetStatusWord(std::uint16_t status) {
    m_regs.Set(REG_STATUS_WORD, status);
}
void MainDrive::SetAlarmCode(std::uint32_t code) {
    m_regs.SetPair(PairOf(REG_ALARM_CODE), code);
}

void MainDrive::SetCommandDuration(std::chrono::milliseconds d) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_commandDuration = d;
}

void MainDrive::SetCommandsNeverFinish(bool stall) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_stall = stall;
}

std::vector<std::int32_t> MainDrive::SavedValues() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_saved;
}

// Saves store the values (the drive's EEPROM); restores put the defaults back into the values:
// the drive parameters are every group but 7, the motor parameters group 7.
void MainDrive::Execute(std::uint16_t code) {
    // Runs without m_lock held, because the save below locks it and a std::mutex must not be
    // locked twice by one thread.
    if (m_pr)
        m_pr->Execute(code);
    const std::uint16_t group = code & CMD_GROUP_MASK;
    m_od.Execute(code);
    // The high part of a command code names the group and the low byte selects what it acts on.
    // The & 0xFF drops the group bits of the constant, which would otherwise match on their own.
    if (group == CMD_GROUP_SAVE && (code & CMD_SAVE_PARAMETERS & 0xFF)) {
        std::vector<std::int32_t> values(PARAMETER_COUNT);
        for (int i = 0; i < PARAMETER_COUNT; ++i)
            values[static_cast<std::size_t>(i)] = Parameter(i).value;
        // The values are gathered before the lock is taken, so it is held just for the replacement
        // of the earlier save.
        std::lock_guard<std::mutex> lock(m_lock);
        m_saved = values;
    }
    if (group == CMD_GROUP_RESTORE) {
        // The two selections are independent bits, so one command may restore both parts. If
        // neither is set, the loop skips every parameter.
        const bool drive = code & CMD_RESTORE_PARAMETERS & 0xFF,
                   motor = code & CMD_RESTORE_MOTOR_PARAMETERS & 0xFF;
        for (int i = 0; i < PARAMETER_COUNT; ++i) {
            // Indexes 448 .. 511 give 7 when divided by 64 and follow the motor selection; the
            // others follow the drive selection.
            if ((i / 64 == 7) ? !motor : !drive)
                continue;
            ParameterPlanes p = Parameter(i);
            // Just the value plane changes in effect, as the limits and the attribute are written
            // back as read. No retuning follows, since SetParameter does not go through
            // AfterWrite.
            p.value = p.defaultValue;
            SetParameter(i, p);
        }
    }
}

std::vector<std::uint16_t> MainDrive::Commands() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_commands;
}

// Answers blocks that do not live in the register store, and returns false for anything else. The
// scope comes first and releases its own lock before m_lock is taken here.
bool MainDrive::ReadBlock(std::uint16_t reg, std::size_t count, std::vector<std::uint16_t>& out) {
    if (ScopeReadBlock(reg, count, out))
        return true;
    // The identification text is a block of its own at the last address.
    if (reg != REG_ID_TEXT || count > REG_ID_TEXT_REGISTERS)
        return false;
    std::lock_guard<std::mutex> lock(m_lock);
    if (!m_identity.answersIdText)
        return false;
    out.assign(count, 0);
    const std::string& text = m_identity.idText;
    // Two characters to a register, the first in the high byte: "ABC" becomes 0x4142, 0x4300.
    // Registers past the end of the text read 0. The cast to an unsigned byte keeps characters
    // above 0x7F from setting the other bits through sign extension.
    for (std::size_t i = 0; i < count; ++i) {
        std::uint8_t hi = 2 * i < text.size() ? static_cast<std::uint8_t>(text[2 * i]) : 0;
        std::uint8_t lo = 2 * i + 1 < text.size() ? static_cast<std::uint8_t>(text[2 * i + 1]) : 0;
        out[i] = static_cast<std::uint16_t>((hi << 8) | lo);
    }
    return true;
}

// Decides on a write before it is stored. Parameter values are checked against the limits the
// planes hold at this moment, so a test that changes a limit with SetParameter changes what is
// accepted. The first part that objects ends the check, and the refusal is counted once.
bool MainDrive::AcceptsWrite(std::uint16_t reg, const std::vector<std::uint16_t>& words) {
    const bool parameters =
        m_regs.AcceptsPairs(0, PARAMETER_COUNT, reg, words, [&](int i, std::uint32_t value) {
            const auto plane = [&](std::uint16_t offset) {
                return m_regs.GetPair(PairOf(ParameterRegister(i, offset)));
            };
            return WithinLimits(value, plane(PLANE_MINIMUM), plane(PLANE_MAXIMUM));
        });
    const bool taken = parameters && m_od.AcceptsWrite(reg, words) &&
                       (!m_pr || m_pr->AcceptsWrite(reg, words)) && m_odTools.AcceptsWrite(reg, words);
    if (!taken)
        m_failed.CountRefusal();
    return taken;
}

// Brings computed registers up to date before they are read. The overlap tests compare against reg
// + count, which is a size_t, so a block that ends at 0xFFFF does not wrap round to 0.
void MainDrive::BeforeRead(std::uint16_t reg, std::size_t count) {
    AlarmsBeforeRead(reg, count);
    m_odTools.BeforeRead(reg, count);
    m_od.BeforeRead(reg, count);
    m_test.BeforeRead(reg, count);
    // A capture has no timer: it is completed here when its time is up, so that the status word
    // about to be read already carries the completion bit.
    if (reg <= REG_STATUS_WORD && REG_STATUS_WORD < reg + count)
        ScopeCheckDue();
    if (reg < REG_SCOPE_LIVE + SCOPE_LIVE_REGISTERS && REG_SCOPE_LIVE < reg + count)
        ScopeLiveValues();
    // From here on the code concerns the progress register alone; a refresh for other registers
    // has to stand above this return.
    if (REG_COMMAND_PROGRESS < reg || REG_COMMAND_PROGRESS >= reg + count)
        return;
    std::lock_guard<std::mutex> lock(m_lock);
    if (!m_commandRunning)
        return;
    // The percentage is the share of the duration that has passed: 50 ms of 200 ms gives 25. A
    // duration of zero or less counts as finished at once, which also avoids dividing by zero.
    auto elapsed = std::chrono::steady_clock::now() - m_commandStart;
    long progress =
        m_commandDuration.count() <= 0 ? 100 : static_cast<long>(100 * elapsed / m_commandDuration);
    // A stalled command climbs to 50 and stays there, even with a duration of zero, so
    // m_commandRunning remains set.
    if (m_stall)
        progress = std::min(progress, 50L);
    // Once finished, later reads return early above and the register keeps its 100 until the next
    // save or restore.
    if (progress >= 100)
        m_commandRunning = false;
    m_regs.Set(REG_COMMAND_PROGRESS, static_cast<std::uint16_t>(std::min(progress, 100L)));
}

void MainDrive::SetResetTime(std::chrono::milliseconds t) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_resetTime = t;
}

int MainDrive::Resets() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_resets;
}

// True from a reset until m_resetTime has passed. With a reset time of zero the drive is not
// silent at all.
bool MainDrive::Silent() {
    std::lock_guard<std::mutex> lock(m_lock);
    return std::chrono::steady_clock::now() < m_silentUntil;
}

void MainDrive::AfterWrite(std::uint16_t reg, std::size_t count) {
    // A software reset takes place just for the guard value. It counts the reset, starts the
    // silent time and clears the register; parameters and alarms stay as they are, and the rest of
    // this method still runs.
    if (reg <= REG_SOFTWARE_RESET && REG_SOFTWARE_RESET < reg + count &&
        m_regs.Get(REG_SOFTWARE_RESET) == SOFTWARE_RESET_GUARD) {
        std::lock_guard<std::mutex> lock(m_lock);
        ++m_resets;
        m_silentUntil = std::chrono::steady_clock::now() + m_resetTime;
        m_regs.Set(REG_SOFTWARE_RESET, 0);
    }
    // A forced word becomes the state of the pins at once.
    auto forced = [&](std::uint16_t force, std::uint16_t state, std::vector<std::uint32_t>& log) {
        const std::uint16_t pair = PairOf(force);
        // Leaves unless the write touched at least one half of the force pair. Writing a single
        // half is enough, and the whole 32-bit word is then copied and logged.
        if (pair + 1 < reg || pair >= reg + count)
            return;
        const std::uint32_t word = m_regs.GetPair(pair);
        m_regs.SetPair(PairOf(state), word);
        std::lock_guard<std::mutex> lock(m_lock);
        log.push_back(word);
    };
    forced(REG_IO_INPUT_FORCE, REG_IO_INPUT_STATE, m_inputForces);
    forced(REG_IO_OUTPUT_FORCE, REG_IO_OUTPUT_STATE, m_outputForces);
    Retune(reg, count);
    AlarmsAfterWrite(reg, count);
    m_od.AfterWrite(reg, count);
    m_odTools.AfterWrite(reg, count);
    m_test.AfterWrite(reg, count);
    if (reg <= REG_SCOPE_COMMAND && REG_SCOPE_COMMAND < reg + count)
        ScopeCommand(m_regs.Get(REG_SCOPE_COMMAND));
    if (m_pr)
        m_pr->AfterWrite(reg, count);
    // What follows is for the command register alone. The other parts have already seen the write,
    // among them AlarmsAfterWrite, which handles the clearing of alarms on the same register.
    if (REG_COMMAND < reg || REG_COMMAND >= reg + count)
        return;
    std::uint16_t code = m_regs.Get(REG_COMMAND);
    // Must stay ahead of the lock below, since Execute takes m_lock for a save. The values are
    // therefore saved or restored at once, and the progress that follows merely imitates the time
    // a drive would need.
    Execute(code);
    std::lock_guard<std::mutex> lock(m_lock);
    m_commands.push_back(code);
    std::uint16_t group = code & CMD_GROUP_MASK;
    if (group == CMD_GROUP_SAVE || group == CMD_GROUP_RESTORE) {
        // Saves and restores report their progress; the drive starts from 0.
        m_commandRunning = true;
        m_commandStart = std::chrono::steady_clock::now();
        m_regs.Set(REG_COMMAND_PROGRESS, 0);
    }
}

// ---------------------------------------------------------------------------------------------
// Command input: plausible values and real-time auto-tuning

namespace {
constexpr int kTuningMode = 2, kStiffness = 3; // Pr0.02, Pr0.03
} // namespace

void MainDrive::SetCommandInputValues() {
    // Value (also the default), minimum, maximum of Pr g.nn, as index 64·g + nn.
    struct Plausible {
        int group, number;
        std::int32_t value, minimum, maximum;
    };
    static constexpr Plausible kValues[] = {
        {0, 0, 150, 10, 2000},       // model-tracking bandwidth, 0.1 Hz
        {0, 2, 1, 0, 2},             // tuning mode: standard
        {0, 3, 11, 0, 80},           // stiffness
        {0, 6, 0, 0, 1},             // command pulse polarity inversion
        {0, 7, 3, 0, 3},             // command pulse input mode: pulse and direction
        {1, 35, 500000, 0, 4000000}, // maximum command pulse frequency, Hz
        {3, 0, 0, 0, 3},             // speed command source: analog
        {3, 2, 500, 10, 2000},       // speed command input gain, rpm/V
        {3, 3, 0, 0, 1},             // speed command input inversion
        {3, 4, 100, -6000, 6000},    // internal speeds 1 .. 8, rpm
        {3, 5, 200, -6000, 6000},    //
        {3, 6, 300, -6000, 6000},    //
        {3, 7, 400, -6000, 6000},    //
        {3, 8, 500, -6000, 6000},    //
        {3, 9, 600, -6000, 6000},    //
        {3, 10, 700, -6000, 6000},   //
        {3, 11, 800, -6000, 6000},   //
        {3, 12, 100, 0, 10000},      // acceleration time
        {3, 13, 100, 0, 10000},      // deceleration time
        {3, 14, 0, 0, 1000},         // S-curve time, ms
        {3, 15, 0, 0, 3},            // zero-speed clamp selection
        {3, 16, 30, 10, 2000},       // zero-speed clamp level, rpm
        {3, 17, 0, 0, 2},            // torque command source: analog
        {3, 18, 0, 0, 1},            // torque command direction
        {3, 19, 30, 10, 100},        // torque command input gain, 0.1 V/100 %
        {3, 20, 0, 0, 1},            // torque command input inversion
        {3, 21, 1000, 0, 6000},      // speed limit in torque control, r/min
        {3, 22, 0, -300, 300},       // torque command, %
    };
    // Unlike SetMotor this sets the limits exactly as listed. It also sets the tuning mode and
    // stiffness without retuning, so the gains stay as they are until ApplyTuning runs.
    for (const Plausible& v : kValues) {
        const int index = 64 * v.group + v.number;
        ParameterPlanes p = Parameter(index);
        p.value = p.defaultValue = v.value;
        p.minimum = v.minimum;
        p.maximum = v.maximum;
        SetParameter(index, p);
    }
}

// Works out the gains as pairs of parameter index and value, without touching a register. Mode 1
// with stiffness 11 gives Pr0.00 = 54, Pr1.00 = 160, Pr1.01 = 118, Pr1.02 = 445 and Pr1.04 = 115.
// Modes other than 2 yield the standard set, so the caller has to sort out the modes that do not
// tune.
std::vector<std::pair<int, std::int32_t>> MainDrive::TunedValues(int mode, int stiffness) {
    // Keeps the formulas in the range they are made for: at stiffness 80 the integral time 500 -
    // 5·80 just reaches its floor of 100.
    const std::int32_t s = std::clamp(stiffness, 0, 80);
    const bool positioning = mode == 2;
    std::vector<std::pair<int, std::int32_t>> values = {
        {0, positioning ? 20 + 6 * s : 10 + 4 * s},    // Pr0.00 model-tracking bandwidth
        {64, positioning ? 60 + 12 * s : 50 + 10 * s}, // Pr1.00 position loop gain
        {65, 30 + 8 * s},                              // Pr1.01 speed loop gain
        {66, std::max(100, 500 - 5 * s)},              // Pr1.02 speed integral time
        {67, 0},                                       // Pr1.03 speed detection filter
        {68, std::max(10, 126 - s)},                   // Pr1.04 torque filter
    };
    if (positioning) {
        // The second set, used while stopped: a stiffer position loop without integral action.
        values.insert(values.end(), {
                                        {69, 70 + 14 * s},           // Pr1.05 position loop gain
                                        {70, 30 + 8 * s},            // Pr1.06 speed loop gain
                                        {71, 1000},                  // Pr1.07 speed integral time
                                        {72, 0},                     // Pr1.08 speed detection filter
                                        {73, std::max(10, 126 - s)}, // Pr1.09 torque filter
                                    });
    }
    return values;
}

void MainDrive::Retune(std::uint16_t reg, std::size_t count) {
    const auto pairOf = [](int index) { return PairOf(ParameterRegister(index, PLANE_VALUE)); };
    // Reacts to a write of exactly one 32-bit value at the start of the mode or stiffness pair. A
    // longer block that merely includes them, or a write of one half, leaves the gains alone.
    if (count != 2 || (reg != pairOf(kTuningMode) && reg != pairOf(kStiffness)))
        return;
    ApplyTuning();
}

void MainDrive::ApplyTuning() {
    const std::int32_t mode = Parameter(kTuningMode).value;
    // Modes other than 1 and 2 leave the gains to the user, so nothing is written.
    if (mode != 1 && mode != 2)
        return;
    for (const auto& [index, value] : TunedValues(mode, Parameter(kStiffness).value)) {
        ParameterPlanes p = Parameter(index);
        // The tuned value is held within the parameter's own limits. std::clamp requires its lower
        // bound not to exceed the upper, so the two are put in order first. The default plane is
        // left alone, so a restore brings back the default and not the tuned gain.
        p.value = std::clamp(value, std::min(p.minimum, p.maximum), std::max(p.minimum, p.maximum));
        SetParameter(index, p);
    }
}

// ---------------------------------------------------------------------------------------------
// Gains, filters and loops

void MainDrive::SetGainValues() {
    // Value (also the default), minimum, maximum.
    struct Plausible {
        int group, number;
        std::int32_t value, minimum, maximum;
    };
    static constexpr Plausible kValues[] = {
        {0, 4, 250, 0, 10000},   // inertia ratio, %
        {1, 0, 480, 0, 30000},   // first position loop gain, 0.1/s
        {1, 1, 270, 1, 32767},   // first speed loop gain, 0.1 Hz
        {1, 2, 210, 1, 10000},   // first speed integral time, 0.1 ms
        {1, 3, 0, 0, 5},         // first speed detection filter
        {1, 4, 84, 0, 2500},     // first torque filter, 0.01 ms
        {1, 5, 570, 0, 30000},   // second position loop gain
        {1, 6, 270, 1, 32767},   // second speed loop gain
        {1, 7, 10000, 1, 10000}, // second speed integral time (10000: none)
        {1, 8, 0, 0, 5},         // second speed detection filter
        {1, 9, 84, 0, 2500},     // second torque filter
        {1, 10, 300, 0, 1000},   // speed feed-forward gain, 0.1 %
        {1, 11, 50, 0, 6400},    // speed feed-forward filter, 0.01 ms
        {1, 12, 0, 0, 1000},     // torque feed-forward gain, 0.1 %
        {1, 13, 0, 0, 6400},     // torque feed-forward filter, 0.01 ms
        {2, 0, 0, 0, 1},         // adaptive filter mode: off
        {2, 1, 5000, 50, 5000},  // notch 1 frequency, Hz (5000: off)
        {2, 2, 2, 0, 20},        // notch 1 width
        {2, 3, 0, 0, 99},        // notch 1 depth
        {2, 4, 5000, 50, 5000},  // notch 2
        {2, 5, 2, 0, 20},        //
        {2, 6, 0, 0, 99},        //
        {2, 7, 5000, 50, 5000},  // notch 3
        {2, 8, 2, 0, 20},        //
        {2, 9, 0, 0, 99},        //
        {2, 14, 0, 0, 2000},     // first vibration suppression frequency, 0.1 Hz
        {2, 16, 0, 0, 2000},     // second vibration suppression frequency
        {2, 22, 0, 0, 10000},    // position command low-pass filter, 0.1 ms
        {2, 23, 0, 0, 10000},    // position command FIR filter
        {6, 7, 0, -100, 100},    // torque command addition, %
        {6, 8, 0, -100, 100},    // positive direction torque compensation
        {6, 9, 0, -100, 100},    // negative direction torque compensation
    };
    // The table has to be written before the tuning, which is clamped to these limits and replaces
    // some of the values. On a drive with the plain fill, mode is 2 and stiffness 3, so Pr1.00
    // ends at 60 + 12·3 = 96 and 480 remains as its default.
    for (const Plausible& v : kValues) {
        const int index = 64 * v.group + v.number;
        ParameterPlanes p = Parameter(index);
        p.value = p.defaultValue = v.value;
        p.minimum = v.minimum;
        p.maximum = v.maximum;
        SetParameter(index, p);
    }
    // What the drive's tuning holds for its mode and stiffness.
    ApplyTuning();
}

// ---------------------------------------------------------------------------------------------
// Control mode, gear, pulse output and fieldbus settings: the values and ranges the drive family's
// definitions give these parameters (position control, 10000 pulses per revolution, gear 1:1,
// 2500 output pulses, alias 1, CAN at 500K), and the gear and polarity objects of EtherCAT control.
namespace {
// The one value serves as both the current value and the default.
struct ControlDefault {
    int index;
    std::int32_t value, minimum, maximum;
};
constexpr ControlDefault kControlDefaults[] = {
    {1, 0, 0, 10},          // Pr0.01 control mode
    {8, 10000, 0, 8388608}, // Pr0.08 command pulses per revolution
    {9, 1, 1, 1073741824},  // Pr0.09 gear numerator
    {10, 1, 1, 1073741824}, // Pr0.10 gear denominator
    {11, 2500, 0, 262144},  // Pr0.11 output pulses per revolution
    {12, 0, 0, 1},          // Pr0.12 output inversion
    {23, 1, 0, 65535},      // Pr0.23 station alias
    {24, 0, 0, 1},          // Pr0.24 alias source
    {25, 2, 0, 7},          // Pr0.25 CAN baud rate
};
constexpr std::pair<std::uint16_t, std::int32_t> kControlObjects[] = {
    {REG_OBJ_MOTION_POLARITY, 0},
    {REG_OBJ_GEAR_NUMERATOR, 1},
    {REG_OBJ_GEAR_DENOMINATOR, 1},
    {REG_OBJ_GEAR_PULSES, 10000},
};
} // namespace

// Runs from FillDefaults after the general fill and replaces values and limits of the listed
// parameters; their attributes stay. Pr0.01, for instance, goes from 1 with limits 0 .. 1001 to 0
// with limits 0 .. 10.
void MainDrive::FillControlDefaults() {
    for (const ControlDefault& d : kControlDefaults) {
        ParameterPlanes p = Parameter(d.index);
        p.value = p.defaultValue = d.value;
        p.minimum = d.minimum;
        p.maximum = d.maximum;
        SetParameter(d.index, p);
    }
    // These objects are not among the registers the constructor declares, so each is declared wide
    // here before its value is stored.
    for (const auto& [reg, value] : kControlObjects) {
        m_regs.DefineWide(reg, PairOf(reg));
        SetObject(reg, value);
    }
}

// Updates the copy in the identity as well as the register, so that Identity() and ModeMask(),
// which read different places, agree.
void MainDrive::SetModeMask(std::uint32_t mask) {
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_identity.modeMask = mask;
    }
    m_regs.SetPair(PairOf(REG_MODE_MASK), mask);
}

std::uint32_t MainDrive::ModeMask() const {
    return m_regs.GetPair(PairOf(REG_MODE_MASK));
}

// Takes either address of the pair. Negative values are stored in two's complement: -1000000
// becomes 0xFFF0BDC0, and Object turns it back.
void MainDrive::SetObject(std::uint16_t reg, std::int32_t value) {
    m_regs.SetPair(PairOf(reg), static_cast<std::uint32_t>(value));
}

std::int32_t MainDrive::Object(std::uint16_t reg) const {
    return static_cast<std::int32_t>(m_regs.GetPair(PairOf(reg)));
}

// ---------------------------------------------------------------------------------------------
// The limits and the brake

namespace {
// Pr g.nn is parameter 64·g + nn.
constexpr int ParameterIndex(int group, int number) {
    return 64 * group + number;
}
struct LimitParameter {
    int index;
    std::int32_t value, minimum, maximum, defaultValue;
};
// Value and default are listed apart because some differ: the second torque limit stands at 250
// while its default is 300, so a restore visibly changes it.
constexpr LimitParameter kLimitParameters[] = {
    {ParameterIndex(0, 13), 300, 0, 500, 300},     // first torque limit, %
    {ParameterIndex(3, 24), 4500, 0, 20000, 0},    // maximum speed limit, rpm
    {ParameterIndex(5, 21), 1, 0, 5, 1},           // torque limit select
    {ParameterIndex(5, 22), 250, 0, 500, 300},     // second torque limit, %
    {ParameterIndex(7, 11), 5000, 0, 20000, 5000}, // motor maximum speed, rpm
    {ParameterIndex(4, 37), 100, 0, 10000, 100},   // brake closing delay, ms
    {ParameterIndex(4, 38), 50, 0, 10000, 100},    // brake opening delay, ms
    {ParameterIndex(4, 39), 30, 30, 3000, 30},     // brake release speed, rpm
};
struct LimitObject {
    std::uint16_t reg;
    std::int32_t value;
};
constexpr LimitObject kLimitObjects[] = {
    {REG_OBJ_POSITIVE_LIMIT, 1000000}, {REG_OBJ_NEGATIVE_LIMIT, -1000000}, {REG_OBJ_MAX_TORQUE, 3000},
    {REG_OBJ_MAX_MOTOR_SPEED, 5000},   {REG_OBJ_TORQUE_LIMIT1, 3000},      {REG_OBJ_TORQUE_LIMIT2, 2500},
};
} // namespace

// Declares the registers without giving them values, so the constructor can call it for every
// drive; the values come with SetLimitAndBrakeValues.
void MainDrive::DefineLimitObjects() {
    for (const LimitObject& o : kLimitObjects)
        m_regs.DefineWide(o.reg, PairOf(o.reg));
}

// The constructor does not call this. Until someone does, these parameters hold the general fill,
// such as 13 for Pr0.13.
void MainDrive::SetLimitAndBrakeValues() {
    for (const LimitParameter& l : kLimitParameters) {
        ParameterPlanes p = Parameter(l.index);
        p.value = l.value;
        p.minimum = l.minimum;
        p.maximum = l.maximum;
        p.defaultValue = l.defaultValue;
        SetParameter(l.index, p);
    }
    for (const LimitObject& o : kLimitObjects)
        SetObject(o.reg, o.value);
}

// ---------------------------------------------------------------------------------------------
// The jog and run parameters of the test pages

void MainDrive::SetTestRunValues() {
    struct TestParameter {
        int index;
        std::int32_t value, minimum, maximum;
    };
    static constexpr TestParameter kCommon[] = {
        {ParameterIndex(6, 4), 200, 0, 6000},   // jog speed, rpm
        {ParameterIndex(6, 25), 200, 0, 10000}, // acceleration and deceleration time, ms/1000 rpm
        {ParameterIndex(6, 21), 500, 0, 10000}, // wait between the legs of a run, ms
        {ParameterIndex(6, 22), 10, 0, 10000},  // number of runs (0: until stopped)
    };
    // Types 0x4000 and 0x6000 keep their jog and run parameters in group 3.
    static constexpr TestParameter kOwn[] = {
        {ParameterIndex(3, 48), 200, 0, 6000},
        {ParameterIndex(3, 51), 200, 0, 10000},
        {ParameterIndex(3, 49), 500, 0, 10000},
        {ParameterIndex(3, 50), 10, 0, 10000},
    };
    // Value and default are set alike and the attribute is kept, so a drive that restores its
    // parameters returns to the same jog and run settings.
    const auto set = [&](const TestParameter& t) {
        ParameterPlanes p = Parameter(t.index);
        p.value = p.defaultValue = t.value;
        p.minimum = t.minimum;
        p.maximum = t.maximum;
        SetParameter(t.index, p);
    };
    for (const TestParameter& t : kCommon)
        set(t);
    // The types with their own pin numbering get both sets: the common parameters in group 6 and
    // their own in group 3. The type is read from the stored identity, so SetIdentity must have
    // run before.
    if (HasOwnPins(Identity().driveType))
        for (const TestParameter& t : kOwn)
            set(t);
}

// ---------------------------------------------------------------------------------------------
// Alarms and the monitor block

namespace {
// Two registers to a slot, with slot 0 the newest alarm. The address is the start of the pair, so
// it is used without PairOf.
std::uint16_t HistoryRegister(int slot) {
    return static_cast<std::uint16_t>(REG_ALARM_HISTORY + 2 * slot);
}
std::uint16_t MonitorRegister(int k) {
    return static_cast<std::uint16_t>(REG_MONITOR_BLOCK + 2 * k);
}
// The pin states lie inside the monitor block as its values 86 and 87. Writing those two monitor
// values would therefore overwrite the pins, and the moving values have to leave them out.
constexpr int kInputStateValue = (REG_IO_INPUT_STATE - REG_MONITOR_BLOCK) / 2;   // 86
constexpr int kOutputStateValue = (REG_IO_OUTPUT_STATE - REG_MONITOR_BLOCK) / 2; // 87
} // namespace

void MainDrive::DefineAlarmRegisters() {
    for (int slot = 0; slot < ALARM_HISTORY_SLOTS; ++slot)
        m_regs.DefineWide(HistoryRegister(slot), HistoryRegister(slot));
    m_regs.DefineWide(REG_MOTOR_ALARM_CODE, PairOf(REG_MOTOR_ALARM_CODE));
    m_regs.DefineWide(REG_MONITOR_ADDRESS, REG_MONITOR_ADDRESS);
}

// Makes values that tell alarms and positions apart: for alarm 2, value 3 is 2003 and value 20 is
// 0x200 + 20 = 532. A mixed-up slot or a shifted block thus shows in the numbers.
MainDrive::AlarmSnapshot MainDrive::DefaultSnapshot(int n) {
    AlarmSnapshot s{};
    for (int i = 0; i < ALARM_SNAPSHOT_VALUES; ++i)
        s[static_cast<std::size_t>(i)] = i < 16 ? 1000 * n + i : 0x100 * n + i;
    return s;
}

// Numbers the snapshot after the alarm about to be raised. The lock is released before the other
// overload is called, as that one takes it again. Clearing the history does not reset the count,
// so the numbers go on rising.
void MainDrive::RaiseAlarm(std::uint32_t code) {
    int n = 0;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        n = m_alarmsRaised + 1;
    }
    RaiseAlarm(code, DefaultSnapshot(n));
}

void MainDrive::RaiseAlarm(std::uint32_t code, const AlarmSnapshot& snapshot) {
    SetAlarmCode(code);
    std::lock_guard<std::mutex> lock(m_lock);
    ++m_alarmsRaised;
    // Moves from the oldest slot to the newest, so each entry is copied before it is overwritten;
    // the oldest one drops out. Codes live in registers and snapshots in m_snapshots, and both
    // must shift together to stay paired.
    for (int slot = ALARM_HISTORY_SLOTS - 1; slot > 0; --slot) {
        m_regs.SetPair(HistoryRegister(slot), m_regs.GetPair(HistoryRegister(slot - 1)));
        m_snapshots[static_cast<std::size_t>(slot)] = m_snapshots[static_cast<std::size_t>(slot - 1)];
    }
    m_regs.SetPair(HistoryRegister(0), code);
    m_snapshots[0] = snapshot;
}

// Replaces one slot in place: nothing shifts, and the current alarm and the count of raised alarms
// stay as they are. A slot outside the history is ignored.
void MainDrive::SetAlarmHistory(int slot, std::uint32_t code, const AlarmSnapshot& snapshot) {
    if (slot < 0 || slot >= ALARM_HISTORY_SLOTS)
        return;
    std::lock_guard<std::mutex> lock(m_lock);
    m_regs.SetPair(HistoryRegister(slot), code);
    m_snapshots[static_cast<std::size_t>(slot)] = snapshot;
}

// Returns 0 for a slot outside the history, which is also what a cleared slot holds.
std::uint32_t MainDrive::AlarmHistory(int slot) const {
    return slot >= 0 && slot < ALARM_HISTORY_SLOTS ? m_regs.GetPair(HistoryRegister(slot)) : 0;
}

void MainDrive::SetMotorAlarmCode(std::uint32_t code) {
    m_regs.SetPair(PairOf(REG_MOTOR_ALARM_CODE), code);
}

void MainDrive::SetMonitorValue(int k, std::int32_t value) {
    if (k >= 0 && k < MONITOR_VALUES)
        m_regs.SetPair(MonitorRegister(k), static_cast<std::uint32_t>(value));
}

std::int32_t MainDrive::MonitorValue(int k) const {
    return k >= 0 && k < MONITOR_VALUES ? static_cast<std::int32_t>(m_regs.GetPair(MonitorRegister(k))) : 0;
}

// Each call restarts the clock of the moving values, even when they were already running. After a
// stop the registers keep the values of the last read.
void MainDrive::SetMonitorRunning(bool running) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_monitorRunning = running;
    m_monitorStart = std::chrono::steady_clock::now();
}

// 10·k plus a triangle wave of 0..20 that steps every 100 ms, each value at its own phase.
std::int32_t MainDrive::MovingMonitorValue(int k, std::int64_t ms) {
    // The phase runs through 0 .. 39 and folds back at 20. For k = 3 after 1850 ms it is (18 + 3)
    // % 40 = 21, so the wave is 40 - 21 = 19 and the value 30 + 19 = 49.
    const std::int64_t phase = (ms / 100 + k) % 40;
    return static_cast<std::int32_t>(10 * k + (phase < 20 ? phase : 40 - phase));
}

void MainDrive::EnableOdTools() {
    m_odTools.Enable();
}

// Read without PairOf because DefineAlarmRegisters declares this register with its own address as
// the start of the pair.
std::int32_t MainDrive::MonitorAddress() const {
    return static_cast<std::int32_t>(m_regs.GetPair(REG_MONITOR_ADDRESS));
}

// A read that touches part of the monitor block refreshes the whole of it from one reading of the
// clock, so the values belong to the same moment.
void MainDrive::AlarmsBeforeRead(std::uint16_t reg, std::size_t count) {
    constexpr std::uint16_t last = REG_MONITOR_BLOCK + 2 * MONITOR_VALUES - 1;
    if (reg > last || reg + count <= REG_MONITOR_BLOCK)
        return;
    std::int64_t ms = 0;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        if (!m_monitorRunning)
            return;
        ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                   m_monitorStart)
                 .count();
    }
    for (int k = 0; k < MONITOR_VALUES; ++k)
        if (k != kInputStateValue && k != kOutputStateValue)
            SetMonitorValue(k, MovingMonitorValue(k, ms));
}

// The snapshot of `slot` in the presented block; a slot outside the history presents zeros.
void MainDrive::PresentSnapshot(int slot) {
    // Starts as zeros, which is what a slot outside the history presents. The copy is made under
    // the lock and the registers are written after it is released.
    AlarmSnapshot s{};
    {
        std::lock_guard<std::mutex> lock(m_lock);
        if (slot >= 0 && slot < ALARM_HISTORY_SLOTS)
            s = m_snapshots[static_cast<std::size_t>(slot)];
    }
    for (int i = 0; i < ALARM_SNAPSHOT_VALUES; ++i)
        m_regs.SetPair(static_cast<std::uint16_t>(REG_ALARM_SNAPSHOT + 2 * i),
                       static_cast<std::uint32_t>(s[static_cast<std::size_t>(i)]));
}

void MainDrive::AlarmsAfterWrite(std::uint16_t reg, std::size_t count) {
    // The selection is read as a signed word, so 0xFFFF means slot -1 and presents zeros. The
    // block is filled at this write and not refreshed when a new alarm shifts the history; the
    // slot must be selected again.
    if (reg <= REG_ALARM_SNAPSHOT_SELECT && REG_ALARM_SNAPSHOT_SELECT < reg + count)
        PresentSnapshot(static_cast<std::int16_t>(m_regs.Get(REG_ALARM_SNAPSHOT_SELECT)));
    if (REG_COMMAND < reg || REG_COMMAND >= reg + count)
        return;
    const std::uint16_t code = m_regs.Get(REG_COMMAND);
    // Compares the whole code, not its group. Clearing the current alarm leaves the history, and
    // clearing the history leaves the current alarm.
    if (code == CMD_CLEAR_CURRENT_ALARM) {
        SetAlarmCode(0);
    } else if (code == CMD_CLEAR_ALARM_HISTORY) {
        {
            std::lock_guard<std::mutex> lock(m_lock);
            m_snapshots = {};
        }
        for (int slot = 0; slot < ALARM_HISTORY_SLOTS; ++slot)
            m_regs.SetPair(HistoryRegister(slot), 0);
        // Blanks the presented block too, which would otherwise go on showing a snapshot that is
        // gone. It comes after the lock is released because PresentSnapshot takes m_lock itself.
        PresentSnapshot(-1);
    }
}

void MainDrive::SetAlarmThresholdValues() {
    struct Threshold {
        int index;
        std::int32_t value, minimum, maximum;
    };
    static constexpr Threshold kThresholds[] = {
        {ParameterIndex(7, 25), 60, 0, 100},   // fan switch-on temperature, °C
        {ParameterIndex(7, 27), 85, 0, 120},   // drive over-temperature, °C
        {ParameterIndex(7, 30), 200, 0, 400},  // under-voltage, V
        {ParameterIndex(7, 34), 420, 0, 500},  // over-voltage, V
        {ParameterIndex(7, 32), 380, 0, 500},  // regeneration switch-on, V
        {ParameterIndex(0, 16), 50, 0, 1000},  // regeneration resistor, ohm
        {ParameterIndex(0, 17), 100, 0, 5000}, // regeneration resistor power, W
        {ParameterIndex(7, 35), 0, 0, 2},      // relay control mode
        {ParameterIndex(7, 36), 250, 0, 500},  // relay pick-up, V
        {ParameterIndex(0, 14), 30, 0, 5000},  // excessive position deviation, 0.1 rev
    };
    // Value and default are set alike, so restoring the drive or the motor parameters leaves these
    // thresholds unchanged as long as nobody has written them.
    for (const Threshold& t : kThresholds) {
        ParameterPlanes p = Parameter(t.index);
        p.value = p.defaultValue = t.value;
        p.minimum = t.minimum;
        p.maximum = t.maximum;
        SetParameter(t.index, p);
    }
}

// ---------------------------------------------------------------------------------------------
// Oscilloscope

namespace {
constexpr int kScopeFirstLive = REG_SCOPE_LIVE;
// The frame may reach up to the scope registers, never into them.
constexpr int kScopeMaxWords = REG_SCOPE_CHANNEL - REG_SCOPE_BUFFER;
} // namespace

// Serves both the recorded frame, where `point` is the sample number, and the live values, where
// it is milliseconds. The number modulo 4 picks the shape, so channel 5 looks like channel 1.
// Callers pass points from 0 upwards.
std::int32_t MainDrive::ScopeSignal(std::uint16_t channel, std::int64_t point) {
    constexpr double kPi = 3.14159265358979323846;
    switch ((channel & SCOPE_CHANNEL_NUMBER_MASK) % 4) {
    case 1: // a ramp -1000 .. 999
        return static_cast<std::int32_t>(point % 2000) - 1000;
    case 2: // a sine of amplitude 1000, 200 points a period
        // The point is reduced to one period before the sine is taken, which keeps it exact
        // however long the signal runs. Point 50 is a quarter period and gives 1000.
        return static_cast<std::int32_t>(
            std::lround(1000.0 * std::sin(2 * kPi * static_cast<double>(point % 200) / 200)));
    case 3: // a count above 2^24 (exact only in 32 bits)
        return static_cast<std::int32_t>((1 << 24) + point % 1000000);
    default: // negative only: -100 .. -999
        return -100 - static_cast<std::int32_t>(point % 900);
    }
}

void MainDrive::ScopeDefaults() {
    // The base period is in microseconds, as ScopeCommand divides the product with the interval by
    // 1000 to get milliseconds: 125 · 1 is 0.125 ms between points.
    m_regs.Set(REG_SCOPE_BASE_PERIOD, 125);
    m_regs.Set(REG_SCOPE_INTERVAL, 1);
    m_regs.Set(REG_SCOPE_POINTS, 4000);
    m_regs.Set(REG_SCOPE_SOURCE_MASK, 0x0007);
    m_regs.Set(REG_SCOPE_TRIGGER, 0);
    m_regs.Set(REG_SCOPE_TRIGGER_LEVEL, 0);
    for (int k = 0; k < 4; ++k)
        m_regs.Set(static_cast<std::uint16_t>(REG_SCOPE_CHANNEL + k), static_cast<std::uint16_t>(k + 1));
}

// Carries out a start or stop; other codes do nothing. A stop disarms the capture but keeps the
// last frame readable and does not set the completion bit.
void MainDrive::ScopeCommand(std::uint16_t code) {
    std::lock_guard<std::mutex> lock(m_scopeLock);
    if (code == SCOPE_STOP) {
        ++m_scopeStops;
        m_scopeArmed = false;
        return;
    }
    if (code != SCOPE_START)
        return;
    ++m_scopeStarts;
    // Clears the completion bit left by an earlier capture, so that a client that polls the status
    // word waits for this one.
    m_regs.Set(REG_STATUS_WORD,
               static_cast<std::uint16_t>(m_regs.Get(REG_STATUS_WORD) & ~STATUS_ACTION_COMPLETE));
    // The channels and the length are latched at the start. Register writes made during the
    // capture then affect the next frame and not this one.
    for (int k = 0; k < 4; ++k)
        m_scopeChannels[k] = m_regs.Get(static_cast<std::uint16_t>(REG_SCOPE_CHANNEL + k));
    // The points register counts words of the frame across the channels, not samples of one
    // channel, and is held to the size of the buffer.
    m_scopeWords = std::min<int>(m_regs.Get(REG_SCOPE_POINTS), kScopeMaxWords);
    int stride = 0; // words per point
    for (std::uint16_t c : m_scopeChannels)
        if (c & SCOPE_CHANNEL_NUMBER_MASK)
            stride += c & SCOPE_CHANNEL_32BIT ? 2 : 1;
    // With two channels, one of them 32-bit, the stride is 3, so 4000 words hold 1333 full points.
    // No active channel gives 0 points and avoids dividing by zero; such a capture is due at once.
    const int points = stride ? m_scopeWords / stride : 0;
    const double intervalMs =
        m_regs.Get(REG_SCOPE_BASE_PERIOD) * static_cast<double>(m_regs.Get(REG_SCOPE_INTERVAL)) / 1000;
    m_scopeStart = std::chrono::steady_clock::now();
    m_scopeDue = m_scopeStart + std::chrono::microseconds(static_cast<long long>(intervalMs * points * 1000));
    // A nonzero low byte makes the capture wait for a trigger; m_scopeDue then has no effect.
    m_scopeTriggered = (m_regs.Get(REG_SCOPE_TRIGGER) & 0xFF) != 0;
    m_scopeArmed = true;
}

void MainDrive::ScopeCheckDue() {
    std::lock_guard<std::mutex> lock(m_scopeLock);
    if (!m_scopeArmed)
        return;
    const auto now = std::chrono::steady_clock::now();
    // A triggered capture completes by itself once the delay has passed since the start. A delay
    // of zero or less switches this off, and FireScopeTrigger has to complete it.
    if (m_scopeTriggered) {
        if (m_scopeTriggerDelay.count() <= 0 || now < m_scopeStart + m_scopeTriggerDelay)
            return;
    } else if (now < m_scopeDue) {
        return;
    }
    ScopeComplete();
}

// Returns false and changes nothing if no capture is armed or if the armed one runs on time alone.
bool MainDrive::FireScopeTrigger() {
    std::lock_guard<std::mutex> lock(m_scopeLock);
    if (!m_scopeArmed || !m_scopeTriggered)
        return false;
    ScopeComplete();
    return true;
}

// Builds the frame and ends the capture. The caller must already hold m_scopeLock; both callers
// do, and locking here again would deadlock.
void MainDrive::ScopeComplete() {
    m_scopeFrame.assign(static_cast<std::size_t>(m_scopeWords), 0);
    std::size_t at = 0;
    for (std::int64_t i = 0;; ++i) {
        // Stays false when a pass over the channels stored nothing. Without it the loop would not
        // end for a capture with no active channel, whose frame stays all zeros.
        bool any = false;
        for (std::uint16_t c : m_scopeChannels) {
            if (!(c & SCOPE_CHANNEL_NUMBER_MASK))
                continue;
            const bool wide = c & SCOPE_CHANNEL_32BIT;
            // A value that does not fit whole is left out and the frame ends there, so half of a
            // 32-bit value is not recorded. One 32-bit channel in 7 words gives three values and a
            // last word of 0.
            if (at + (wide ? 2 : 1) > m_scopeFrame.size()) {
                at = m_scopeFrame.size();
                break;
            }
            const auto v = static_cast<std::uint32_t>(ScopeSignal(c, i));
            // A 32-bit channel stores its high word first. A 16-bit channel keeps the low word
            // alone, which cuts the count of shape 3 down to its lower half.
            if (wide)
                m_scopeFrame[at++] = static_cast<std::uint16_t>(v >> 16);
            m_scopeFrame[at++] = static_cast<std::uint16_t>(v);
            any = true;
        }
        if (!any || at >= m_scopeFrame.size())
            break;
    }
    m_scopeArmed = false;
    // Other bits of the status word are preserved. The lock is still held, so a client that sees
    // this bit and reads the buffer gets the finished frame.
    m_regs.Set(REG_STATUS_WORD,
               static_cast<std::uint16_t>(m_regs.Get(REG_STATUS_WORD) | STATUS_ACTION_COMPLETE));
}

// Serves a read that starts inside the recorded frame. Before the first capture the frame is
// empty, so every address is left to the caller.
bool MainDrive::ScopeReadBlock(std::uint16_t reg, std::size_t count, std::vector<std::uint16_t>& out) {
    std::lock_guard<std::mutex> lock(m_scopeLock);
    if (reg < REG_SCOPE_BUFFER || reg >= REG_SCOPE_BUFFER + m_scopeFrame.size())
        return false;
    // Words beyond the recorded frame read 0.
    const std::size_t first = reg - REG_SCOPE_BUFFER;
    out.assign(count, 0);
    for (std::size_t i = 0; i < count && first + i < m_scopeFrame.size(); ++i)
        out[i] = m_scopeFrame[first + i];
    return true;
}

// Follows the channel registers as they are now, not the ones latched for a capture, so a changed
// channel shows at the next read. A channel numbered 0 reads 0, and every value takes a full pair
// whatever its width.
void MainDrive::ScopeLiveValues() {
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - m_liveStart);
    for (int k = 0; k < 4; ++k) {
        const std::uint16_t channel = m_regs.Get(static_cast<std::uint16_t>(REG_SCOPE_CHANNEL + k));
        const std::int32_t value = channel & SCOPE_CHANNEL_NUMBER_MASK ? ScopeSignal(channel, ms.count()) : 0;
        m_regs.SetPair(static_cast<std::uint16_t>(kScopeFirstLive + 2 * k),
                       static_cast<std::uint32_t>(value));
    }
}

// Also affects a capture that is already waiting, since ScopeCheckDue reads the delay afresh and
// measures it from the start.
void MainDrive::SetScopeTriggerDelay(std::chrono::milliseconds delay) {
    std::lock_guard<std::mutex> lock(m_scopeLock);
    m_scopeTriggerDelay = delay;
}

int MainDrive::ScopeStarts() const {
    std::lock_guard<std::mutex> lock(m_scopeLock);
    return m_scopeStarts;
}

int MainDrive::ScopeStops() const {
    std::lock_guard<std::mutex> lock(m_scopeLock);
    return m_scopeStops;
}

// Stays true past the due time until the status word is read, as that read is what completes a
// timed capture.
bool MainDrive::ScopeArmed() const {
    std::lock_guard<std::mutex> lock(m_scopeLock);
    return m_scopeArmed;
}

} // namespace sim
