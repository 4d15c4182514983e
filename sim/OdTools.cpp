#include "sim/OdTools.h"

#include "core/DriveRegisters.h"

namespace sim {

namespace {
bool Covers(std::uint16_t reg, std::size_t count, std::uint16_t first, std::uint16_t last) {
    return reg <= last && first < reg + count;
}
constexpr std::uint16_t kRamAddressHigh = REG_RAM_ADDRESS - 1;
constexpr std::uint16_t kRamValueHigh = REG_RAM_VALUE - 1;
} // namespace

void OdTools::Enable() {
    for (std::uint16_t reg : {REG_OD_WRITE_KEY, REG_OD_WRITE_VALUE, REG_OD_READ1_KEY, REG_OD_READ1_VALUE,
                              REG_OD_READ2_KEY, REG_OD_READ2_VALUE})
        m_regs.DefineWide(reg, static_cast<std::uint16_t>(reg - 1));
    m_regs.DefineWide(REG_RAM_ADDRESS, kRamAddressHigh);
    m_regs.DefineWide(REG_RAM_VALUE, kRamValueHigh);
    m_enabled = true;
}

void OdTools::BeforeRead(std::uint16_t reg, std::size_t count) {
    if (!m_enabled)
        return;
    if (Covers(reg, count, REG_PEEK_VALUE, REG_PEEK_VALUE))
        m_regs.Set(REG_PEEK_VALUE, m_regs.Get(m_regs.Get(REG_PEEK_ADDRESS)));
    if (Covers(reg, count, kRamValueHigh, REG_RAM_VALUE)) {
        const auto length = static_cast<std::int16_t>(m_regs.Get(REG_RAM_LENGTH));
        m_regs.SetPair(kRamValueHigh, MemoryValue(m_regs.GetPair(kRamAddressHigh), length));
    }
}

void OdTools::SetMemory(std::uint32_t address, const std::vector<std::uint8_t>& bytes) {
    std::lock_guard<std::mutex> lock(m_lock);
    for (std::uint8_t b : bytes)
        m_memory[address++] = b;
}

std::uint8_t OdTools::MemoryByte(std::uint32_t address) const {
    std::lock_guard<std::mutex> lock(m_lock);
    auto it = m_memory.find(address);
    return it != m_memory.end() ? it->second : static_cast<std::uint8_t>(address & 0xFF);
}

std::uint32_t OdTools::MemoryValue(std::uint32_t address, int length) const {
    if (length < 1 || length > 4)
        return 0;
    std::uint32_t value = 0;
    for (int i = length - 1; i >= 0; --i)
        value = (value << 8) | MemoryByte(address + static_cast<std::uint32_t>(i));
    return value;
}

} // namespace sim
