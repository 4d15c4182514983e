#pragma once
// What the four pages of the PR window make of texts and words, without widgets: the text form of
// a path's mode word and its fields as the mode editor shows them, the checks of the path table
// and of the control settings, the words the control page stores, the hand page's path record and
// pin texts, and the values of the PR parameter list.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// ---- Mode word of a path ----------------------------------------------------------------------

// The text form of a path's mode word (its low 16 bits): four upper-case hexadecimal digits, "H:",
// then "!," (may interrupt) or "_,", then "END" (type 0), "HOME" (type 3), or for the other types
// "P," (1), "V," (2) or nothing (4..15) followed by the command ("ABS,", "INC,", "REL,", "CAP,")
// and the jump ("CJ" or "SJ" with the target as "%2d", or "END" without a jump).
// 0x4521 gives "4521H:_,P,ABS,CJ 5".
std::string FormatPrModeWord(int word);

// The mode word a text of the path table's mode column holds: the hexadecimal number before its
// first 'H' (the whole text without one; "0" after Delete), taken as a signed 16-bit number.
// Nothing when that is no hexadecimal number.
std::optional<int> ReadPrModeText(const std::string& text);

// The mode word's fields as the mode editor shows them. A field that none of its list's entries
// stands for is -1: a type above 3 (the type list offers 0..3), a jump target above 15 (the target
// list offers 0..15; bits 8-13).
struct PrModeFields {
    int type = 0; // bits 0-3, 0..3 or -1
    bool interrupt = false;
    bool overlap = false;
    int command = 0; // bits 6-7
    int target = 0;  // bits 8-13, 0..15 or -1
    bool jump = false;
};
PrModeFields SplitPrModeWord(int word);
// The word the editor composes from its fields. A field without a selection (-1) keeps the bits it
// has in `loaded`, the word the editor was opened with; so does bit 15, which no control shows.
// The result is the low 16 bits (0..0xFFFF).
int JoinPrModeWord(const PrModeFields& fields, int loaded);

// ---- Path table -------------------------------------------------------------------------------

// The path table shows at most this many rows: the drive's area holds 16 path records.
constexpr int PR_MAX_PATHS = 16;
constexpr int PR_PATH_COLUMNS = 8;
using PrPathRowText = std::array<std::string, PR_PATH_COLUMNS>;

// The values of one row of the path table, as Store puts them into the image. A cell that is no
// number of its column's kind is nothing (the image keeps its value).
struct PrPathRowValues {
    std::optional<int> mode;                  // column 1, signed 16-bit
    std::array<std::optional<int>, 5> values; // columns 2..6: position, speed, acc, dec, delay
    std::optional<int> byte;                  // column 7, hexadecimal
};
PrPathRowValues ReadPrPathRow(const PrPathRowText& row);

// Whether a cell's text is a number of its column's kind: column 1 the mode text, 2..6 a whole
// decimal number, 7 a hexadecimal number with or without "0x".
bool IsPrPathCellNumber(int column, const std::string& text);

// The first cell of the table that the download must refuse.
struct PrPathFault {
    enum class Kind { NotANumber, OutOfRange };
    int row = 0;
    int column = 0;
    Kind kind = Kind::OutOfRange;
};
// Checks every row: each cell of columns 1..7 must be a number of its column's kind (column 1 the
// mode text, 2..6 decimal, 7 hexadecimal with or without "0x"), the speed (column 3) within
// -6000..6000, the acceleration and deceleration times (4, 5) within 0..32767. Nothing when the
// table may be stored.
std::optional<PrPathFault> ValidatePrPathRows(const std::vector<PrPathRowText>& rows);
// The message that names the cell: "Path 2 [2,3]," followed by the out-of-range text, or by the
// not-a-number text.
std::string PrPathFaultText(const PrPathFault& fault, const std::string& outOfRangeText,
                            const std::string& notANumberText);

// The number of rows the table shows for a path count the drive reports (its low 16 bits, signed):
// none for 0 or less; at most PR_MAX_PATHS. `whenEmpty` is what a count of 0 or less gives
// (NewPaths: 16).
int PrPathRowCount(int pathCount, int whenEmpty = 0);

// ---- Control settings -------------------------------------------------------------------------

// The edits the control page checks, in the order it checks them.
struct PrControlCheck {
    int editId;
    int labelTextId;         // names the edit in the message
    int lowest, highest;     // accepted
    int shownLow, shownHigh; // the bounds the message names
};
const std::vector<PrControlCheck>& PrControlChecks();
// The edits that hold any 32-bit number (the software limits and the homing positions), with the
// text that names each.
const std::vector<std::pair<int, int>>& PrControlPositionEdits();

struct PrControlFault {
    enum class Kind { NotANumber, OutOfRange };
    int editId = 0;
    int labelTextId = 0; // names the edit
    int shownLow = 0, shownHigh = 0;
    Kind kind = Kind::OutOfRange;
};
// The first edit the page refuses: its text must be a whole number ("12ab" is none) within its
// bounds; a text that is no whole number, or one beyond 32 bits, is refused as no number (also in
// the position edits, which are checked last). `textOf` gives an edit's text by its id.
std::optional<PrControlFault> ValidatePrControl(const std::function<std::string(int)>& textOf);

// REG_PR_CONTROL with bits 0..3 from the page; the other bits as they were.
int StorePrControlWord(int old, bool bothEdges, bool softLimit, bool homeAtPowerUp, bool absoluteMemory);
// REG_PR_HOMING_MODE from the page: bit 0 forward, bit 1 move to the target, bits 2-7 the method,
// bit 8 Z pulse; the bits above 8 are cleared. A method without a selection (-1; the drive's method
// was above 8) keeps the old word's bits 2-7.
int StorePrHomingModeWord(int old, bool forward, bool moveAfterHoming, int method, bool zPulse);
// The method the combo selects for a homing mode word: bits 2-7, or -1 when above 8.
int PrHomingMethod(int word);

// ---- Hand operation ---------------------------------------------------------------------------

// The mode word of an entry of the hand page's mode list ("REL Pos:129" gives 129): the decimal
// number after its first ':' (the whole text without one), 0 without digits.
int PrHandModeOfEntry(const std::string& entry);
// Path 0's record as written to the drive: eight big-endian 32-bit values: mode, 0, position,
// speed, acceleration, deceleration, delay, 0.
std::array<unsigned char, 32> PrPathRecordBytes(int mode, int position, int speed, int acc, int dec,
                                                int delay);
// The big-endian 32-bit value at `offset` of a buffer.
int PrBigEndian32(const unsigned char* bytes, std::size_t offset);
// The pin text of a status word: its low eight bits, most significant first, with a blank after the
// fourth ("0000 0101").
std::string PrPinText(int value);

// ---- Values the drive did not take -----------------------------------------------------------

// The name of the PR value whose pair holds `reg`: "Pr8.15", "Pr9.03".
std::string PrValueName(unsigned reg);
// A value that lies outside the limits the drive reported: `format` (a language text) filled with
// the value's name, the value and the two bounds, each in the value's own notation.
std::string PrLimitFaultText(const std::string& format, const std::string& name, int value, int minimum,
                             int maximum, bool hex);

// ---- PR parameter list ------------------------------------------------------------------------

// A value, limit or default as the list shows it: "0x%X" for a hexadecimal parameter, else "%d".
std::string FormatPrListValue(int value, bool hex);
// The value of an accepted edit of the list (blanks trimmed): hexadecimal when it holds "0x" or
// "0X", else decimal. Nothing when it is no number of that kind.
std::optional<int> ReadPrListValue(const std::string& text);
