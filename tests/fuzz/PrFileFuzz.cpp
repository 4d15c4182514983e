// The PR file and its lines.
//
// Input: the bytes of a file. Properties: reading stops at a line of the file or reads them all;
// every word it takes lies in the PR area; a block counts as whole only when a line set each of its
// registers, and all blocks are whole exactly when every register was set; what it read, written to a file of
// its own and read again, gives back the same image, driver code and device type, with no bad line.
#include "FuzzCheck.h"
#include "core/DriveState.h"
#include "pr/PrFile.h"

#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

namespace {

testutil::TempDir* g_dir = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    g_dir = new testutil::TempDir;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string input = "file " + fuzz::Quoted(std::string(bytes));

    const PrFileContent content = ParsePrFile(bytes);
    const std::size_t lines = SplitTextFileLines(bytes).size();
    FUZZ_CHECK(content.rejectedLine >= -1 && content.rejectedLine < static_cast<int>(lines), input);
    FUZZ_CHECK(content.rejectedLine == -1 ? content.linesTaken == static_cast<int>(lines)
                                          : content.linesTaken == content.rejectedLine,
               input);
    FUZZ_CHECK(content.words.size() + 2 == static_cast<std::size_t>(content.linesTaken) ||
                   (content.linesTaken < 2 && content.words.empty()),
               input);
    std::set<unsigned> set;
    for (const auto& [reg, word] : content.words) {
        FUZZ_CHECK(CPrParameter::InArea(reg), input + "\nregister " + std::to_string(reg));
        set.insert(reg);
    }
    const std::array<bool, PR_BLOCKS> whole = WholePrBlocks(content);
    bool allWhole = true;
    for (int block = 0; block < PR_BLOCKS; ++block) {
        bool held = true;
        for (int i = 0; i < PrBlockRegisters(block); ++i)
            held = held && set.count(PrBlockFirst(block) + static_cast<unsigned>(i)) > 0;
        FUZZ_CHECK(whole[static_cast<std::size_t>(block)] == held,
                   input + "\nblock " + std::to_string(block));
        allWhole = allWhole && held;
    }
    FUZZ_CHECK(PrRegistersSet(content) == static_cast<int>(set.size()), input);
    FUZZ_CHECK(allWhole == (set.size() == PR_AREA_REGISTERS), input);

    // Into an image, out to a file, back into another image.
    g_DriverCode = 0;
    g_DriveModel = "Q";
    CPrParameter image;
    image.Init();
    ApplyPrFile(content, image);
    const std::int32_t driverCode = g_DriverCode;
    const std::string deviceType = g_DriveModel;

    const std::string path = *g_dir / "round.Pr";
    FUZZ_CHECK(WritePrFile(path, image) == TextFileWrite::Written, input);
    g_DriverCode = 0;
    g_DriveModel.clear();
    CPrParameter again;
    again.Init();
    const PrFileReadResult read = ReadPrFile(path, again);
    FUZZ_CHECK(read.status == TextFileRead::Read && read.rejectedLine == -1 && read.linesTaken == 514,
               input + "\nwritten back as " + fuzz::Quoted(testutil::ReadBytes(path)));
    FUZZ_CHECK(g_DriverCode == driverCode, input);
    fuzz::CheckDeviceTypeBack(deviceType, g_DriveModel, input);
    FUZZ_CHECK(again == image, input);
    return 0;
}
