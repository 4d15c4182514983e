#pragma once
// What the alarm window and the status monitor show, without widgets: the alarm key of a code,
// the names and value texts of an alarm's snapshot, the rows of the run-state list and the monitor
// block's layout, and the pin state texts.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

// The key under which an alarm code is shown and looked up: "Err" and the last three of the code's
// upper-case hexadecimal digits, padded with zeros (0x1A: Err01A, 0x12345: Err345, -1: ErrFFF).
std::string AlarmKey(int code);

// The 19 values the drive recorded at an alarm, from the 76 bytes of the snapshot block (big-endian,
// signed); nothing for an answer of any other length.
using AlarmSnapshotValues = std::array<int, 19>;
std::optional<AlarmSnapshotValues> UnpackAlarmSnapshot(const unsigned char* bytes, int received);
// The unit of the current values: "(0.001A)" for drive types 0x4000 and above (as signed 16 bits),
// else "(0.1%)".
std::string GetCurrentUnitText(std::int16_t driveType);
// Name of snapshot row 0..18 with its unit, and the text of its value ("%d", rows 16-18 "0x%X").
std::string SnapshotRowName(int row, const std::string& currentUnit);
std::string SnapshotValueText(int row, int value);

// One row of the run-state list: a fixed prefix joined directly to a language text (none when its
// id is 0) and a suffix, showing monitor value `value`.
struct StateRow {
    const char* prefix;
    int textId;
    const char* suffix;
    int value;
};
constexpr int STATE_ROWS = 42;
const std::array<StateRow, STATE_ROWS>& StateRows();
std::string StateRowLabel(const StateRow& row);

// The monitor block is read in three parts: 50, 50 and 28 values.
struct MonitorBlockPart {
    std::uint16_t first;     // first register
    std::uint16_t registers; // registers read
    int firstValue;          // the value its first register begins
};
constexpr int MONITOR_BLOCK_PARTS = 3;
std::array<MonitorBlockPart, MONITOR_BLOCK_PARTS> MonitorBlockParts();

// The monitor values of one refresh; a value of a part that could not be read holds nothing.
using MonitorValues = std::array<std::optional<int>, 128>;
// Takes a part's answer into the values: all its values when the drive sent every byte asked
// (2 per register), none otherwise. True when taken.
bool UnpackMonitorPart(const MonitorBlockPart& part, const unsigned char* bytes, int received,
                       MonitorValues& values);

// The signed 32-bit value of four big-endian bytes.
int BigEndianValue(const unsigned char* bytes);

// "ON" when bit `pin` of the pin word is set, "OFF" when not, empty when the word is unknown.
std::string PinOnOffText(const std::optional<int>& word, int pin);
