#pragma once
// The tool registers of a main-series drive: objects by key (index and subindex) on the object
// store, peek (the content of any register by its address) and memory (1 to 4 bytes at a 32-bit
// address). A block of MainDrive that is off until MainDrive::EnableOdTools; until then those
// registers are plain.
#include "sim/OdObjects.h"
#include "sim/RegisterSpace.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

namespace sim {

class OdTools {
public:
    OdTools(RegisterSpace& regs, OdObjects& objects) : m_regs(regs), m_objects(objects) {}

    // Makes the registers work: the object keys and values, the memory address (the pair of the
    // monitor address, also named by its low word) and the memory value become 32-bit registers.
    void Enable();
    bool Enabled() const { return m_enabled; }

    // A read of an object value register answers the value of the object its key register names;
    // a read of the peek value answers the register named by the peek address; a read of the
    // memory value answers the bytes at the memory address, as many as the length names (1..4,
    // first byte least significant; 0 for any other length).
    void BeforeRead(std::uint16_t reg, std::size_t count);
    // A value written to the write area's value register goes to the object its key names.
    void AfterWrite(std::uint16_t reg, std::size_t count);
    // A read of an object value whose key names no object, and a write of a value to an object
    // that is not writable (or does not exist), are refused with an exception answer.
    bool Refuses(std::uint16_t reg, std::size_t count, bool write) const;
    // A value for the write area's object beyond the object's minimum and maximum is not taken.
    bool AcceptsWrite(std::uint16_t reg, const std::vector<std::uint16_t>& words) const;

    // The drive's memory: every byte is the low byte of its address unless set.
    void SetMemory(std::uint32_t address, const std::vector<std::uint8_t>& bytes);
    std::uint8_t MemoryByte(std::uint32_t address) const;
    // The memory value for an address and a length, as a read answers it.
    std::uint32_t MemoryValue(std::uint32_t address, int length) const;

private:
    // The object the key register of a value register names.
    std::optional<OdObject> KeyedObject(std::uint16_t valueRegister) const;

    RegisterSpace& m_regs;
    OdObjects& m_objects;
    std::atomic<bool> m_enabled{false};
    mutable std::mutex m_lock;
    std::map<std::uint32_t, std::uint8_t> m_memory; // bytes set, by address
};

} // namespace sim
