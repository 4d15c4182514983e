/*
 * Turns the texts of the PR pages into register words, path rows and list values, and turns such
 * values back into text. The functions keep no state: each result depends on the arguments and on
 * two constant tables of edit ids. Readers give an empty optional for a text they refuse, and the
 * two validators stop at the first fault and return its place, with an empty result meaning that
 * nothing was refused. The mode word goes through two pairs: format and read for the table cell,
 * split and join for the editor's fields. Joining needs the word that was split, because fields
 * without a selection take their bits from it.
 */
#include "pr/PrPageRules.h"

#include "app/lists/ListSupport.h"
#include "core/Helpers.h"
#include "core/SettingField.h"
#include "core/TextFormat.h"
#include "pr/PrRegisters.h"

#include <cstdio>

namespace {

// Strips blanks and tabs only. A text with nothing else must return early: both searches would
// give npos, and substr throws for a start beyond the end.
std::string Trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    const std::size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

std::optional<int> ReadDecimalCell(const std::string& text) {
    int value = 0;
    // A whole number only: "12ab" or "1.5" is no number of a decimal column.
    const EditNumber number = ParseEditNumber(text);
    if (!number.IsWhole())
        return std::nullopt;
    value = number.value;
    return value;
}

std::optional<int> ReadHexCell(const std::string& text) {
    int value = 0;
    if (ReadTypedHex(Trimmed(text), &value) != NumberRead::Ok)
        return std::nullopt;
    return value;
}

// Drops everything above bit 15 and extends the sign, so 0xFFFF becomes -1 and 0x7FFF stays 32767.
int Signed16(int word) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(word & 0xFFFF));
}

} // namespace

// ---- Mode word --------------------------------------------------------------------------------

std::string FormatPrModeWord(int word) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%04X", static_cast<unsigned>(word) & 0xFFFFu);
    std::string text = std::string(digits) + "H:";
    text += (word & PR_MODE_INTERRUPT) ? "!," : "_,";
    // Types 0 and 3 end the text here, so command and jump bits set in such a word show only in
    // the hexadecimal digits. Types 4 to 15 add no letter but still get a command and a jump.
    const int type = static_cast<int>(word & PR_MODE_TYPE_MASK);
    if (type == PR_MODE_TYPE_NONE)
        return text + "END";
    if (type == PR_MODE_TYPE_HOMING)
        return text + "HOME";
    if (type == PR_MODE_TYPE_POSITION)
        text += "P,";
    else if (type == PR_MODE_TYPE_VELOCITY)
        text += "V,";
    static const char* const kCommands[] = {"ABS,", "INC,", "REL,", "CAP,"};
    // The command is a two-bit field, so the index stays within the four entries.
    text += kCommands[(word & PR_MODE_COMMAND_MASK) >> PR_MODE_COMMAND_SHIFT];
    if (word & PR_MODE_JUMP) {
        char target[8];
        std::snprintf(target, sizeof target, "%2d",
                      static_cast<int>((word & PR_MODE_JUMP_TARGET_MASK) >> PR_MODE_JUMP_TARGET_SHIFT));
        text += (word & PR_MODE_OVERLAP) ? "CJ" : "SJ";
        text += target;
    } else {
        text += "END";
    }
    return text;
}

std::optional<int> ReadPrModeText(const std::string& text) {
    // Only the digits before the first capital 'H' count; the readable rest is ignored, so editing
    // that part alone changes nothing. Without an 'H', find gives npos and substr takes the whole
    // text.
    const std::string digits = Trimmed(text.substr(0, text.find('H')));
    std::uint32_t value = 0;
    if (digits.empty() || !ParseHex(digits, &value) || value > 0xFFFFu)
        return std::nullopt;
    // The result is signed: "8001H" gives -32767, while JoinPrModeWord gives 32769 for the same
    // bits. Bring both to 16 bits before comparing them.
    return Signed16(static_cast<int>(value));
}

// For 0x4521 this gives type 1, no interrupt, overlap, command 0, target 5 and jump. The target is
// filled in even when the jump bit is clear, so a stored target survives a round trip through the
// editor.
PrModeFields SplitPrModeWord(int word) {
    PrModeFields f;
    const int type = static_cast<int>(word & PR_MODE_TYPE_MASK);
    f.type = type <= PR_MODE_TYPE_HOMING ? type : -1;
    f.interrupt = (word & PR_MODE_INTERRUPT) != 0;
    f.overlap = (word & PR_MODE_OVERLAP) != 0;
    f.command = static_cast<int>((word & PR_MODE_COMMAND_MASK) >> PR_MODE_COMMAND_SHIFT);
    const int target = static_cast<int>((word & PR_MODE_JUMP_TARGET_MASK) >> PR_MODE_JUMP_TARGET_SHIFT);
    f.target = target < PR_PATHS ? target : -1;
    f.jump = (word & PR_MODE_JUMP) != 0;
    return f;
}

