#pragma once
// The PR area of a main-series drive: the 512 registers from 0xA000 with their read-only maximum,
// minimum, default and attribute planes at +0x200, +0x400, +0x600 and +0x800, the trigger
// register that runs paths, homing, zeroing and stop, the status block those move, and the save
// and restore of the area. MainDrive hands it its reads, writes and commands once PR values are
// switched on (MainDrive::SetPrValues).
#include "pr/PrRegisters.h"
#include "sim/ModbusSlave.h"
#include "sim/RegisterSpace.h"

#include <cstdint>
#include <mutex>
#include <set>
#include <vector>

namespace sim {

class PrArea {
public:
    // Defines the area's 32-bit values and plane words (every odd register is wide) and fills the planes and
    // values (values = defaults).
    explicit PrArea(RegisterSpace& regs);

    // One write that reached REG_PR_TRIGGER: its command (the low word) and its width: 16 (a
    // single write of the low word), 32 (a single write of the pair) or 0 (a block write).
    struct TriggerWrite {
        std::uint16_t code;
        int width;
        bool operator==(const TriggerWrite&) const = default;
    };
    std::vector<TriggerWrite> Triggers() const;

    // The status block: command and motor position, input and output pin bits.
    std::int32_t CommandPosition() const;
    std::int32_t MotorPosition() const;
    void SetPositions(std::int32_t command, std::int32_t motor);
    void SetPins(std::uint32_t inputs, std::uint32_t outputs);

    // The words the last CMD_SAVE_PR stored (the values at start until then).
    std::vector<std::uint16_t> SavedValues() const;

    // Requests touching block k (0..10) of the area fail: value reads, value writes, or the reads
    // of its four planes.
    enum class BlockAccess { Read = 1, Write = 2, Planes = 4 };
    void FailBlock(int block, BlockAccess access);
    void MendBlocks();

    // Hooks from MainDrive.
    RegisterHooks::Refusal Refuses(std::uint16_t reg, std::size_t count, bool write) const;
    // A write is taken only when every PR value it changes stays within the minimum and maximum
    // of its planes (the pair judged as a whole, also when the write covers one half).
    bool AcceptsWrite(std::uint16_t reg, const std::vector<std::uint16_t>& words) const;
    void AfterWrite(std::uint16_t reg, std::size_t count);
    // Carries out CMD_SAVE_PR (values saved) and CMD_RESTORE_PR (defaults into values) when the
    // code holds them.
    void Execute(std::uint16_t code);

    // The planes a fresh drive reports for the 32-bit value named by odd register `reg`.
    struct Planes {
        std::int32_t maximum, minimum, defaultValue;
        std::uint16_t attribute;
    };
    static Planes PlanesOf(std::uint16_t reg);

private:
    void SetPlane(int plane, std::uint16_t oddReg, std::uint32_t value);
    void Run(std::uint16_t code);

    RegisterSpace& m_regs;
    mutable std::mutex m_lock;
    std::vector<TriggerWrite> m_triggers;
    std::vector<std::uint16_t> m_saved;
    std::set<std::pair<int, int>> m_failed; // block, BlockAccess bit
};

} // namespace sim
