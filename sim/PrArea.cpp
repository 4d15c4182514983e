/*
 * Keeps the PR values and their planes in the register space and imitates motion without any
 * passage of time. The constructor fills the planes, and later writes are judged against those
 * registers. A write that reaches the trigger register is logged, carried out by Run and then
 * cleared; a move shows only as a jump of the command and motor positions in the status block. The
 * lock guards the trigger log, the saved copy and the failing blocks, not the register values.
 */
#include "sim/PrArea.h"

#include "core/DriveRegisters.h"

#include <algorithm>
#include <limits>

namespace sim {

namespace {

constexpr std::uint16_t kHex = 0x0001;     // shown and entered in hexadecimal
constexpr std::uint16_t kVisible = 0x0040; // listed for ordinary users
// Limits built on this run from -kMax to kMax, which leaves the lowest 32-bit number out of range.
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

// The default path programme: path 0 an absolute move, path 1 a relative one, path 2 a velocity
// run jumping back to path 0, path 3 homing; the others empty.
struct DefaultPath {
    std::int32_t mode, position, speed, acc, dec, delay;
};
// Indexed by path number in PlanesOf, where the test path < 4 must match the number of rows.
constexpr DefaultPath kDefaultPaths[] = {
    {0x0001, 10000, 300, 100, 100, 0},
    {0x0041, -5000, 500, 100, 100, 200},
    {0x4002, 0, 200, 50, 50, 1000},
    {0x0003, 0, 100, 100, 100, 0},
};

} // namespace

PrArea::PrArea(RegisterSpace& regs) : m_regs(regs) {
    // Steps through the odd low words; odd - 1 is the high word of the same value.
    for (unsigned reg = REG_PR_AREA + 1; reg <= REG_PR_AREA_LAST; reg += 2) {
        const auto odd = static_cast<std::uint16_t>(reg);
        for (std::uint16_t offset : PR_PLANE_OFFSETS)
            m_regs.DefineWide(static_cast<std::uint16_t>(odd + offset),
                              static_cast<std::uint16_t>(odd - 1 + offset));
        const Planes p = PlanesOf(odd);
        // The value starts out equal to its default plane.
        SetPlane(PR_PLANE_VALUE, odd, static_cast<std::uint32_t>(p.defaultValue));
        SetPlane(PR_PLANE_MAX, odd, static_cast<std::uint32_t>(p.maximum));
        SetPlane(PR_PLANE_MIN, odd, static_cast<std::uint32_t>(p.minimum));
        SetPlane(PR_PLANE_DEFAULT, odd, static_cast<std::uint32_t>(p.defaultValue));
        SetPlane(PR_PLANE_ATTRIBUTE, odd, p.attribute);
    }
    std::vector<std::uint16_t> values;
    // Read back after the loop, so the first saved copy holds the defaults and not unfilled
    // registers.
    m_regs.GetBlock(REG_PR_AREA, PR_AREA_REGISTERS, values);
    m_saved = values;
}

void PrArea::SetPlane(int plane, std::uint16_t oddReg, std::uint32_t value) {
    // For odd register 0xA001 the maximum plane at +0x200 gives the pair 0xA200 and 0xA201.
    m_regs.SetPair(static_cast<std::uint16_t>(oddReg - 1 + PR_PLANE_OFFSETS[plane]), value);
}

PrArea::Planes PrArea::PlanesOf(std::uint16_t reg) {
    if (reg >= REG_PR_PATH) {
        const int path = (reg - REG_PR_PATH) / PR_PATH_REGISTERS;
        // The division drops the odd bit: offsets 4 and 5 within a path both give value 2.
        const int value = ((reg - REG_PR_PATH) % PR_PATH_REGISTERS) / 2;
        // Paths from 4 on get mode 0 and position 0, but still a speed of 60 and ramps of 100.
        const DefaultPath d = path < 4 ? kDefaultPaths[path] : DefaultPath{0, 0, 60, 100, 100, 0};
        switch (value) {
        case PR_PATH_MODE:
            // The order in these rows is maximum, minimum, default, attribute; the maximum comes
            // first.
            return {0xFFFF, 0, d.mode, kHex | kVisible};
        case PR_PATH_POSITION:
            return {kMax, -kMax, d.position, kVisible};
        case PR_PATH_SPEED:
            return {6000, -6000, d.speed, kVisible};
        case PR_PATH_ACC: // 0: an empty path, as a new path table sends it
            return {10000, 0, d.acc, kVisible};
        case PR_PATH_DEC:
            return {10000, 0, d.dec, kVisible};
        case PR_PATH_DELAY:
            return {10000, 0, d.delay, kVisible};
        default:
            return {0, 0, 0, 0}; // not used: hidden
        }
    }
    // Register 0xA057 is 87 above the start of the area, so nn is 43.
    const int nn = (reg - REG_PR_AREA) / 2; // Pr8.nn
    switch (reg) {
    case REG_PR_CONTROL:
        return {0x000F, 0, 0, kHex | kVisible};
    case REG_PR_PATH_COUNT:
        return {PR_PATHS, 0, PR_PATHS, kVisible};
    case REG_PR_TRIGGER:
        return {0x00FF, 0, 0, kHex}; // a command, never shown
    case REG_PR_SOFT_LIMIT_POS:
        return {kMax, -kMax, 1000000, kVisible};
    case REG_PR_SOFT_LIMIT_NEG:
        return {kMax, -kMax, -1000000, kVisible};
    case REG_PR_HOMING_MODE:
        return {0x01FF, 0, 0x0001, kHex | kVisible};
    case REG_PR_HOMING_ORIGIN:
    case REG_PR_HOMING_TARGET:
        return {kMax, -kMax, 0, kVisible};
    case REG_PR_HOMING_HIGH_SPEED:
        // A minimum of 1 keeps zero out, here and in the homing and stop values below.
        return {3000, 1, 100, kVisible};
    case REG_PR_HOMING_LOW_SPEED:
        return {1000, 1, 10, kVisible};
    case REG_PR_HOMING_ACC:
    case REG_PR_HOMING_DEC:
        return {10000, 1, 100, kVisible};
    case REG_PR_LIMIT_STOP_TIME:
        return {10000, 1, 10, kVisible};
    case REG_PR_STOP_TIME:
        return {10000, 1, 50, kVisible};
    default:
        break;
    }
    // Path k has its value at nn = 48 + k.
    if (nn >= 48 && nn < 48 + PR_PATHS) // the byte-wide value of each path
        return {0x00FF, 0, 0, kHex | kVisible};
    if (nn >= 43 && nn < 48) // the status block: read only, hidden
        return {kMax, -kMax, 0, 0};
    return {0, 0, 0, 0}; // reserved
}

std::vector<PrArea::TriggerWrite> PrArea::Triggers() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_triggers;
}