int JoinPrModeWord(const PrModeFields& f, int loaded) {
    // Picks single fields out of the loaded word. With type -1 and a loaded word ending in 7, the
    // result ends in 7 again, so a type the list cannot show is not lost. The masks also drop the
    // sign extension of a negative loaded word.
    const auto keep = [loaded](std::uint32_t mask) { return static_cast<std::uint32_t>(loaded) & mask; };
    std::uint32_t word = keep(0x8000); // no control shows bit 15
    word |= f.type >= 0 ? (static_cast<std::uint32_t>(f.type) & PR_MODE_TYPE_MASK) : keep(PR_MODE_TYPE_MASK);
    word |= f.interrupt ? PR_MODE_INTERRUPT : 0;
    word |= f.overlap ? PR_MODE_OVERLAP : 0;
    // Shift first, then mask, so that a value too large for its field cannot spill into the
    // neighbouring bits.
    word |= (static_cast<std::uint32_t>(f.command) << PR_MODE_COMMAND_SHIFT) & PR_MODE_COMMAND_MASK;
    word |= f.target >= 0 ? (static_cast<std::uint32_t>(f.target) << PR_MODE_JUMP_TARGET_SHIFT) &
                                PR_MODE_JUMP_TARGET_MASK
                          : keep(PR_MODE_JUMP_TARGET_MASK);
    word |= f.jump ? PR_MODE_JUMP : 0;
    return static_cast<int>(word);
}

// ---- Path table -------------------------------------------------------------------------------

PrPathRowValues ReadPrPathRow(const PrPathRowText& row) {
    // Each cell is read on its own, so one refused cell leaves the others filled. Column 0 is not
    // read.
    PrPathRowValues v;
    v.mode = ReadPrModeText(row[1]);
    for (std::size_t i = 0; i < v.values.size(); ++i)
        v.values[i] = ReadDecimalCell(row[i + 2]);
    v.byte = ReadHexCell(row[7]);
    return v;
}

bool IsPrPathCellNumber(int column, const std::string& text) {
    if (column == 1)
        return ReadPrModeText(text).has_value();
    if (column == 7)
        return ReadHexCell(text).has_value();
    return ReadDecimalCell(text).has_value();
}

std::optional<PrPathFault> ValidatePrPathRows(const std::vector<PrPathRowText>& rows) {
    struct Bounds {
        int column, lowest, highest;
    };
    // Positions (column 2) and delays (column 6) have no entry, so any number that can be read
    // passes there.
    static const Bounds kBounds[] = {{3, -6000, 6000}, {4, 0, 32767}, {5, 0, 32767}};
    // Rows are finished one by one: a speed of 7000 in row 0 is reported before a text that is no
    // number in row 1. Within a row, unreadable cells come before range faults.
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const int row = static_cast<int>(r);
        const PrPathRowValues v = ReadPrPathRow(rows[r]);
        if (!v.mode)
            return PrPathFault{row, 1, PrPathFault::Kind::NotANumber};
        for (std::size_t i = 0; i < v.values.size(); ++i)
            if (!v.values[i])
                return PrPathFault{row, static_cast<int>(i) + 2, PrPathFault::Kind::NotANumber};
        if (!v.byte)
            return PrPathFault{row, 7, PrPathFault::Kind::NotANumber};
        for (const Bounds& b : kBounds) {
            // The optional holds a value here because the loop above returned for every empty one.
            // Column 3 is index 1, as the values start at column 2.
            const int value = *v.values[static_cast<std::size_t>(b.column - 2)];
            if (value < b.lowest || value > b.highest)
                return PrPathFault{row, b.column, PrPathFault::Kind::OutOfRange};
        }
    }
    return std::nullopt;
}

std::string PrPathFaultText(const PrPathFault& fault, const std::string& outOfRangeText,
                            const std::string& notANumberText) {
    char cell[48];
    // The row appears twice, once in words and once in the cell's coordinates. Three numbers of 11
    // characters plus the fixed text need 44 bytes with the terminator.
    std::snprintf(cell, sizeof cell, "Path %d [%d,%d],", fault.row, fault.row, fault.column);
    return cell + (fault.kind == PrPathFault::Kind::OutOfRange ? outOfRangeText : notANumberText);
}

