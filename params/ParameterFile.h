#pragma once
// The parameter file (*.qvr): the values and attributes of the drive's parameters on disk, and the
// rules of the program's own text files that it follows.
//
// A text file is code page 936 on disk (UTF-8 in the program). Every line is written as its text,
// CR LF and one 0 byte. Reading takes the whole file and splits it at CR LF: 0 bytes, a LF alone and
// a CR alone are dropped, and bytes after the last CR LF are no line. A line holds at most 127
// characters and 255 bytes.
//
// A parameter file holds the lines
//   DriverCode=<g_DriverCode>
//   DeviceType=<g_DriveModel>
//   ParameterClass=1000
//   <address>=<value>:<attribute>   for the addresses 1, 3, ..., 1021 (address and value in signed
//                                   decimal, attribute in upper-case hexadecimal without prefix).
// Reading applies the lines in file order and stops at the first bad line; what the lines before it
// set stays set. The names before the '=' of the first three lines are not checked.
//
// Layers: the cores turn bytes into lines and contents and back (no files, no globals); the file
// functions read and write files and apply contents; the reporting functions add the warning boxes
// and the file dialogs.
#include "core/ParameterTable.h"
#include "platform/Types.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The driver code of the parameter file read last (line 0); written back by the file writers.
// 0 at start.
extern std::atomic<std::int32_t> g_DriverCode;

// The file dialogs' filter of parameter files.
constexpr const char* PARAMETER_FILE_FILTER = "qvr Files(*.qvr);;All Files(*.*)";
constexpr const char* PARAMETER_FILE_EXTENSION = "qvr";

constexpr int PARAMETER_FILE_CLASS = 1000;     // "ParameterClass=" of a parameter file
constexpr unsigned PARAMETER_FILE_FIRST = 1;   // first address written
constexpr unsigned PARAMETER_FILE_LAST = 1021; // last address written (1023 is not)
constexpr unsigned PARAMETER_FILE_MAX_ADDRESS = 2 * PARAMETER_TABLE_SLOTS - 1; // highest address read
constexpr int TEXT_LINE_MAX_CHARS = 127;
constexpr std::size_t TEXT_LINE_MAX_BYTES = 255;
// A written line with CR LF and its 0 byte fits 256 bytes.
constexpr std::size_t TEXT_LINE_MAX_WRITTEN_BYTES = 253;
// Far beyond any text file of the program (a parameter file is about 8 KB): a larger file is not
// read at all.
constexpr std::size_t TEXT_FILE_MAX_BYTES = std::size_t{4} << 20;

// Text ids of the drive files' warnings ("%s" the path, "%d" a line number counted from 1).
constexpr int TEXT_FILE_NOT_READ = 97100;  // "%s": the file could not be opened or read
constexpr int TEXT_FILE_TOO_LARGE = 97101; // "%s", "%d" the limit in MB: too large to be one
constexpr int TEXT_FILE_BAD_LINE = 97180;  // "%s", "%d": reading stopped at that line
// "%s", "%d", then the value "%d", the parameter "%s" and its limits "%d", "%d": reading stopped.
constexpr int TEXT_FILE_VALUE_OUTSIDE_LIMITS = 97181;
constexpr int TEXT_FILE_LINES_BEFORE_READ = 97182; // "%d" lines before the bad one were read
constexpr int TEXT_FILE_NOTHING_TAKEN = 97183;     // nothing of the file took effect
constexpr int TEXT_FILE_NO_VALUES = 97184;         // "%s": the file holds nothing to read

// ---- Text file cores ----

// Hands the lines of a text file's bytes in turn to `take` (as they are on disk: code page 936,
// without CR LF) until it returns false.
void ForEachTextFileLine(std::string_view bytes, const std::function<bool(std::string_view)>& take);
// The lines of a text file's bytes, as they are on disk (code page 936, without CR LF).
std::vector<std::string> SplitTextFileLines(std::string_view bytes);
// Appends one line (UTF-8) to `bytes`: converted to code page 936, then CR LF and a 0 byte.
void AppendTextFileLine(std::string& bytes, std::string_view line);

// The name before the '=' of a file's device type line.
constexpr const char* DEVICE_TYPE_KEY = "DeviceType=";
// Characters of a UTF-8 text (bytes that do not continue a sequence).
int TextCharCount(std::string_view text);
// A whole text that is a decimal number in [low, high]: an optional sign, at least one digit and
// nothing after the digits; blanks (spaces and tabs) in front only with `leadingBlanks`.
bool ParseWholeDecimal(std::string_view text, std::int64_t low, std::int64_t high, std::int64_t* value,
                       bool leadingBlanks = false);
// The device type as it can stand in its line after DEVICE_TYPE_KEY: without line breaks and 0
// characters, and cut (whole characters) so that the line keeps to the limits of a text line.
std::string DeviceTypeForLine(const std::string& deviceType);
// Appends `v` in signed decimal.
void AppendDecimal(std::string& out, std::int64_t v);

