/*
 * Turns raw alarm codes, drive answers and monitor words into the texts and numbers that the
 * windows display. Byte blocks are unpacked only when their length is exactly the one expected,
 * and both block formats go through the same big-endian conversion. Fixed tables link row
 * positions to language texts, units and monitor values, so the order of their entries is part of
 * the meaning. The functions keep no state between calls apart from these constant tables.
 */
#include "monitor/MonitorText.h"

#include "core/LanguageManager.h"
#include "core/TextFormat.h"

#include <cstdio>

std::string AlarmKey(int code) {
    // The three zeros in front guarantee at least four characters, so taking the last three cannot
    // run off the start: code 0 gives "0000" and then "Err000". The longest case, eight digits,
    // needs 12 bytes with the terminator.
    char hex[16];
    std::snprintf(hex, sizeof hex, "000%X", static_cast<unsigned>(code));
    const std::string digits(hex);
    return "Err" + digits.substr(digits.size() - 3);
}

int BigEndianValue(const unsigned char* b) {
    // Each byte is widened to 32 unsigned bits before the shift, because shifting a byte of 0x80
    // or more by 24 as a signed int would overflow. The bytes FF FF FF FE give -2.
    return static_cast<int>((std::uint32_t{b[0]} << 24) | (std::uint32_t{b[1]} << 16) |
                            (std::uint32_t{b[2]} << 8) | b[3]);
}

std::optional<AlarmSnapshotValues> UnpackAlarmSnapshot(const unsigned char* bytes, int received) {
    AlarmSnapshotValues values{};
    if (!bytes || received != 4 * static_cast<int>(values.size()))
        return std::nullopt;
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = BigEndianValue(bytes + 4 * i);
    return values;
}

std::string GetCurrentUnitText(std::int16_t driveType) {
    return driveType >= 0x4000 ? "(0.001A)" : "(0.1%)";
}

std::string SnapshotRowName(int row, const std::string& currentUnit) {
    struct Name {
        int textId;
        const char* unit; // null: the current unit
    };
    // Indexed by snapshot row. A null unit (rows 5, 6, 7 and 13) takes the caller's current unit,
    // while an empty string means that no unit is shown.
    static constexpr Name kNames[] = {{40311, "(s)"},    {40312, "(rpm)"}, {40313, "(P)"},   {40314, "(rpm)"},
                                      {40315, "(rpm)"},  {40316, nullptr}, {40317, nullptr}, {40318, nullptr},
                                      {40319, "(0.1V)"}, {40320, "(°C)"},  {40321, "(P)"},   {40322, "(P)"},
                                      {40323, ""},       {40324, nullptr}, {40325, "(%)"},   {40326, "(%)"},
                                      {40327, ""},       {40328, ""},      {40329, ""}};
    if (row < 0 || row >= static_cast<int>(std::size(kNames)))
        return {};
    const Name& n = kNames[row];
    // This row's unit is itself a language text, so it has to be looked up at run time and cannot
    // stand in the constant table.
    if (row == 12)
        return GetLangText(n.textId) + "(" + GetLangText(39051) + ")";
    return GetLangText(n.textId) + (n.unit ? n.unit : currentUnit);
}

std::string SnapshotValueText(int row, int value) {
    return row > 15 ? Format("0x%X", static_cast<unsigned>(value)) : std::to_string(value);
}

