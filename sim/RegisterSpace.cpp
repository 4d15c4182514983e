/*
 * Keeps the registers in one vector indexed by register number, with a map beside it from wide
 * registers to their pairs. One mutex guards both, and each accessor takes it for its whole copy,
 * so a block or pair is never seen half written. AcceptsPairs is the exception: it goes through
 * Get word by word and changes nothing.
 */
#include "sim/RegisterSpace.h"

#include <algorithm>

namespace sim {

RegisterSpace::RegisterSpace() : m_regs(0x10000, 0) {}

std::uint16_t RegisterSpace::Get(std::uint16_t reg) const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_regs[reg];
}

void RegisterSpace::Set(std::uint16_t reg, std::uint16_t value) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_regs[reg] = value;
}

bool RegisterSpace::GetBlock(std::uint16_t reg, std::size_t count, std::vector<std::uint16_t>& out) const {
    // The last register may be included: 0xFFFF with count 1 gives 0x10000 and passes, count 2 is
    // refused. On refusal out stays as it was.
    if (reg + count > m_regs.size())
        return false;
    std::lock_guard<std::mutex> lock(m_lock);
    out.assign(m_regs.begin() + reg, m_regs.begin() + reg + static_cast<std::ptrdiff_t>(count));
    return true;
}

bool RegisterSpace::SetBlock(std::uint16_t reg, const std::vector<std::uint16_t>& values) {
    if (reg + values.size() > m_regs.size())
        return false;
    std::lock_guard<std::mutex> lock(m_lock);
    std::copy(values.begin(), values.end(), m_regs.begin() + reg);
    return true;
}

std::uint32_t RegisterSpace::GetPair(std::uint16_t high) const {
    std::lock_guard<std::mutex> lock(m_lock);
    // The cast wraps the low word's number, so a pair at 0xFFFF takes its low word from register
    // 0.
    return (std::uint32_t{m_regs[high]} << 16) | m_regs[static_cast<std::uint16_t>(high + 1)];
}

void RegisterSpace::SetPair(std::uint16_t high, std::uint32_t value) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_regs[high] = static_cast<std::uint16_t>(value >> 16);
    m_regs[static_cast<std::uint16_t>(high + 1)] = static_cast<std::uint16_t>(value);
}

// m_lock is not held here, because Get locks it for each word and the mutex is not recursive.
// Example: base 0x10, 4 values, two words written from 0x13. The loop starts at k = 1 and asks
// about 0x12 (register, first word), then 0x14 (second word, register), and stops before 0x16.
bool RegisterSpace::AcceptsPairs(std::uint16_t base, int values, std::uint16_t reg,
                                 const std::vector<std::uint16_t>& words,
                                 const std::function<bool(int, std::uint32_t)>& accept) const {
    const long first = reg, end = reg + static_cast<long>(words.size()); // registers written
    const long blockEnd = base + 2L * values;
    if (words.empty() || end <= base || first >= blockEnd)
        return true;
    const auto after = [&](long r) {
        return r >= first && r < end ? words[static_cast<std::size_t>(r - first)]
                                     : Get(static_cast<std::uint16_t>(r));
    };
    for (long k = (std::max<long>(first, base) - base) / 2; k < values && base + 2 * k < end; ++k) {
        const long high = base + 2 * k;
        if (!accept(static_cast<int>(k), (std::uint32_t{after(high)} << 16) | after(high + 1)))
            return false;
    }
    return true;
}

void RegisterSpace::DefineWide(std::uint16_t reg, std::uint16_t pairHigh) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_wide[reg] = pairHigh;
}

std::optional<std::uint16_t> RegisterSpace::WidePair(std::uint16_t reg) const {
    std::lock_guard<std::mutex> lock(m_lock);
    auto it = m_wide.find(reg);
    if (it == m_wide.end())
        return std::nullopt;
    return it->second;
}

} // namespace sim
