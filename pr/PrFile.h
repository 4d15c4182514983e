#pragma once
// The PR file (*.Pr): the value of every register of the PR area in the window's image.
//
// Code page 936 on disk, every line its text, CR LF and one 0 byte (the program's text file rules,
// params/ParameterFile.h). The lines:
//   DriverCode=<g_DriverCode>
//   DeviceType=<g_DriveModel>
//   <register>=<value>   for the registers 40960..41471 (0xA000..0xA1FF) in ascending order, the
//                        register in unsigned decimal, its word as a signed 16-bit decimal
// Reading applies the lines in file order and stops at the first bad line; the lines before it
// stay applied. The names before the '=' of the two header lines are not checked. A file that ends
// early, or stops at a bad line, holds some registers only: the blocks of the area it holds whole
// are told apart, since only those are as the file says.
//
// Layers as for the parameter file: the cores turn bytes into lines and contents and back (no
// files, no globals); the file functions read and write files and apply contents.
#include "params/ParameterFile.h"
#include "pr/PrParameter.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The file dialogs' filter of PR files.
constexpr const char* PR_FILE_FILTER = "Pr Files(*.Pr);;All Files(*.*)";
constexpr const char* PR_FILE_EXTENSION = "Pr";

// What the lines of a PR file said, up to the first bad line.
struct PrFileContent : DriveFileContent {
    std::vector<std::pair<std::uint16_t, std::uint16_t>> words; // lines 2 on: register, word
};

// Takes one line (UTF-8, without CR LF) with its index (0 first) into `content`; false when the
// line is bad and `content` is then unchanged. Bad lines: fewer than 3 characters, more than
// TEXT_LINE_MAX_CHARS, no '=' or '=' first; from line 2 on a register that is not a decimal number
// of the PR area (40960..41471), or a value that is not a decimal number of 16 bits
// (-32768..65535). The driver code of line 0 is read like the C library's decimal conversion. A
// good line from line 2 on marks the content recognised.
bool ParsePrLine(std::string_view line, int index, PrFileContent& content);

// The content of a whole file's bytes: its lines in turn until the first bad one. A file of the two
// header lines alone, without a bad line, is recognised too; one of another kind (a parameter or
// object dictionary file, refused at its third line) is not.
PrFileContent ParsePrFile(std::string_view bytes);

// The bytes of a PR file with the values of `image`. A device type too long for its line is cut;
// CR, LF and 0 in it are dropped.
std::string FormatPrFile(const CPrParameter& image, std::int32_t driverCode, const std::string& deviceType);

// The transfer blocks of the area (PrBlockFirst, PrBlockRegisters) each of whose registers a line of
// `content` sets.
std::array<bool, PR_BLOCKS> WholePrBlocks(const PrFileContent& content);
// The number of registers of the area that lines of `content` set (each counted once).
int PrRegistersSet(const PrFileContent& content);

// Sets g_DriverCode and g_DriveModel (when the content has them and was recognised) and the words
// of the content in `image`, in order. User-interface thread only (g_DriveModel).
void ApplyPrFile(const PrFileContent& content, CPrParameter& image);

struct PrFileReadResult : ParameterFileReadResult {
    std::array<bool, PR_BLOCKS> wholeBlocks{}; // WholePrBlocks of what was applied
    int registers = 0;                         // PrRegistersSet of what was applied
    std::string rejectedText;                  // the bad line (UTF-8, cut for a message), if any
};
// Reads the file into `image` (ApplyPrFile); a file that was not read, or was not recognised,
// changes nothing.
PrFileReadResult ReadPrFile(const std::string& path, CPrParameter& image);

// The warning box (caption 39124) owned by `owner` of a PR file read from `path` that did not give
// every register: it names the file, and the line where the reading stopped or the file ended.
// Nothing is shown for a whole file. True when the file was applied (also up to a bad line).
bool ReportPrFileRead(HWND owner, const std::string& path, const PrFileReadResult& result);

// Replaces the file whole with `image`, g_DriverCode and g_DriveModel.
TextFileWrite WritePrFile(const std::string& path, const CPrParameter& image);
