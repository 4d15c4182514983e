#pragma once
// The parameters of a simulated ZEL drive: one register per parameter address, holding its factory
// value at start; register 255 holds three one-bit parameters. Writing 1 to ZEL_REG_SAVE stores
// the parameters and writing 1 to ZEL_REG_FACTORY_RESET restores the factory values: each command
// register reads 1 while the drive is busy with it and 0 once it is done. Faults: a drive deaf to
// these commands (the write goes unanswered and nothing happens) or one whose command never ends
// (the register keeps reading 1).
#include "sim/ModbusSlave.h"
#include "sim/RegisterSpace.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>

namespace sim {

class ZelParameters {
public:
    explicit ZelParameters(RegisterSpace& regs);

    // The factory value of every parameter register.
    static const std::map<std::uint16_t, std::uint16_t>& FactoryValues();
    // Puts the factory values into the registers.
    void Restore();

    enum class CommandFault { None, Deaf, Stuck };
    // For ZEL_REG_SAVE or ZEL_REG_FACTORY_RESET.
    void SetCommandFault(std::uint16_t reg, CommandFault fault);
    // How long a command keeps its register at 1 (300 ms unless told).
    void SetBusyTime(std::chrono::milliseconds t) { m_busyMs = t.count(); }
    // Commands carried out so far.
    int Saves() const { return m_saves; }
    int Resets() const { return m_resets; }

    // The drive's hooks.
    void AfterWrite(std::uint16_t reg, std::size_t count);
    void BeforeRead(std::uint16_t reg, std::size_t count);
    RegisterHooks::Refusal Refuses(std::uint16_t reg, std::size_t count, bool write);

private:
    struct Command {
        CommandFault fault = CommandFault::None;
        bool busy = false;
        std::chrono::steady_clock::time_point since;
    };
    Command& Of(std::uint16_t reg);
    void Finish(std::uint16_t reg, Command& c);

    RegisterSpace& m_regs;
    std::mutex m_lock;
    Command m_save, m_reset;
    std::atomic<long long> m_busyMs{300};
    std::atomic<int> m_saves{0}, m_resets{0};
};

} // namespace sim
