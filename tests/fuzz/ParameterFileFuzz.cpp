// The parameter file and its lines.
//
// Input: the bytes of a file. Properties: reading stops at a line of the file or reads them all;
// what it read, written to a file of its own and read again, gives back the same table, driver
// code and device type, with no bad line.
#include "FuzzCheck.h"
#include "core/DriveState.h"
#include "params/ParameterFile.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace {

testutil::TempDir* g_dir = nullptr;

std::string Entries(const ParameterFileContent& content) {
    std::string text;
    for (const ParameterFileEntry& e : content.entries)
        text += std::to_string(e.address) + "=" + std::to_string(e.value) + ":" +
                std::to_string(e.attribute) + " ";
    return text;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    g_dir = new testutil::TempDir;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string input = "file " + fuzz::Quoted(std::string(bytes));

    const ParameterFileContent content = ParseParameterFile(bytes);
    const std::size_t lines = SplitTextFileLines(bytes).size();
    FUZZ_CHECK(content.rejectedLine >= -1 && content.rejectedLine < static_cast<int>(lines), input);
    if (content.rejectedLine >= 0)
        FUZZ_CHECK(content.entries.size() <= static_cast<std::size_t>(content.rejectedLine), input);
    else
        FUZZ_CHECK(content.entries.size() + 3 == lines || (lines < 3 && content.entries.empty()), input);
    for (const ParameterFileEntry& e : content.entries)
        FUZZ_CHECK(e.address <= PARAMETER_FILE_MAX_ADDRESS, input + "\nentries " + Entries(content));

    // Into a table, out to a file, back into another table.
    g_DriverCode = 0;
    g_DriveModel = "Q";
    CParameterTable table;
    table.Allocate(PARAMETER_TABLE_SLOTS);
    ApplyParameterFile(content, table);
    const std::int32_t driverCode = g_DriverCode;
    const std::string deviceType = g_DriveModel;

    const std::string path = *g_dir / "round.qvr";
    FUZZ_CHECK(WriteParameterFile(path, table) == TextFileWrite::Written, input);
    g_DriverCode = 0;
    g_DriveModel.clear();
    CParameterTable again;
    again.Allocate(PARAMETER_TABLE_SLOTS);
    const ParameterFileReadResult read = ReadParameterFile(path, again);
    FUZZ_CHECK(read.status == TextFileRead::Read && read.rejectedLine == -1,
               input + "\nwritten back as " + fuzz::Quoted(testutil::ReadBytes(path)));
    FUZZ_CHECK(g_DriverCode == driverCode, input);
    fuzz::CheckDeviceTypeBack(deviceType, g_DriveModel, input);
    for (unsigned a = PARAMETER_FILE_FIRST; a <= PARAMETER_FILE_LAST; a += 2)
        FUZZ_CHECK(again.GetValue(a) == table.GetValue(a) && again.GetAttribute(a) == table.GetAttribute(a),
                   input + "\naddress " + std::to_string(a) + ": " + std::to_string(table.GetValue(a)) +
                       " read back as " + std::to_string(again.GetValue(a)));
    return 0;
}
