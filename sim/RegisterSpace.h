#pragma once
// The simulated drive's registers: 65536 16-bit registers, all 0 at start. Some registers are
// wide: a one-register read of them answers the whole 32-bit value of a register pair, high word
// first, and a single write with four data bytes sets the pair.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

namespace sim {

// Whether a request of `count` registers from `reg` touches register `target`.
inline bool Touches(std::uint16_t reg, std::size_t count, std::uint16_t target) {
    return reg <= target && target < reg + count;
}

// Whether a signed 32-bit value lies within a parameter's minimum and maximum. A minimum above the
// maximum as signed numbers is a range of unsigned words (0 .. 0xFFFFFFFF), compared so.
inline bool WithinLimits(std::uint32_t value, std::uint32_t minimum, std::uint32_t maximum) {
    const auto v = static_cast<std::int32_t>(value), lo = static_cast<std::int32_t>(minimum),
               hi = static_cast<std::int32_t>(maximum);
    if (lo <= hi)
        return lo <= v && v <= hi;
    return minimum <= value && value <= maximum;
}

class RegisterSpace {
public:
    RegisterSpace();

    std::uint16_t Get(std::uint16_t reg) const;
    void Set(std::uint16_t reg, std::uint16_t value);
    // Consecutive registers from reg on; false when the block runs past the last register.
    bool GetBlock(std::uint16_t reg, std::size_t count, std::vector<std::uint16_t>& out) const;
    bool SetBlock(std::uint16_t reg, const std::vector<std::uint16_t>& values);

    // The pair whose high word is at `high` (low word at high + 1).
    std::uint32_t GetPair(std::uint16_t high) const;
    void SetPair(std::uint16_t high, std::uint32_t value);

    // A write of `words` from `reg` on, before it is carried out: `accept` is asked about each
    // 32-bit value of the block of `values` pairs from `base` (high word first) that the write
    // touches, with its number in the block and the value it would hold afterwards (a word the
    // write leaves alone keeps what the register holds). False as soon as one is not accepted.
    bool AcceptsPairs(std::uint16_t base, int values, std::uint16_t reg,
                      const std::vector<std::uint16_t>& words,
                      const std::function<bool(int, std::uint32_t)>& accept) const;

    // Makes `reg` wide: its one-register reads and four-byte writes use the pair at `pairHigh`
    // (reg itself for a pair named by its even register, reg - 1 for one named by its odd one).
    void DefineWide(std::uint16_t reg, std::uint16_t pairHigh);
    std::optional<std::uint16_t> WidePair(std::uint16_t reg) const;

private:
    mutable std::mutex m_lock;
    std::vector<std::uint16_t> m_regs;
    std::map<std::uint16_t, std::uint16_t> m_wide;
};

} // namespace sim