// ---- Drive file cores (the parameter file and the PR file) ----

// What the lines of a drive file said that every such file has, up to the first bad line.
struct DriveFileContent {
    std::optional<std::int32_t> driverCode; // line 0
    std::optional<std::string> deviceType;  // line 1 (UTF-8)
    int rejectedLine = -1;                  // index of the bad line that ended the reading; -1 none
    int linesTaken = 0;                     // good lines before the end or the bad line
    // The file showed itself to be of its kind (its kind's first line after the header was taken,
    // or it ended well after the header): only then does its header take effect. A file of another
    // kind refused at its third line changes nothing, the drive's identity included.
    bool recognised = false;
};

enum class DriveFileLine {
    Bad,    // fewer than 3 characters, more than TEXT_LINE_MAX_CHARS, no '=' or '=' first
    Header, // line 0 (its driver code read like the C library's decimal conversion) or line 1,
            // taken into the content
    Body,   // a later line: for the file's own rules
};
// Checks one line (UTF-8, without CR LF) with its index (0 first) and takes lines 0 and 1 into
// `content`. For a body line `name` and `value` are the texts before and after the '='.
DriveFileLine ParseDriveFileLine(std::string_view line, int index, DriveFileContent& content,
                                 std::string_view& name, std::string_view& value);
// Hands the lines of a whole file's bytes in turn (UTF-8) with their indexes to `take` until one
// is bad (longer than TEXT_LINE_MAX_BYTES on disk, or refused) and counts them into `content`.
void ParseDriveFileLines(std::string_view bytes, DriveFileContent& content,
                         const std::function<bool(std::string_view line, int index)>& take);
// Appends lines 0 and 1: the driver code and the device type (DeviceTypeForLine).
void AppendDriveFileHeader(std::string& bytes, std::int32_t driverCode, const std::string& deviceType);
// Sets g_DriverCode and g_DriveModel when the content has them and was recognised. User-interface
// thread only.
void ApplyDriveFileHeader(const DriveFileContent& content);

// ---- Parameter file cores ----

struct ParameterFileEntry {
    unsigned address;
    std::int32_t value;
    std::uint32_t attribute;
    bool operator==(const ParameterFileEntry&) const = default;
};

// What the lines of a parameter file said, up to the first bad line.
struct ParameterFileContent : DriveFileContent {
    std::vector<ParameterFileEntry> entries; // lines 3 and later, in file order
};

// Takes one line (UTF-8, without CR LF) with its index (0 first) into `content`; a good line 2
// (ParameterClass=1000) marks it recognised. False when the line is bad; `content` is then
// unchanged. Bad lines: fewer than 3 characters, more than
// TEXT_LINE_MAX_CHARS, no '=' or '=' first; line 2 whose number is not 1000; from line 3 on an
// address that is not a decimal number in 0..PARAMETER_FILE_MAX_ADDRESS, no ':' after the '=', a
// value that is not a 32-bit decimal number, an attribute that is not 1 to 8 hexadecimal digits
// (an "0x" in front allowed). The numbers of lines 0 and 2 are read like the C library's decimal
// conversion: blanks and a sign first, up to the first other character, 0 without digits.
bool ParseParameterFileLine(std::string_view line, int index, ParameterFileContent& content);

// The content of a whole file's bytes: its lines in turn until the first bad one (the lines after it
// are not looked at).
ParameterFileContent ParseParameterFile(std::string_view bytes);

// The bytes of a parameter file with the values and attributes of `table` (an address outside the
// table writes 0:0). A device type too long for its line is cut; CR, LF and 0 in it are dropped.
std::string FormatParameterFile(const CParameterTable& table, std::int32_t driverCode,
                                const std::string& deviceType);

// A value of a file outside the limits the drive reported for its parameter.
struct ParameterFileValueOutsideLimits {
    unsigned address = 0;
    std::int32_t value = 0, minimum = 0, maximum = 0;
};
// Ends the content at its first value outside the limits the drive reported for a parameter that
// a download would write (OutsideDriveLimits, MayWriteParameter with the table's attribute): that
// line counts as a bad line, and neither it nor any later line is taken. The value, or none.
std::optional<ParameterFileValueOutsideLimits> StopAtValueOutsideLimits(ParameterFileContent& content,
                                                                        const CParameterTable& table);

// Sets g_DriverCode and g_DriveModel (when the content has them and was recognised) and the value
// and attribute of every entry in `table`, in order, marking the values as known. A value that
// differs from what the record held (or that the record did not know) is marked modified, so that
// the list before a download shows what the download will change. User-interface thread only
// (g_DriveModel).
void ApplyParameterFile(const ParameterFileContent& content, CParameterTable& table);