std::int32_t PrArea::CommandPosition() const {
    // Each status value takes two registers, so twice its index leads to the high word that
    // GetPair expects.
    return static_cast<std::int32_t>(m_regs.GetPair(REG_PR_STATUS + 2 * PR_STATUS_COMMAND_POSITION));
}

std::int32_t PrArea::MotorPosition() const {
    return static_cast<std::int32_t>(m_regs.GetPair(REG_PR_STATUS + 2 * PR_STATUS_MOTOR_POSITION));
}

void PrArea::SetPositions(std::int32_t command, std::int32_t motor) {
    m_regs.SetPair(REG_PR_STATUS + 2 * PR_STATUS_COMMAND_POSITION, static_cast<std::uint32_t>(command));
    m_regs.SetPair(REG_PR_STATUS + 2 * PR_STATUS_MOTOR_POSITION, static_cast<std::uint32_t>(motor));
}

void PrArea::SetPins(std::uint32_t inputs, std::uint32_t outputs) {
    m_regs.SetPair(REG_PR_STATUS + 2 * PR_STATUS_INPUTS, inputs);
    m_regs.SetPair(REG_PR_STATUS + 2 * PR_STATUS_OUTPUTS, outputs);
}

std::vector<std::uint16_t> PrArea::SavedValues() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_saved;
}

