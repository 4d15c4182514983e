#pragma once
// The object dictionary of a simulated ZEL drive behind its object access window
// (ZEL_REG_OD_WINDOW, ZEL_OD_WINDOW_REGISTERS registers) and its register peek
// (ZEL_REG_PEEK_ADDRESS / ZEL_REG_PEEK_VALUE):
// - a write of the low word (+3) stores (high word << 16) | low word in the object named by the
//   index (+0) and subindex (+1) registers; the object is made when the table lacks it;
// - each read area's value registers (+6/+7, +10/+11) answer the value of the object named by its
//   index and subindex registers (+4/+5, +8/+9), high word first; an object the table lacks reads 0;
// - ZEL_REG_PEEK_VALUE answers the register whose address was written to ZEL_REG_PEEK_ADDRESS.
// Thread-safe.
#include "sim/RegisterSpace.h"

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

namespace sim {

class ZelObjects {
public:
    ZelObjects();

    void SetObject(std::uint16_t index, std::uint16_t subIndex, std::uint32_t value);
    std::optional<std::uint32_t> Object(std::uint16_t index, std::uint16_t subIndex) const;
    // Writes to objects taken so far.
    int ObjectWrites() const;

    // How one register reads, for the peek.
    using RegisterReader = std::function<std::uint16_t(std::uint16_t reg)>;
    // Before a read of `count` registers from `reg`: the computed registers it touches are filled.
    void BeforeRead(RegisterSpace& regs, std::uint16_t reg, std::size_t count,
                    const RegisterReader& read) const;
    // Whether a write of `words` from `reg` leaves every object it stores within its limits: the
    // write of the low word stores the value named by the window as the write leaves it.
    bool AcceptsWrite(const RegisterSpace& regs, std::uint16_t reg,
                      const std::vector<std::uint16_t>& words) const;
    // After a write of `count` registers from `reg`: a write of the low word takes effect.
    void AfterWrite(const RegisterSpace& regs, std::uint16_t reg, std::size_t count);

private:
    static std::uint32_t Key(std::uint16_t index, std::uint16_t subIndex) {
        return (static_cast<std::uint32_t>(index) << 16) | subIndex;
    }

    mutable std::mutex m_lock;
    std::map<std::uint32_t, std::uint32_t> m_objects;
    int m_writes = 0;
};

} // namespace sim
