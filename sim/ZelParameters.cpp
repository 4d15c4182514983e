/*
 * Fills the parameter registers with factory values and plays the drive's save and factory-restore
 * commands. No timer runs: AfterWrite notes when a command began, and BeforeRead completes it at
 * the first read of its register after the busy time, so the restore and the counters wait for
 * that read. Refuses is the query that makes a deaf drive leave a write unanswered. The values
 * live in the shared RegisterSpace, while m_lock guards the command states.
 */
#include "sim/ZelParameters.h"
#include "sim/RegisterSpace.h"

#include "brellix/ZelRegisters.h"

namespace sim {

ZelParameters::ZelParameters(RegisterSpace& regs) : m_regs(regs) {
    Restore();
}

const std::map<std::uint16_t, std::uint16_t>& ZelParameters::FactoryValues() {
    static const std::map<std::uint16_t, std::uint16_t> values = [] {
        std::map<std::uint16_t, std::uint16_t> v;
        v[14] = 1000;
        v[18] = 3000;
        v[165] = 50000;
        v[ZEL_REG_SHARED_BITS] = 0x3; // mode 1, edge 1, direction 0
        // Inputs SI1..SI12 (filter 3, A connection), outputs SO1..SO8.
        const std::uint16_t inputs[] = {0x301, 0x302, 0x303, 0x304, 0x314, 0x316,
                                        0x317, 0x318, 0x319, 0x300, 0x300, 0x300};
        const std::uint16_t outputs[] = {0x1, 0x2, 0x4, 0x5, 0, 0, 0, 0};
        for (int i = 0; i < 12; ++i)
            v[static_cast<std::uint16_t>(101 + i)] = inputs[i];
        for (int i = 0; i < 8; ++i)
            v[static_cast<std::uint16_t>(113 + i)] = outputs[i];
        // The other parameters from 256 on.
        for (std::uint16_t a = 256; a < 512; ++a)
            v[a] = a % 100;
        return v;
    }();
    return values;
}

void ZelParameters::Restore() {
    for (const auto& [reg, value] : FactoryValues())
        m_regs.Set(reg, value);
}

void ZelParameters::SetCommandFault(std::uint16_t reg, CommandFault fault) {
    std::lock_guard<std::mutex> lock(m_lock);
    Of(reg).fault = fault;
}

ZelParameters::Command& ZelParameters::Of(std::uint16_t reg) {
    // Any address but ZEL_REG_SAVE selects the reset command, so callers pass only the two command
    // registers.
    return reg == ZEL_REG_SAVE ? m_save : m_reset;
}

// The caller holds m_lock. Restore takes no lock of its own, so calling it from here cannot
// deadlock.
void ZelParameters::Finish(std::uint16_t reg, Command& c) {
    c.busy = false;
    if (reg == ZEL_REG_FACTORY_RESET) {
        Restore();
        ++m_resets;
    } else {
        ++m_saves;
    }
    // Cleared last, so that a 0 in the register means the factory values are already back.
    m_regs.Set(reg, 0);
}

void ZelParameters::AfterWrite(std::uint16_t reg, std::size_t count) {
    std::lock_guard<std::mutex> lock(m_lock);
    for (std::uint16_t target : {ZEL_REG_SAVE, ZEL_REG_FACTORY_RESET}) {
        if (!Touches(reg, count, target))
            continue;
        Command& c = Of(target);
        // Writing 1 again while busy starts the waiting time afresh.
        if (m_regs.Get(target) == 1) {
            c.busy = true;
            c.since = std::chrono::steady_clock::now();
        } else {
            m_regs.Set(target, 0); // only 1 starts a command
        }
    }
}

void ZelParameters::BeforeRead(std::uint16_t reg, std::size_t count) {
    std::lock_guard<std::mutex> lock(m_lock);
    for (std::uint16_t target : {ZEL_REG_SAVE, ZEL_REG_FACTORY_RESET}) {
        if (!Touches(reg, count, target))
            continue;
        Command& c = Of(target);
        // With 300 ms set, a read after 299 ms still finds 1 and one after 300 ms finishes the
        // command. A stuck command stays busy, so lifting the fault lets a later read finish it.
        if (c.busy && c.fault != CommandFault::Stuck &&
            std::chrono::steady_clock::now() - c.since >= std::chrono::milliseconds(m_busyMs.load()))
            Finish(target, c);
    }
}

RegisterHooks::Refusal ZelParameters::Refuses(std::uint16_t reg, std::size_t count, bool write) {
    if (!write)
        return RegisterHooks::Refusal::None;
    std::lock_guard<std::mutex> lock(m_lock);
    for (std::uint16_t target : {ZEL_REG_SAVE, ZEL_REG_FACTORY_RESET})
        if (Touches(reg, count, target) && Of(target).fault == CommandFault::Deaf)
            return RegisterHooks::Refusal::NoAnswer;
    return RegisterHooks::Refusal::None;
}

} // namespace sim
