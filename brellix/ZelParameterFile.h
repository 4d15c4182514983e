#pragma once
// Brellix's parameter file (*.qvr): UTF-16LE text without a byte-order mark, every line ended by
// CR LF:
//   DriverCode|<drive code, signed decimal>
//   DriverType|<drive type>
//   <address>|<number>|<name>|<value>|<range>|<units>|<remark>    one line per list row
// The program's texts are UTF-8; the conversion happens here, at the file's edge.
#include "brellix/ParameterValues.h"

#include <cstdint>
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

struct ZelParameterFile {
    std::int32_t driverCode = 0;           // 0 when line 0 has no '|' at position 2 or later
    std::optional<std::string> driverType; // none when line 1 has no '|' at position 2 or later
    std::vector<ParameterRow> rows;        // rows with a valid address, in file order
    int skippedRows = 0; // row lines whose address is no decimal number 0..65535 (empty lines too)
};

enum class ZelFileParse {
    Ok,
    NotUtf16, // an odd number of bytes, a 0 character or a broken surrogate pair
    NoLines,  // no line end at all: not text of this kind (a file of 8-bit text reads so)
};
// Reads the bytes of a file. Lines end at CR LF or at a lone LF; text after the last line end is a
// last line. Fields of a row line are split at '|': a line with fewer than seven fields repeats its
// last one in the columns left; the remark is all the text after the sixth '|', so that a '|' in
// a remark does not cut it.
ZelFileParse ParseZelParameterFile(std::string_view bytes, ZelParameterFile& out);

// UTF-8 to UTF-16LE bytes and back (false for bytes that are no UTF-16LE text).
std::string Utf8ToUtf16Le(std::string_view utf8);
bool Utf16LeToUtf8(std::string_view bytes, std::string& utf8);

// The whole file; false when it cannot be opened or read, is larger than `maxBytes` or is no
// regular file (platform::ReadWholeFile). Files are written with platform::WriteFileReplacing.
bool ReadWholeFile(const std::string& path, std::string& bytes, std::size_t maxBytes);

} // namespace brellix