int PrPathRowCount(int pathCount, int whenEmpty) {
    // A count of 20 gives 16 rows, and 0xFFFF reads as -1 and gives `whenEmpty`, which is returned
    // as passed, without the upper limit.
    const int n = Signed16(pathCount);
    if (n <= 0)
        return whenEmpty;
    return n < PR_MAX_PATHS ? n : PR_MAX_PATHS;
}

// ---- Control settings -------------------------------------------------------------------------

const std::vector<PrControlCheck>& PrControlChecks() {
    // The row order decides which fault is reported first. The accepted and the named bounds are
    // separate: for edit 1293, -1 is refused with a message naming 1 to 6000, while 0 is accepted.
    static const std::vector<PrControlCheck> checks = {
        {1293, 44004, 0, 6000, 1, 6000},   {1294, 44005, 0, 6000, 1, 6000},
        {1295, 44006, 0, 32767, 0, 32767}, {1296, 44007, 0, 32767, 0, 32767},
        {1287, 44008, 0, 32767, 1, 32767}, {1288, 44009, 0, 32767, 1, 32767},
    };
    return checks;
}

const std::vector<std::pair<int, int>>& PrControlPositionEdits() {
    static const std::vector<std::pair<int, int>> edits = {
        {1289, 44082}, {1290, 44083}, {1291, 44091}, {1292, 44089}};
    return edits;
}

std::optional<PrControlFault> ValidatePrControl(const std::function<std::string(int)>& textOf) {
    // Only a whole number is the user's value: "12ab" is refused, never sent as 12.
    auto isNumber = [](const EditNumber& n) { return n.IsWhole(); };
    for (const PrControlCheck& c : PrControlChecks()) {
        const EditNumber n = ParseEditNumber(textOf(c.editId));
        if (!isNumber(n))
            return PrControlFault{c.editId, c.labelTextId, c.shownLow, c.shownHigh,
                                  PrControlFault::Kind::NotANumber};
        if (n.value < c.lowest || n.value > c.highest)
            return PrControlFault{c.editId, c.labelTextId, c.shownLow, c.shownHigh,
                                  PrControlFault::Kind::OutOfRange};
    }
    // Position edits have no range, so their fault carries 0 for both bounds; only a NotANumber
    // fault comes from here.
    for (const auto& [id, label] : PrControlPositionEdits())
        if (!isNumber(ParseEditNumber(textOf(id))))
            return PrControlFault{id, label, 0, 0, PrControlFault::Kind::NotANumber};
    return std::nullopt;
}

int StorePrControlWord(int old, bool bothEdges, bool softLimit, bool homeAtPowerUp, bool absoluteMemory) {
    // The four bits are cleared before they are set, otherwise an option switched off would stay
    // on. With all four off, 0x00F6 becomes 0x00F0.
    std::uint32_t word =
        static_cast<std::uint32_t>(old) & ~(PR_CONTROL_BOTH_EDGES | PR_CONTROL_SOFT_LIMIT |
                                            PR_CONTROL_HOMING_AT_POWER_UP | PR_CONTROL_ABS_POSITION_MEMORY);
    word |= bothEdges ? PR_CONTROL_BOTH_EDGES : 0;
    word |= softLimit ? PR_CONTROL_SOFT_LIMIT : 0;
    word |= homeAtPowerUp ? PR_CONTROL_HOMING_AT_POWER_UP : 0;
    word |= absoluteMemory ? PR_CONTROL_ABS_POSITION_MEMORY : 0;
    return static_cast<int>(word);
}

int StorePrHomingModeWord(int old, bool forward, bool moveAfterHoming, int method, bool zPulse) {
    // Built from zero rather than from the old word, which supplies only its method bits, and only
    // without a selection. Forward, method 2 and Z pulse give 1 + 8 + 0x100 = 0x109; an old 0x28
    // with method -1 keeps its method 10.
    std::uint32_t word = forward ? PR_HOMING_FORWARD : 0;
    word |= moveAfterHoming ? PR_HOMING_MOVE_TO_TARGET : 0;
    word |= method >= 0
                ? (static_cast<std::uint32_t>(method) << PR_HOMING_METHOD_SHIFT) & PR_HOMING_METHOD_MASK
                : static_cast<std::uint32_t>(old) & PR_HOMING_METHOD_MASK;
    word |= zPulse ? PR_HOMING_Z_PULSE : 0;
    return Signed16(static_cast<int>(word));
}

