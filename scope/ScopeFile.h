#pragma once
// The scope file (*.csv): one frame of up to four channels with its channel numbers and sampling
// settings, so that a loaded file is plotted on the axes it was sampled with.
//
// Code page 936 on disk; every line is its text, CR LF and one 0 byte (the text file rules of the
// parameter file). Lines:
//   0  DeviceType,<drive model>
//   1..4  CHN1,<number> .. CHN4,<number>      channel numbers in decimal, 0 = none
//   5  FramePoints,<points per channel>
//   6  SampleType,SingleFrameHighPercision | MultiFrameLowPercision
//   7  SampleInterval(ms),<interval, "%f">
//   8  ReceivePoints,<rows>
//   9  Time(ms),CHN1,CHN2,CHN3,CHN4
//   10+i  <time>,<ch1>,<ch2>,<ch3>,<ch4>      "%f" each, '.' as the decimal point in every locale
// A file is a scope file when the names before the first ',' of lines 0..9 are those above; its
// lines are then read by their place. A file is plotted whole or not at all: it is refused, naming
// its line, when a channel number, the frame points, the interval or the row count is no number
// or lies outside what the page can plot, or when a row to be plotted has a time that is no number,
// or lacks the number of a channel the file names (the fields of the others are not looked at and
// read 0). Reading keeps to the page's buffers: a line holds at most 255 bytes (127 characters), and
// a longer one is refused where it counts, never cut into another value; a row holds five fields
// (more are not looked at), the file SCOPE_BUFFER_POINTS rows (more are not read). A file that ends
// before the rows its ReceivePoints promises is plotted with the rows it holds, and says so.
#include "scope/ScopeRegisters.h"
#include "scope/ScopeSampling.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// What a scope file holds.
struct ScopeFileContent {
    std::string deviceType;                     // UTF-8
    std::array<int, SCOPE_CHANNELS> channels{}; // channel numbers
    int framePoints = 0;
    std::string sampleType = SCOPE_SINGLE_FRAME;
    float intervalMs = 0.125f;  // single frame; the times are interval x i in this precision
    int multiFrameInterval = 0; // multi frame, ms
    int receivePoints = 0;      // rows
    // Channel k's values of rows 0..SCOPE_BUFFER_POINTS - 1 (0 beyond the rows).
    std::array<std::vector<std::int32_t>, SCOPE_CHANNELS> samples;

    ScopeFileContent();
    bool SingleFrame() const { return sampleType == SCOPE_SINGLE_FRAME; }
};

// The bytes of a scope file: lines 0..9 and `content.receivePoints` rows (at most the buffers')
// whose times are interval x i.
std::string FormatScopeFile(const ScopeFileContent& content);

// The lines of a scope file's bytes (UTF-8): split at CR LF (0 bytes, a LF alone and a CR alone
// dropped; bytes after the last CR LF are no line), each cut to 255 bytes and 127 characters, at
// most 10 + SCOPE_BUFFER_POINTS lines. `cutLines` gets the indexes of the lines that were longer.
std::vector<std::string> ReadCsvLines(std::string_view bytes, std::vector<int>* cutLines = nullptr);
// Takes line `index` into `content` (the lines before it already taken); false when it holds what
// cannot be plotted. A channel line's number follows the first ',' at or after its fourth
// character. The names before the first ',' are not looked at here.
bool ParseCsvLine(const std::string& line, int index, ScopeFileContent& content);

// Why a scope file is not plotted.
enum class ScopeFileFault {
    None,
    TooShort,     // fewer lines than the header and one row
    NotScopeFile, // header line `line` lacks its name and ',': a file of another kind
    BadLine,      // line `line` holds what cannot be plotted (or was longer than a line may be)
};
struct ScopeFileCheck {
    ScopeFileFault fault = ScopeFileFault::None;
    int line = -1;        // index (0 first) of the line at fault
    int lines = 0;        // lines read
    int rowsPromised = 0; // ReceivePoints of the file
    int rowsRead = 0;     // rows taken: the promised ones the file holds
    bool Plotted() const { return fault == ScopeFileFault::None; }
};
// The content of a whole file's lines (ReadCsvLines, with the lines that were cut). `content`
// changes only when the file is plotted; its receivePoints are then the rows read.
ScopeFileCheck ParseScopeFile(const std::vector<std::string>& lines, ScopeFileContent& content,
                              const std::vector<int>& cutLines = {});
// ParseScopeFile of a file's bytes.
ScopeFileCheck ReadScopeFile(std::string_view bytes, ScopeFileContent& content);
// The name a header line begins with ("FramePoints" for line 5).
const char* ScopeFileHeaderName(int index);

// "%f" of a value: six decimals, '.' whatever the locale.
std::string FormatFixed6(double value);
