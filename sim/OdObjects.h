#pragma once
// The simulated drive's object dictionary: the objects of a CiA 402 drive by index and subindex,
// held in the drive's registers. The first block is the parameter area (object n at register 2n:
// parameter n, index 0x2000 + 0x100·g + nn for Pr g.nn, its limits and attribute in the parameter
// planes); window A (communication and process objects) and window B (drive profile objects, with
// limit and default planes) lie above it. Values live only in the registers, so a block read of a
// window, a 32-bit read of one object and an access by index and subindex all see one storage.
#include "core/DriveRegisters.h"
#include "sim/RegisterSpace.h"

#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace sim {

enum class OdBlock { Parameters, WindowA, WindowB };

// One object as the drive describes it. The database's object tables describe the same objects.
struct OdObject {
    std::uint16_t index = 0;
    std::uint16_t sub = 0;
    const char* name = "";
    const char* objectType = "VAR"; // VAR, ARRAY, RECORD
    const char* dataType = "";      // BOOL, INT8 .. UINT32, STRING, PDO Parameter, PDO Mapping
    int length = 4;                 // bytes of the value: 1, 2 or 4
    OdBlock block = OdBlock::WindowA;
    int position = 0;            // object number within its block
    std::uint32_t attribute = 0; // PARA_* bits: hex, listed, four characters, access, PDO
    std::int32_t minimum = 0;
    std::int32_t maximum = 0;
    std::int32_t defaultValue = 0;
    const char* units = "";

    // The even register of the value's pair (high word).
    std::uint16_t Register() const;
};

class OdObjects {
public:
    // Defines the objects' registers (32-bit reads of their even register) and gives every window
    // object its default value, limits and attribute word.
    explicit OdObjects(RegisterSpace& regs);

    // The window objects of the drive, in block and position order (the parameters are not listed).
    static const std::vector<OdObject>& WindowObjects();
    // The object of an index and subindex: a window object, or a parameter object (index 0x2000 +
    // 0x100·g + nn, subindex 0, g 0..7, nn 0..63) with its limits and attribute from the planes.
    std::optional<OdObject> FindObject(std::uint16_t index, std::uint16_t sub) const;
    // The object whose value pair starts at `reg` (even) or ends there (odd).
    std::optional<OdObject> ObjectAtRegister(std::uint16_t reg) const;

    // The value, as the registers hold it (32 bits; narrower objects use the low bytes).
    std::int32_t Value(const OdObject& object) const;
    void SetValue(const OdObject& object, std::int32_t value);
    std::uint32_t Attribute(const OdObject& object) const;

    // Gives every window object its default value again.
    void ResetValues();

    // Drive commands on the objects: saves 0x1101 (communication objects, index below 0x6000)
    // and 0x1102 (drive profile objects, 0x6000 and up) store the values; restores 0x1201 and
    // 0x1202 put the defaults back into them. Other codes do nothing here.
    void Execute(std::uint16_t code);
    // The values the last save of each group stored, by register (empty before one).
    std::map<std::uint16_t, std::int32_t> SavedValues() const;

    // EtherCAT state machine: from start it steps Init, Pre-OP, Safe-OP, OP, one step per
    // `EsmStepTime` (as a master brings the bus up); SetEsmState pins one state.
    static constexpr std::chrono::milliseconds EsmStepTime{500};
    void SetEsmState(std::int16_t state);
    // CiA 402 power drive system: Switch On Disable at start; the controlword 6040 moves it as
    // the profile's transitions do (shutdown, switch on, enable operation, quick stop, disable,
    // fault reset) and the statusword 6041 follows. SetPdsState sets one state.
    void SetPdsState(std::int16_t state);
    std::int16_t EsmState() const;
    std::int16_t PdsState() const;

    // Whether the drive takes a write of `words` from `reg` on: a value of a window object outside
    // the object's minimum and maximum is refused (window B's are its limit planes). The first
    // block's objects are the parameters, judged on the parameter planes by the drive.
    bool AcceptsWrite(std::uint16_t reg, const std::vector<std::uint16_t>& words) const;

    // Hooks of the drive: state registers before a read, the controlword after a write.
    void BeforeRead(std::uint16_t reg, std::size_t count);
    void AfterWrite(std::uint16_t reg, std::size_t count);

private:
    void SetPdsLocked(std::int16_t state); // with m_lock held
    static std::uint16_t StatuswordOf(std::int16_t pds);

    RegisterSpace& m_regs;
    mutable std::mutex m_lock;
    std::map<std::uint16_t, std::int32_t> m_saved;
    const std::chrono::steady_clock::time_point m_start = std::chrono::steady_clock::now();
    std::optional<std::int16_t> m_esmPinned;
    std::int16_t m_pds = 2;
};

} // namespace sim
