#pragma once
// Brellix's parameter file (*.qvr): UTF-16LE text without a byte-order mark, every line ended by
// CR LF:
//   DriverCode|<drive code, signed decimal>
//   DriverType|<drive type>
//   <address>|<number>|<name>|<value>|<range>|<units>|<remark>    one line per list row
// The program's texts are UTF-8; the conversion happens here, at the file's edge.
#include "brellix/ParameterValues.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brellix {

constexpr const char* ZEL_PARAMETER_FILE_FILTER = "qvr Files(*.qvr);;All Files(*.*)";
constexpr const char* ZEL_PARAMETER_FILE_EXTENSION = "qvr";
// Far beyond any parameter file (200 rows are about 30 KB): a larger file is not read.
constexpr std::size_t ZEL_PARAMETER_FILE_MAX_BYTES = std::size_t{8} << 20;

// The bytes of a file with these rows. A CR or LF inside a text would break its line and becomes a
// blank.
std::string FormatZelParameterFile(std::int16_t driverCode, const std::string& driverType,
                                   const std::vector<ParameterRow>& rows);

// A row line whose value is not taken: its row is listed without a value.
struct ZelBadValue {
    int line = 0;        // from 1, the first line of the file being 1
    std::size_t row = 0; // in ZelParameterFile::rows
    std::string name;    // the parameter's name
    std::string text;    // the value as the file has it
};

struct ZelParameterFile {
    std::int32_t driverCode = 0;           // 0 when line 0 has no '|' at position 2 or later
    std::optional<std::string> driverType; // none when line 1 has no '|' at position 2 or later
    std::vector<ParameterRow> rows;        // rows with a valid address, in file order
    // Row lines whose address is no decimal number 0..65535 (empty lines too), by line from 1.
    std::vector<int> skippedLines;
    // Rows whose value is no whole decimal number within the parameter's range and 16 bits: their
    // value column is empty, and nothing of it is loaded.
    std::vector<ZelBadValue> badValues;
};

enum class ZelFileParse {
    Ok,
    NotUtf16, // an odd number of bytes, a 0 character or a broken surrogate pair
    NoLines,  // no line end at all: not text of this kind (a file of 8-bit text reads so)
};
// The ranges ("lowest~highest") the database lists for the parameters it knows, by register
// address.
using ZelKnownRanges = std::map<std::uint16_t, std::string>;

// Reads the bytes of a file. Lines end at CR LF or at a lone LF; text after the last line end is a
// last line. Fields of a row line are split at '|': a line with fewer than seven fields repeats its
// last one in the columns left; the remark is all the text after the sixth '|', so that a '|' in
// a remark does not cut it. A value is checked as the list checks a typed one (FieldRules.h),
// against the range `known` lists for its address: a row of a known parameter takes that range in
// place of its own, which a file edited by hand could have widened. Only a parameter the database
// does not know is checked against the range its row carries.
ZelFileParse ParseZelParameterFile(std::string_view bytes, ZelParameterFile& out,
                                   const ZelKnownRanges& known = {});

// UTF-8 to UTF-16LE bytes and back (false for bytes that are no UTF-16LE text).
std::string Utf8ToUtf16Le(std::string_view utf8);
bool Utf16LeToUtf8(std::string_view bytes, std::string& utf8);

// The whole file; false when it cannot be opened or read, is larger than `maxBytes` or is no
// regular file (platform::ReadWholeFile). Files are written with platform::WriteFileReplacing.
bool ReadWholeFile(const std::string& path, std::string& bytes, std::size_t maxBytes);

} // namespace brellix
