#pragma once
// The limits of a simulated ZEL drive: what it takes in its parameter registers (the ranges
// brellix's database lists for them), in the settings registers of its test modes, and in the
// objects of its object dictionary that have limits. A write beyond them is refused (exception 03)
// and changes nothing, as a drive refuses it.
#include <cstdint>
#include <optional>

namespace sim {

struct ZelLimit {
    std::int32_t min = 0, max = 0; // of the register's word read signed (min < 0) or unsigned
};

// A parameter register's limits (addresses of the parameter tables), or none.
std::optional<ZelLimit> ZelParameterLimit(std::uint16_t reg);
// The limits of a settings register of the test modes (gains, current, trapezoid run, sampling,
// trigger, channels, the run and switch registers), or none.
std::optional<ZelLimit> ZelTestRegisterLimit(std::uint16_t reg);
// The limits of an object of the object dictionary (its 32-bit value read signed), or none.
std::optional<ZelLimit> ZelObjectLimit(std::uint16_t index, std::uint16_t subIndex);

// Whether a register's 16-bit word lies within its limits.
bool WithinLimit(const ZelLimit& limit, std::uint16_t word);
// Whether the drive takes `word` in register `reg`: within the register's limits, and a channel
// code (none, or a single bit of the twelve quantities) in the channel and trigger-source
// registers. Registers without limits take every word.
bool ZelTakesWord(std::uint16_t reg, std::uint16_t word);
// Whether the drive takes `value` in the object `index`:`subIndex`.
bool ZelTakesObjectValue(std::uint16_t index, std::uint16_t subIndex, std::uint32_t value);

} // namespace sim
