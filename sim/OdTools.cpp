/*
 * Serves object access by key, a register peek and a byte-addressed memory through ordinary
 * registers. Before a read, the value registers are filled from whatever the key, address and
 * length registers hold at that moment; after a write, the value pair is passed on to the object
 * store. Refuses and AcceptsWrite judge a request with the same key lookup. The request hooks do
 * nothing until Enable has run, while the memory methods work without it and share the byte map
 * under m_lock.
 */
#include "sim/OdTools.h"

#include "core/DriveRegisters.h"

namespace sim {

namespace {
bool Covers(std::uint16_t reg, std::size_t count, std::uint16_t first, std::uint16_t last) {
    // The request is half-open and first..last is inclusive, so touching one half of a pair
    // already counts as covering it.
    return reg <= last && first < reg + count;
}
constexpr std::uint16_t kRamAddressHigh = REG_RAM_ADDRESS - 1;
constexpr std::uint16_t kRamValueHigh = REG_RAM_VALUE - 1;
constexpr std::uint16_t kObjectValues[] = {REG_OD_WRITE_VALUE, REG_OD_READ1_VALUE, REG_OD_READ2_VALUE};
constexpr std::uint32_t kWritable = 0x2000; // the write bit of an attribute's access
} // namespace

std::optional<OdObject> OdTools::KeyedObject(std::uint16_t valueRegister) const {
    // Each value register follows its key register: key pair, then value pair.
    const std::uint32_t key = m_regs.GetPair(static_cast<std::uint16_t>(valueRegister - 3));
    // The high word of the key is the index and the low word the subindex: 0x60400000 names index
    // 0x6040, subindex 0.
    return m_objects.FindObject(static_cast<std::uint16_t>(key >> 16),
                                static_cast<std::uint16_t>(key & 0xFFFF));
}

bool OdTools::Refuses(std::uint16_t reg, std::size_t count, bool write) const {
    if (!m_enabled)
        return false;
    for (std::uint16_t value : kObjectValues) {
        // Writes are checked against the write value only and reads against the two read values
        // only, so reading back the write value is not refused here.
        if (!Covers(reg, count, static_cast<std::uint16_t>(value - 1), value) ||
            write != (value == REG_OD_WRITE_VALUE))
            continue;
        const auto object = KeyedObject(value);
        // A read needs only an existing object; a write also needs the write bit in the object's
        // attribute.
        if (!object || (write && !(m_objects.Attribute(*object) & kWritable)))
            return true;
    }
    return false;
}

bool OdTools::AcceptsWrite(std::uint16_t reg, const std::vector<std::uint16_t>& words) const {
    constexpr std::uint16_t kValueHigh = REG_OD_WRITE_VALUE - 1;
    if (!m_enabled)
        return true;
    return m_regs.AcceptsPairs(kValueHigh, 1, reg, words, [&](int, std::uint32_t value) {
        const auto object = KeyedObject(REG_OD_WRITE_VALUE);
        // A key that names no object passes the limit check, because Refuses is the check that
        // turns such a write away.
        return !object || WithinLimits(value, static_cast<std::uint32_t>(object->minimum),
                                       static_cast<std::uint32_t>(object->maximum));
    });
}

void OdTools::AfterWrite(std::uint16_t reg, std::size_t count) {
    if (!m_enabled || !Covers(reg, count, REG_OD_WRITE_VALUE - 1, REG_OD_WRITE_VALUE))
        return;
    // The whole pair is forwarded even when only one half was written; the other half then counts
    // with the content it already had.
    if (const auto object = KeyedObject(REG_OD_WRITE_VALUE))
        m_objects.SetValue(*object, static_cast<std::int32_t>(m_regs.GetPair(REG_OD_WRITE_VALUE - 1)));
}

void OdTools::Enable() {
    for (std::uint16_t reg : {REG_OD_WRITE_KEY, REG_OD_WRITE_VALUE, REG_OD_READ1_KEY, REG_OD_READ1_VALUE,
                              REG_OD_READ2_KEY, REG_OD_READ2_VALUE})
        m_regs.DefineWide(reg, static_cast<std::uint16_t>(reg - 1));
    m_regs.DefineWide(REG_RAM_ADDRESS, kRamAddressHigh);
    m_regs.DefineWide(REG_RAM_VALUE, kRamValueHigh);
    // Set last, so that a hook which sees the flag finds the wide registers already defined.
    m_enabled = true;
}

void OdTools::BeforeRead(std::uint16_t reg, std::size_t count) {
    if (!m_enabled)
        return;
    for (std::uint16_t value : {REG_OD_READ1_VALUE, REG_OD_READ2_VALUE}) {
        if (!Covers(reg, count, static_cast<std::uint16_t>(value - 1), value))
            continue;
        // With a key that names no object the value pair keeps its old content.
        if (const auto object = KeyedObject(value)) {
            // The object store brings its state registers up to date first; otherwise the value
            // copied next could be stale.
            m_objects.BeforeRead(object->Register(), 2);
            m_regs.SetPair(static_cast<std::uint16_t>(value - 1),
                           static_cast<std::uint32_t>(m_objects.Value(*object)));
        }
    }
    // The inner Get yields a register number, the outer one that register's content.
    if (Covers(reg, count, REG_PEEK_VALUE, REG_PEEK_VALUE))
        m_regs.Set(REG_PEEK_VALUE, m_regs.Get(m_regs.Get(REG_PEEK_ADDRESS)));
    if (Covers(reg, count, kRamValueHigh, REG_RAM_VALUE)) {
        // Read as signed, so 0xFFFF becomes -1 and MemoryValue answers 0.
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
    // An unset byte at 0x1234 reads 0x34.
    return it != m_memory.end() ? it->second : static_cast<std::uint8_t>(address & 0xFF);
}

std::uint32_t OdTools::MemoryValue(std::uint32_t address, int length) const {
    if (length < 1 || length > 4)
        return 0;
    std::uint32_t value = 0;
    // Going from the last byte down leaves the first one lowest: unset memory at 0x10 with length
    // 4 gives 0x13121110. MemoryByte takes m_lock itself, so this method must not hold it.
    for (int i = length - 1; i >= 0; --i)
        value = (value << 8) | MemoryByte(address + static_cast<std::uint32_t>(i));
    return value;
}

} // namespace sim
