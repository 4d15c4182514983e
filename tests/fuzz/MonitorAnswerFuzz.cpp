// The drive's answers to the alarm window's snapshot read and the status monitor's block reads, as
// the pages receive them: a 256-byte buffer that the link filled and the count of bytes it reports.
//
// Input: byte 0 picks the reader (bit 0: snapshot or monitor block) and, for the block, the part
// (bits 1..2, modulo the parts); bytes 1..2 are the reported count (signed 16 bits, big-endian, so
// failures (-1), short, whole and overlong answers all come up); the rest fills the buffer.
//
// Properties: a snapshot is taken only from an answer of exactly 76 bytes, its values the buffer's
// big-endian words. A part of the block is taken only from an answer of exactly two bytes per
// register asked; then its values are the buffer's words, otherwise they hold nothing; the values
// of the other parts are never touched. The parts cover the 128 values once, in order.
#include "FuzzCheck.h"
#include "monitor/MonitorText.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

namespace {

std::int32_t Word(const unsigned char* b) {
    return static_cast<std::int32_t>((std::uint32_t{b[0]} << 24) | (std::uint32_t{b[1]} << 16) |
                                     (std::uint32_t{b[2]} << 8) | std::uint32_t{b[3]});
}

void CheckParts() {
    const auto parts = MonitorBlockParts();
    int next = 0;
    for (const MonitorBlockPart& p : parts) {
        FUZZ_CHECK(p.firstValue == next, "part begins at value " + std::to_string(p.firstValue));
        FUZZ_CHECK(p.first == 0x7100 + 2 * p.firstValue,
                   "part begins at register " + std::to_string(p.first));
        FUZZ_CHECK(p.registers > 0 && p.registers <= 125 && p.registers % 2 == 0,
                   "part of " + std::to_string(p.registers) + " registers");
        next += p.registers / 2;
    }
    FUZZ_CHECK(next == 128, "parts cover " + std::to_string(next) + " values");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool partsChecked = (CheckParts(), true);
    (void)partsChecked;
    if (size < 3)
        return 0;
    const int pick = data[0];
    const int received = static_cast<std::int16_t>((data[1] << 8) | data[2]);
    unsigned char buffer[256] = {};
    std::memcpy(buffer, data + 3, std::min<std::size_t>(size - 3, sizeof buffer));
    const std::string detail = "count " + std::to_string(received) + ", bytes " + fuzz::Hex(buffer, 80);

    if ((pick & 1) == 0) {
        const auto values = UnpackAlarmSnapshot(buffer, received);
        FUZZ_CHECK(values.has_value() == (received == 76), "snapshot: " + detail);
        if (values)
            for (std::size_t i = 0; i < values->size(); ++i)
                FUZZ_CHECK((*values)[i] == Word(buffer + 4 * i),
                           "snapshot value " + std::to_string(i) + ": " + detail);
        return 0;
    }

    const auto parts = MonitorBlockParts();
    const MonitorBlockPart& part = parts[static_cast<std::size_t>((pick >> 1) % MONITOR_BLOCK_PARTS)];
    // Every value begins as something the part must either replace or clear, never keep.
    MonitorValues values;
    for (std::size_t k = 0; k < values.size(); ++k)
        values[k] = static_cast<int>(0x5A000000 + k);
    const bool taken = UnpackMonitorPart(part, buffer, received, values);
    FUZZ_CHECK(taken == (received == 2 * part.registers),
               "part at " + std::to_string(part.first) + ": " + detail);
    const int first = part.firstValue, last = part.firstValue + part.registers / 2;
    for (int k = 0; k < static_cast<int>(values.size()); ++k) {
        const std::optional<int>& v = values[static_cast<std::size_t>(k)];
        if (k < first || k >= last)
            FUZZ_CHECK(v && *v == static_cast<int>(0x5A000000 + k),
                       "value " + std::to_string(k) + " of another part");
        else if (taken)
            FUZZ_CHECK(v && *v == Word(buffer + 4 * (k - first)),
                       "value " + std::to_string(k) + ": " + detail);
        else
            FUZZ_CHECK(!v, "value " + std::to_string(k) + " kept after " + detail);
    }
    return 0;
}