// The -1 given for an unlisted method is what StorePrHomingModeWord takes as the sign to keep the
// old bits, so both must agree on it.
int PrHomingMethod(int word) {
    const int method = static_cast<int>((static_cast<std::uint32_t>(word) & PR_HOMING_METHOD_MASK) >>
                                        PR_HOMING_METHOD_SHIFT);
    return method < PR_HOMING_METHODS ? method : -1;
}

// ---- Hand operation ---------------------------------------------------------------------------

int PrHandModeOfEntry(const std::string& entry) {
    const std::size_t colon = entry.find(':');
    return ReadDecimalPrefix(colon == std::string::npos ? entry : entry.substr(colon + 1));
}

std::array<unsigned char, 32> PrPathRecordBytes(int mode, int position, int speed, int acc, int dec,
                                                int delay) {
    // The order fixes the byte offsets: mode 0, position 8, speed 12, acceleration 16,
    // deceleration 20, delay 24. The cast to unsigned keeps negative numbers in two's complement:
    // a speed of -2 becomes FF FF FF FE.
    const int values[8] = {mode, 0, position, speed, acc, dec, delay, 0};
    std::array<unsigned char, 32> bytes{};
    for (std::size_t i = 0; i < 8; ++i) {
        const auto v = static_cast<std::uint32_t>(values[i]);
        bytes[4 * i] = static_cast<unsigned char>(v >> 24);
        bytes[4 * i + 1] = static_cast<unsigned char>(v >> 16);
        bytes[4 * i + 2] = static_cast<unsigned char>(v >> 8);
        bytes[4 * i + 3] = static_cast<unsigned char>(v);
    }
    return bytes;
}

// Reads back what PrPathRecordBytes lays out; offset 8 of a record gives the position. The caller
// must provide four bytes from `offset` on, as no length is checked. Widening before the shift
// keeps a high first byte out of the sign bit of an int.
int PrBigEndian32(const unsigned char* bytes, std::size_t offset) {
    const std::uint32_t v = (std::uint32_t{bytes[offset]} << 24) | (std::uint32_t{bytes[offset + 1]} << 16) |
                            (std::uint32_t{bytes[offset + 2]} << 8) | std::uint32_t{bytes[offset + 3]};
    return static_cast<int>(v);
}

// Bits above 7 are ignored: 0x1A5 gives "1010 0101".
std::string PrPinText(int value) {
    std::string text;
    for (int bit = 7; bit >= 0; --bit) {
        text += (value >> bit) & 1 ? '1' : '0';
        if (bit == 4)
            text += ' ';
    }
    return text;
}

// ---- Values the drive did not take -----------------------------------------------------------

std::string PrValueName(unsigned reg) {
    // Setting bit 0 maps both registers of a pair to the odd one, so either gives the same group
    // and number. A register 6 or 7 above an even group start gives number 03. `reg` must not lie
    // below REG_PR_AREA, or the unsigned subtraction wraps.
    const unsigned odd = reg | 1u;
    const unsigned group = odd >= REG_PR_PATH ? 9 : 8;
    const unsigned nn = (odd - (group == 9 ? REG_PR_PATH : REG_PR_AREA)) / 2;
    return Format("Pr%u.%02u", group, nn);
}

std::string PrLimitFaultText(const std::string& format, const std::string& name, int value, int minimum,
                             int maximum, bool hex) {
    // The numbers go in as finished texts, so `format` needs four text placeholders in this order:
    // name, value, minimum, maximum.
    return Format(format, name, FormatPrListValue(value, hex), FormatPrListValue(minimum, hex),
                  FormatPrListValue(maximum, hex));
}

// ---- PR parameter list ------------------------------------------------------------------------

std::string FormatPrListValue(int value, bool hex) {
    // Hexadecimal shows the 32-bit pattern, so -1 appears as 0xFFFFFFFF.
    char text[24];
    if (hex)
        std::snprintf(text, sizeof text, "0x%X", static_cast<unsigned>(value));
    else
        std::snprintf(text, sizeof text, "%d", value);
    return text;
}

std::optional<int> ReadPrListValue(const std::string& text) {
    const std::string t = Trimmed(text);
    int value = 0;
    // The prefix alone chooses the notation, whatever the parameter's own is: "10" is ten and
    // "0x10" is sixteen. Texts from FormatPrListValue carry the prefix when hexadecimal, so they
    // are read in the notation they were written in.
    const bool hex = t.find("0x") != std::string::npos || t.find("0X") != std::string::npos;
    const NumberRead read = hex ? ReadTypedHex(t, &value) : ReadTypedDecimal(t, &value);
    if (read != NumberRead::Ok)
        return std::nullopt;
    return value;
}