void PrArea::FailBlock(int block, BlockAccess access) {
    std::lock_guard<std::mutex> lock(m_lock);
    // Different accesses of one block add up, and repeating one changes nothing; entries stay
    // until MendBlocks.
    m_failed.insert({block, static_cast<int>(access)});
}

void PrArea::MendBlocks() {
    std::lock_guard<std::mutex> lock(m_lock);
    m_failed.clear();
}

RegisterHooks::Refusal PrArea::Refuses(std::uint16_t reg, std::size_t count, bool write) const {
    std::lock_guard<std::mutex> lock(m_lock);
    // Computed in unsigned, so the end of a request near 0xFFFF does not wrap round to a small
    // register number.
    const unsigned first = reg, end = reg + static_cast<unsigned>(count);
    // Both ranges are half-open: a request that ends exactly where a block begins does not overlap
    // it.
    auto overlaps = [&](unsigned from, int n) {
        return first < from + static_cast<unsigned>(n) && from < end;
    };
    for (const auto& [block, access] : m_failed) {
        const unsigned from = PrBlockFirst(block);
        const int n = PrBlockRegisters(block);
        if (access == static_cast<int>(BlockAccess::Read) && !write && overlaps(from, n))
            return RegisterHooks::Refusal::NoAnswer;
        if (access == static_cast<int>(BlockAccess::Write) && write && overlaps(from, n))
            return RegisterHooks::Refusal::NoAnswer;
        // The loop starts at the maximum plane, so the values of the block stay readable. For the
        // block at 0xA000 it is reads touching 0xA200, 0xA400, 0xA600 or 0xA800 onwards that go
        // unanswered.
        if (access == static_cast<int>(BlockAccess::Planes) && !write)
            for (int plane = PR_PLANE_MAX; plane < PR_PLANES; ++plane)
                if (overlaps(from + PR_PLANE_OFFSETS[plane], n))
                    return RegisterHooks::Refusal::NoAnswer;
    }
    return RegisterHooks::Refusal::None;
}

bool PrArea::AcceptsWrite(std::uint16_t reg, const std::vector<std::uint16_t>& words) const {
    return m_regs.AcceptsPairs(
        REG_PR_AREA, PR_AREA_REGISTERS / 2, reg, words, [&](int k, std::uint32_t value) {
            const auto plane = [&](int p) {
                // k counts pairs from the start of the area: for k = 3 the value is at 0xA006, its
                // maximum at 0xA206 and its minimum at 0xA406. The limits come from the plane
                // registers, not from PlanesOf.
                return m_regs.GetPair(static_cast<std::uint16_t>(REG_PR_AREA + 2 * k + PR_PLANE_OFFSETS[p]));
            };
            return WithinLimits(value, plane(PR_PLANE_MIN), plane(PR_PLANE_MAX));
        });
}

void PrArea::AfterWrite(std::uint16_t reg, std::size_t count) {
    const unsigned end = reg + static_cast<unsigned>(count);
    // Only the low word carries the command; a write of the high word alone runs nothing and is
    // not logged.
    if (reg > REG_PR_TRIGGER || end <= REG_PR_TRIGGER)
        return;
    const std::uint16_t code = m_regs.Get(REG_PR_TRIGGER);
    // Stays 0 for a block write that merely includes the trigger.
    int width = 0;
    if (reg == REG_PR_TRIGGER && count == 1)
        width = 16;
    else if (reg == REG_PR_TRIGGER - 1 && count == 2)
        width = 32; // a single write of the pair (a block of exactly the pair counts so too)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        // Logged before Run and whatever the code is, so codes that Run ignores show up in
        // Triggers as well.
        m_triggers.push_back({code, width});
    }
    Run(code);
    // A command register: it reads 0 once the command has been taken.
    m_regs.SetPair(REG_PR_TRIGGER - 1, 0);
}

