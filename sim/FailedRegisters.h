#pragma once
// Registers a simulated drive is told to fail, and the count of the requests it refused: the
// failing machinery the drives of both series share. Thread-safe.
#include "sim/DriveSim.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>

namespace sim {

class FailedRegisters {
public:
    using Refusal = RegisterHooks::Refusal;
    enum class Access { Read = 1, Write = 2, Both = 3 };

    // `times`: the register mends itself after that many refused requests (-1: never).
    void Fail(std::uint16_t reg, Access access, Refusal how, int times = -1) {
        std::lock_guard<std::mutex> lock(m_lock);
        m_failed[reg] = {access, how, times};
    }
    void Mend(std::uint16_t reg) {
        std::lock_guard<std::mutex> lock(m_lock);
        m_failed.erase(reg);
    }
    void MendAll() {
        std::lock_guard<std::mutex> lock(m_lock);
        m_failed.clear();
    }
    // Requests refused so far.
    int Refused() const {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_refused;
    }
    // Counts a request the drive refused for a reason of its own.
    void CountRefusal() {
        std::lock_guard<std::mutex> lock(m_lock);
        ++m_refused;
    }
    // How a request for `count` registers from `reg` is refused (counted), or Refusal::None.
    Refusal Refuses(std::uint16_t reg, std::size_t count, bool write) {
        std::lock_guard<std::mutex> lock(m_lock);
        const int wanted = static_cast<int>(write ? Access::Write : Access::Read);
        for (auto it = m_failed.lower_bound(reg); it != m_failed.end() && it->first < reg + count; ++it)
            if (static_cast<int>(it->second.access) & wanted) {
                ++m_refused;
                const Refusal how = it->second.how;
                if (it->second.times > 0 && --it->second.times == 0)
                    m_failed.erase(it);
                return how;
            }
        return Refusal::None;
    }

private:
    struct FailedRegister {
        Access access;
        Refusal how;
        int times; // refusals left; -1 for ever
    };

    mutable std::mutex m_lock;
    std::map<std::uint16_t, FailedRegister> m_failed;
    int m_refused = 0;
};

} // namespace sim
