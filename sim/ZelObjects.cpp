/*
 * Keeps a table of 32-bit objects and couples it to 16-bit window registers held in the
 * RegisterSpace. AcceptsWrite judges a write from the registers as they would become, while
 * AfterWrite builds the value from the registers themselves and so must run once the words are
 * stored. BeforeRead works the other way and fills the answer registers just before they are read.
 * The mutex guards the table and the write counter, not the registers.
 */
#include "sim/ZelObjects.h"
#include "sim/RegisterSpace.h"

#include "brellix/ZelRegisters.h"
#include "sim/ZelLimits.h"

namespace sim {
ZelObjects::ZelObjects() {
    // A few objects of a drive profile, with plausible values.
    m_objects = {
        {Key(0x1000, 0), 0x00020192}, // device type
        {Key(0x1018, 1), 0x000005A7}, // vendor
        {Key(0x603F, 0), 0},          // error code
        {Key(0x6040, 0), 0x000F},     // control word
        {Key(0x6041, 0), 0x0637},     // status word
        {Key(0x6060, 0), 8},          // operation mode
        {Key(0x6061, 0), 8},          // operation mode shown
        {Key(0x6064, 0), 0x0001E240}, // position actual value (123456)
        {Key(0x606C, 0), 0xFFFFFC18}, // velocity actual value (-1000)
        {Key(0x607A, 0), 0},          // target position
    };
}

void ZelObjects::SetObject(std::uint16_t index, std::uint16_t subIndex, std::uint32_t value) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_objects[Key(index, subIndex)] = value;
}

std::optional<std::uint32_t> ZelObjects::Object(std::uint16_t index, std::uint16_t subIndex) const {
    std::lock_guard<std::mutex> lock(m_lock);
    const auto it = m_objects.find(Key(index, subIndex));
    if (it == m_objects.end())
        return std::nullopt;
    return it->second;
}

int ZelObjects::ObjectWrites() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_writes;
}

void ZelObjects::BeforeRead(RegisterSpace& regs, std::uint16_t reg, std::size_t count,
                            const RegisterReader& read) const {
    const std::uint16_t window = ZEL_REG_OD_WINDOW;
    for (const std::uint16_t area :
         {static_cast<std::uint16_t>(window + 4), static_cast<std::uint16_t>(window + 8)}) {
        const std::uint16_t high = area + 2, low = area + 3;
        // Touching either half refreshes both from one lookup, so the pair stays consistent:
        // 123456 becomes 0x0001 and 0xE240.
        if (!Touches(reg, count, high) && !Touches(reg, count, low))
            continue;
        std::uint32_t value = 0;
        if (const auto object = Object(regs.Get(area), regs.Get(area + 1)))
            value = *object;
        regs.Set(high, static_cast<std::uint16_t>(value >> 16));
        regs.Set(low, static_cast<std::uint16_t>(value));
    }
    if (Touches(reg, count, ZEL_REG_PEEK_VALUE)) {
        const std::uint16_t address = regs.Get(ZEL_REG_PEEK_ADDRESS);
        // A peek at the value register itself is answered from storage, so the reader is not asked
        // for the register being computed.
        regs.Set(ZEL_REG_PEEK_VALUE, address == ZEL_REG_PEEK_VALUE ? regs.Get(address) : read(address));
    }
}

bool ZelObjects::AcceptsWrite(const RegisterSpace& regs, std::uint16_t reg,
                              const std::vector<std::uint16_t>& words) const {
    const std::uint16_t window = ZEL_REG_OD_WINDOW;
    // Without the low word no object is stored, so there is nothing to judge, even if the index
    // changes.
    if (!Touches(reg, words.size(), window + 3))
        return true;
    // A window register as it stands once the write is done.
    auto after = [&](int r) {
        const auto at = static_cast<std::size_t>(r - reg);
        // Registers outside the write keep their stored words: for two words written from window +
        // 2, the value comes from the write, index and subindex from regs.
        return r >= reg && at < words.size() ? words[at] : regs.Get(static_cast<std::uint16_t>(r));
    };
    const std::uint32_t value = (static_cast<std::uint32_t>(after(window + 2)) << 16) | after(window + 3);
    return ZelTakesObjectValue(after(window), after(window + 1), value);
}

void ZelObjects::AfterWrite(const RegisterSpace& regs, std::uint16_t reg, std::size_t count) {
    const std::uint16_t window = ZEL_REG_OD_WINDOW;
    // The low word is the trigger: index, subindex and high word must be in place by then, written
    // earlier or in the same block.
    if (!Touches(reg, count, window + 3))
        return;
    const std::uint32_t value =
        (static_cast<std::uint32_t>(regs.Get(window + 2)) << 16) | regs.Get(window + 3);
    std::lock_guard<std::mutex> lock(m_lock);
    m_objects[Key(regs.Get(window), regs.Get(window + 1))] = value;
    ++m_writes;
}

} // namespace sim