void PrArea::Run(std::uint16_t code) {
    // Both positions are taken before anything moves, since the relative moves and the stop start
    // from them.
    const std::int32_t command = CommandPosition(), motor = MotorPosition();
    if (code >= PR_TRIGGER_PATH && code < PR_TRIGGER_PATH + PR_PATHS) {
        const int path = code - PR_TRIGGER_PATH;
        auto value = [&](int v) {
            return static_cast<std::int32_t>(
                m_regs.GetPair(static_cast<std::uint16_t>(PrPathRegister(path, v) - 1)));
        };
        const auto mode = static_cast<std::uint32_t>(value(PR_PATH_MODE));
        const int type = static_cast<int>(mode & PR_MODE_TYPE_MASK);
        const std::int32_t position = value(PR_PATH_POSITION);
        // Only position and homing paths have an effect. Other types leave the positions alone,
        // and speed, ramps, delay and jumps to another path play no part.
        if (type == PR_MODE_TYPE_POSITION) {
            std::int32_t target = position;
            switch ((mode & PR_MODE_COMMAND_MASK) >> PR_MODE_COMMAND_SHIFT) {
            // INC counts from the command position and REL from the motor position. With command
            // 1000, motor 900 and a path position of 50 the targets are 1050 and 950.
            case PR_MODE_COMMAND_INC:
                target = command + position;
                break;
            case PR_MODE_COMMAND_REL:
                target = motor + position;
                break;
            default:
                break;
            }
            // The move is complete at once, with the motor exactly on the command. From the
            // defaults, path 0 sets both to 10000 and the relative path 1 then brings them to
            // 5000.
            SetPositions(target, target);
        } else if (type == PR_MODE_TYPE_HOMING) {
            // A homing path does the same as the homing command, so both follow the homing
            // registers and the path's own position is ignored.
            Run(PR_TRIGGER_HOMING);
        }
    } else if (code == PR_TRIGGER_HOMING) {
        const auto homing = m_regs.GetPair(REG_PR_HOMING_MODE - 1);
        // The mode flag decides where homing ends: at the target value if set, otherwise at the
        // origin value.
        const std::uint16_t reg =
            (homing & PR_HOMING_MOVE_TO_TARGET) ? REG_PR_HOMING_TARGET : REG_PR_HOMING_ORIGIN;
        const auto target = static_cast<std::int32_t>(m_regs.GetPair(reg - 1));
        SetPositions(target, target);
    } else if (code == PR_TRIGGER_SET_ZERO) {
        SetPositions(0, 0);
    } else if (code == PR_TRIGGER_ESTOP) {
        // With command 1000 and motor 900 both become 900, which drops the remaining distance.
        SetPositions(motor, motor); // stops where the motor is
    }
}

void PrArea::Execute(std::uint16_t code) {
    const std::uint16_t group = code & CMD_GROUP_MASK;
    // The low byte is a set of flags, so one code may ask for more than the PR save. The 0xFF
    // keeps a match in the group bits from counting as the flag.
    if (group == CMD_GROUP_SAVE && (code & CMD_SAVE_PR & 0xFF)) {
        std::vector<std::uint16_t> values;
        m_regs.GetBlock(REG_PR_AREA, PR_AREA_REGISTERS, values);
        // Locked only for the assignment; the registers are read into a local copy beforehand.
        std::lock_guard<std::mutex> lock(m_lock);
        m_saved = values;
    }
    if (group == CMD_GROUP_RESTORE && (code & CMD_RESTORE_PR & 0xFF)) {
        // Copies the default plane over the whole area, status block included, so the positions
        // return to 0 too. The saved copy is not touched.
        for (unsigned reg = REG_PR_AREA; reg <= REG_PR_AREA_LAST; ++reg)
            m_regs.Set(static_cast<std::uint16_t>(reg),
                       m_regs.Get(static_cast<std::uint16_t>(reg + PR_PLANE_OFFSETS[PR_PLANE_DEFAULT])));
    }
}

} // namespace sim
