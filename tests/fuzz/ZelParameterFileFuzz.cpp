// Brellix's parameter file.
//
// Input: the bytes of a file. Properties: the reading either refuses the bytes or takes rows whose
// addresses are decimal numbers 0..65535, counting the rest; a row's value is a whole number
// within its range, or empty and named as a bad value; the rows it took, written to a file and
// read again, come back the same (a CR inside a text comes back as a blank), with no row skipped.
#include "FuzzCheck.h"
#include "brellix/FieldRules.h"
#include "brellix/ZelParameterFile.h"

#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace brellix;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string input = "file " + fuzz::Quoted(std::string(bytes));

    ZelParameterFile file;
    if (ParseZelParameterFile(bytes, file) != ZelFileParse::Ok) {
        FUZZ_CHECK(file.rows.empty() && file.skippedLines.empty() && file.badValues.empty(), input);
        return 0;
    }
    std::size_t bad = 0;
    for (std::size_t i = 0; i < file.rows.size(); ++i) {
        const ParameterRow& row = file.rows[i];
        FUZZ_CHECK(!row[0].empty() && row[0].size() <= 5, input);
        FUZZ_CHECK(std::stoul(row[0]) <= 0xFFFF, input);
        if (bad < file.badValues.size() && file.badValues[bad].row == i) {
            FUZZ_CHECK(row[kValueColumn].empty(), input);
            ++bad;
        } else {
            FUZZ_CHECK(ReadField(row[kValueColumn], ParameterRowField(row[kRangeColumn])).Taken(), input);
        }
    }
    FUZZ_CHECK(bad == file.badValues.size(), input);

    std::vector<ParameterRow> expected = file.rows;
    for (ParameterRow& row : expected)
        for (std::string& text : row)
            for (char& c : text)
                if (c == '\r')
                    c = ' ';
    const std::string written = FormatZelParameterFile(7, file.driverType.value_or(""), file.rows);
    ZelParameterFile again;
    FUZZ_CHECK(ParseZelParameterFile(written, again) == ZelFileParse::Ok, input);
    FUZZ_CHECK(again.driverCode == 7 && again.skippedLines.empty(), input);
    FUZZ_CHECK(again.rows == expected, input + "\nwritten back as " + fuzz::Quoted(written));
    return 0;
}