const std::array<StateRow, STATE_ROWS>& StateRows() {
    // The last number is an index into MonitorValues, not the row: it runs from 0 to 17 and then
    // goes on at 90. StateRowLabel adds no separator, so a space needed after the prefix must be
    // part of it.
    static const std::array<StateRow, STATE_ROWS> kRows = {{
        {"D00 ", 45100, "", 0},
        {"D01 ", 40315, "", 1},
        {"D02 ", 40312, "", 2},
        {"D03 ", 40314, "", 3},
        {"D04 ", 45101, "", 4},
        {"D05 ", 45102, "", 5},
        {"D06 ", 45103, "", 6},
        {"D07 ", 45104, "", 7},
        {"D14 ", 45105, "", 8},
        {"D15 ", 45106, "", 9},
        {"D16 ", 45031, "", 10},
        {"D30 ", 45107, "", 11},
        {"", 45108, "", 12},
        {"D31 ", 45109, "", 13},
        {"D33 ", 40320, "", 14},
        {"", 43984, "", 15},
        {"D21 ", 45110, "", 16},
        {"D22 ", 45111, "", 17},
        {"D08 ", 45112, "", 90},
        {"D09 ", 43741, "", 91},
        {"D11_0 ", 45113, "1", 92},
        {"D11_1 ", 45113, "2", 93},
        {"D11_2 ", 45113, "3", 94},
        {"D13 ", 45114, "", 95},
        {"D23_1 ", 45115, "", 96},
        {"D18 ", 45117, "", 97},
        {"D19", 0, "", 98},
        {"D20 ", 45118, "", 99},
        {"D23_2 ", 45116, "", 100},
        {"D24", 0, "", 101},
        {"D25", 0, "", 102},
        {"D26", 0, "", 103},
        {"D27 ", 45119, "", 104},
        {"D28_1 DSP", 40634, "", 105},
        {"D28_2 FPGA", 40634, "", 106},
        {"D28_3 POWER", 40634, "", 107},
        {"D29", 0, "", 108},
        {"D30", 0, "", 109},
        {"D32_1 ", 45120, "", 110},
        {"D32_2 ", 45121, "", 111},
        {"D34", 0, "", 112},
        {"D35", 0, "", 113},
    }};
    return kRows;
}

std::string StateRowLabel(const StateRow& row) {
    return std::string(row.prefix) + (row.textId ? GetLangText(row.textId) : std::string()) + row.suffix;
}

std::array<MonitorBlockPart, MONITOR_BLOCK_PARTS> MonitorBlockParts() {
    // Parts of 50 values (100 registers), the last with what is left; each begins where the one
    // before ended.
    std::array<MonitorBlockPart, MONITOR_BLOCK_PARTS> parts{};
    // Each value takes two registers, which gives three parts: 0x7100 with 100 registers from
    // value 0, 0x7164 with 100 from value 50, and 0x71C8 with 56 from value 100.
    int value = 0;
    for (int j = 0; j < MONITOR_BLOCK_PARTS; ++j) {
        const int count = j + 1 < MONITOR_BLOCK_PARTS ? 50 : 128 - 50 * j;
        parts[static_cast<std::size_t>(j)] = {static_cast<std::uint16_t>(0x7100 + 2 * value),
                                              static_cast<std::uint16_t>(2 * count), value};
        value += count;
    }
    return parts;
}

bool UnpackMonitorPart(const MonitorBlockPart& part, const unsigned char* bytes, int received,
                       MonitorValues& values) {
    // The part's values are emptied before the length check, so a short or failed answer cannot
    // leave older numbers in place. The other parts' values are not touched.
    const int count = part.registers / 2;
    for (int i = 0; i < count; ++i)
        values[static_cast<std::size_t>(part.firstValue + i)].reset();
    if (!bytes || received != 2 * part.registers)
        return false;
    for (int i = 0; i < count; ++i)
        values[static_cast<std::size_t>(part.firstValue + i)] = BigEndianValue(bytes + 4 * i);
    return true;
}

std::string PinOnOffText(const std::optional<int>& word, int pin) {
    if (!word)
        return {};
    // The remainder keeps the shift below 32, since a shift by the full width is undefined. With
    // the word 5, pins 0 and 2 are ON and pin 1 is OFF.
    return (static_cast<unsigned>(*word) >> (static_cast<unsigned>(pin) % 32u)) & 1u ? "ON" : "OFF";
}
