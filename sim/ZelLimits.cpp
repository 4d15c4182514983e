/*
 * Turns a register address or dictionary object into the range of values the simulated drive
 * accepts, and judges written values against it. ZelTakesWord tests channel and trigger-source
 * registers by bit pattern, then looks for a range among the parameters and, failing that, among
 * the test registers. ZelTakesObjectValue does the like for objects. Nothing here keeps state, so
 * calls need no lock and no order.
 */
#include "sim/ZelLimits.h"

#include "brellix/ZelRegisters.h"

namespace sim {

namespace {

// A channel code: none (0) or one of the twelve quantities, a single bit.
bool IsChannelCode(std::uint16_t word) {
    // word & (word - 1) clears the lowest set bit: 0x0800 leaves 0 and passes, 0x0300 leaves
    // 0x0200 and fails.
    return word == 0 || (word <= 0x0800 && (word & (word - 1)) == 0);
}

} // namespace

std::optional<ZelLimit> ZelParameterLimit(std::uint16_t reg) {
    if (reg == 14 || reg == 18 || reg == 165 || (reg >= 101 && reg <= 120))
        return ZelLimit{0, 65535}; // unsigned, every word
    if (reg == ZEL_REG_SHARED_BITS)
        return ZelLimit{0, 7}; // three one-bit parameters
    // Every fourth address may go negative: 259 % 4 is 3, so 259 takes -1000..5000, while 256 to
    // 258 take 0..5000.
    if (reg >= 256 && reg < 512)
        return reg % 4 == 3 ? ZelLimit{-1000, 5000} : ZelLimit{0, 5000};
    return std::nullopt;
}

std::optional<ZelLimit> ZelTestRegisterLimit(std::uint16_t reg) {
    switch (reg) {
    case ZEL_REG_CURRENT_KP:
    case ZEL_REG_CURRENT_KI:
        return ZelLimit{0, 30000};
    case ZEL_REG_TEST_CURRENT:
        return ZelLimit{-10000, 10000}; // mA
    case ZEL_REG_CURRENT_RUN:
    case ZEL_REG_TRAPEZOID_RUN:
    case ZEL_REG_SAMPLING:
    case ZEL_REG_CURRENT_AUTOTUNE:
    case ZEL_REG_TRAP_DIRECTION:
    case ZEL_REG_TRAP_MODE:
    case ZEL_REG_TRIGGER_MODE:
        return ZelLimit{0, 1};
    case ZEL_REG_TRAP_INTERVAL:
        return ZelLimit{0, 10000}; // ms
    case ZEL_REG_TRAP_SPEED:
        return ZelLimit{0, 6000}; // rpm
    case ZEL_REG_TRAP_ACCEL:
        return ZelLimit{10, 30000}; // 0.1 .. 300 r/s² in hundredths
    case ZEL_REG_TRAP_TRAVEL:
        return ZelLimit{1, 1000}; // revolutions
    case ZEL_REG_TRAP_REPEAT:
        return ZelLimit{1, 10000};
    case ZEL_REG_SAMPLE_PERIOD:
        return ZelLimit{1, 1000};
    default:
        return std::nullopt;
    }
}

std::optional<ZelLimit> ZelObjectLimit(std::uint16_t index, std::uint16_t subIndex) {
    if (subIndex != 0)
        return std::nullopt;
    switch (index) {
    case 0x6040:
        return ZelLimit{0, 0xFFFF}; // control word: 16 bits
    case 0x6060:
        return ZelLimit{0, 10}; // operation mode
    default:
        return std::nullopt;
    }
}

bool WithinLimit(const ZelLimit& limit, std::uint16_t word) {
    // The sign of min decides how the word is read: 0xFC18 is -1000 and passes for -1000..5000,
    // but is 64536 and fails for 0..5000.
    const std::int32_t v = limit.min < 0 ? static_cast<std::int16_t>(word) : static_cast<std::int32_t>(word);
    return v >= limit.min && v <= limit.max;
}

bool ZelTakesWord(std::uint16_t reg, std::uint16_t word) {
    if ((reg >= ZEL_REG_SCOPE_CHANNEL && reg < ZEL_REG_SCOPE_CHANNEL + ZEL_SCOPE_CHANNELS) ||
        reg == ZEL_REG_TRIGGER_SOURCE)
        return IsChannelCode(word);
    std::optional<ZelLimit> limit = ZelParameterLimit(reg);
    if (!limit)
        limit = ZelTestRegisterLimit(reg);
    return !limit || WithinLimit(*limit, word);
}

bool ZelTakesObjectValue(std::uint16_t index, std::uint16_t subIndex, std::uint32_t value) {
    const std::optional<ZelLimit> limit = ZelObjectLimit(index, subIndex);
    // Read signed, 0xFFFFFFFF is -1 and falls below a minimum of 0.
    const auto v = static_cast<std::int64_t>(static_cast<std::int32_t>(value));
    return !limit || (v >= limit->min && v <= limit->max);
}

} // namespace sim
