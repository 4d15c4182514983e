#pragma once
// The alarms of a simulated ZEL drive: the current alarm, read alone at ZEL_REG_ALARM, and the
// history of the last ZEL_ALARM_HISTORY_REGISTERS codes, read as one block from ZEL_REG_ALARM
// (newest first). A write of 0 to ZEL_REG_ALARM clears the current alarm, a write of 1 the
// history. Other reads and writes of the registers under the history stay plain storage (the
// series keeps its sampling and trapezoid settings there). Thread-safe.
#include "brellix/ZelRegisters.h"

#include <array>
#include <cstdint>
#include <mutex>
#include <vector>

namespace sim {

class ZelAlarms {
public:
    using History = std::array<std::uint16_t, ZEL_ALARM_HISTORY_REGISTERS>;

    // The drive raises an alarm: it becomes the current one and the newest entry of the history.
    void Raise(std::uint16_t code);
    void SetCurrent(std::uint16_t code);
    void SetHistory(const History& codes);
    std::uint16_t Current() const;
    History HistoryCodes() const;

    // The answer to a read of `count` registers from `reg` when it is an alarm read (true).
    bool ReadBlock(std::uint16_t reg, std::size_t count, std::vector<std::uint16_t>& out) const;
    // A write of `value` to ZEL_REG_ALARM: the clear requests.
    void Written(std::uint16_t value);

private:
    mutable std::mutex m_lock;
    std::uint16_t m_current = 0;
    History m_history{};
};

} // namespace sim