// ---- Files ----

enum class TextFileRead {
    Read,
    NotOpened, // no such file, not readable, or not a regular file (never opened, never waited for)
    Failed,    // opened but not read: "ReadFile error.\n" went to standard output
    TooLarge,  // more than TEXT_FILE_MAX_BYTES: not read
};
// The whole file (platform::ReadWholeFile: regular files only).
TextFileRead ReadTextFileBytes(const std::string& path, std::string& bytes);

enum class TextFileWrite {
    Written,
    NotOpened, // the file may not be written: write-protected, no file, a link to nothing, or
               // nothing can be created in its folder
    Failed,    // writing or replacing failed (a full disk); the file on disk is as it was
};
// Replaces the file (the target of a symbolic link) whole with `bytes`: they go to a new file in the
// same folder, which then takes the file's name. An existing file keeps its permissions; one that
// may not be written (no write permission for anyone, or not for this user) is left alone, and so is
// a symbolic link that points to nothing.
TextFileWrite WriteTextFileReplacing(const std::string& path, std::string_view bytes);

struct ParameterFileReadResult {
    TextFileRead status = TextFileRead::NotOpened;
    int rejectedLine = -1; // index of the bad line that ended the reading; -1 none
    int linesTaken = 0;    // good lines before the end or the bad line
    bool applied = false;  // the file was of its kind: its header and those lines took effect
    // The bad line was a value outside its parameter's limits (parameter files only).
    std::optional<ParameterFileValueOutsideLimits> outsideLimits;
};
// Reads the file into `table` (ApplyParameterFile) up to its first bad line, a value outside the
// drive's limits among them (StopAtValueOutsideLimits); a file that was not read changes nothing.
ParameterFileReadResult ReadParameterFile(const std::string& path, CParameterTable& table);

// Writes `table` with g_DriverCode and g_DriveModel.
TextFileWrite WriteParameterFile(const std::string& path, const CParameterTable& table);

// ---- With the user ----

// A warning box (caption 39124) owned by `owner` about a file being read.
void FileReadWarning(HWND owner, const std::string& text);
// The warning box of a text file from `path` that was not read: TEXT_FILE_NOT_READ for one that
// cannot be opened or read, or is no regular file; `tooLargeTextId` ("%s" the path, "%d" the limit
// in MB) for one beyond TEXT_FILE_MAX_BYTES. True when `status` is Read (no box).
bool ReportTextFileRead(HWND owner, const std::string& path, TextFileRead status,
                        int tooLargeTextId = TEXT_FILE_TOO_LARGE);
// The warning boxes (caption 39124) owned by `owner` of a drive file read from `path`, each naming
// the file: a bad line gives its number (TEXT_FILE_BAD_LINE, or TEXT_FILE_VALUE_OUTSIDE_LIMITS with
// the value and its limits) and whether the lines before it were read; a file without anything to
// read (empty, no line, not of its kind, nothing but the header) gives TEXT_FILE_NO_VALUES; a file that
// cannot be opened or read, or is no regular file, gives TEXT_FILE_NOT_READ; a file beyond
// TEXT_FILE_MAX_BYTES gives TEXT_FILE_TOO_LARGE. True when the file was applied, also up to a bad line; false
// when nothing changed (a file of another kind).
bool ReportDriveFileRead(HWND owner, const std::string& path, const ParameterFileReadResult& result);
// Reads the file with the warning boxes of ReportDriveFileRead. True when the file was applied (the
// parameter list is then refilled), also up to a bad line; false when nothing changed.
bool ReadParameterFileReporting(HWND owner, const std::string& path, CParameterTable& table);
// The warning box a failed write of a text file calls for, owned by `owner`: 39148 (may not be
// written) or 39149 (writing failed, the old file is kept), with an empty caption. True when written.
bool ReportTextFileWrite(HWND owner, TextFileWrite result);
// Writes the file; failures give the warning box 39148 (may not be written) or 39149 (writing
// failed, the old file is kept) with an empty caption. True when written.
bool WriteParameterFileReporting(HWND owner, const std::string& path, const CParameterTable& table);

// The file-open dialog (title 40537) or, with `save`, the file-save dialog (title 43983) of the
// files of `filter`; on saving, "." and `extension` are added to a name without an extension. The
// path chosen; empty when cancelled.
std::string AskDriveFilePath(HWND owner, bool save, const char* filter, const char* extension);
// The file-open dialog (title 40537), then ReadParameterFileReporting. False when cancelled or not
// read.
bool ReadParameterFileWithDialog(HWND owner, CParameterTable& table);
// The file-save dialog (title 43983), then WriteParameterFileReporting; ".qvr" is added to a name
// without an extension. False when cancelled or not written.
bool SaveParameterFileWithDialog(HWND owner, const CParameterTable& table);
