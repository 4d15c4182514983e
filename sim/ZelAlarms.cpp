/*
 * Keeps the current alarm and the history as separate values under one lock. Raise changes both in
 * one step, while the setters and clear requests change one and leave the other.
 */
#include "sim/ZelAlarms.h"

#include <algorithm>

namespace sim {

void ZelAlarms::Raise(std::uint16_t code) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_current = code;
    // Shifts the codes one place towards the end, last one first because the ranges overlap. The
    // oldest code drops out.
    std::copy_backward(m_history.begin(), m_history.end() - 1, m_history.end());
    m_history[0] = code;
}

void ZelAlarms::SetCurrent(std::uint16_t code) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_current = code;
}

void ZelAlarms::SetHistory(const History& codes) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_history = codes;
}

std::uint16_t ZelAlarms::Current() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_current;
}

ZelAlarms::History ZelAlarms::HistoryCodes() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_history;
}

bool ZelAlarms::ReadBlock(std::uint16_t reg, std::size_t count, std::vector<std::uint16_t>& out) const {
    // Any other start or length is not an alarm read, and out is left untouched.
    if (reg != ZEL_REG_ALARM || (count != 1 && count != ZEL_ALARM_HISTORY_REGISTERS))
        return false;
    std::lock_guard<std::mutex> lock(m_lock);
    if (count == 1)
        out.assign(1, m_current);
    else
        out.assign(m_history.begin(), m_history.end());
    return true;
}

void ZelAlarms::Written(std::uint16_t value) {
    std::lock_guard<std::mutex> lock(m_lock);
    // Values other than 0 and 1 change nothing.
    if (value == 0)
        m_current = 0;
    else if (value == 1)
        m_history.fill(0);
}

} // namespace sim
