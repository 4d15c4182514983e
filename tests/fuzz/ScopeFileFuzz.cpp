// The scope file reader.
//
// Input: the bytes of a file. Properties: the lines keep to the reader's limits, the content to the
// page's buffers; a refused file names a line it has (or, too short, holds no row) and leaves the
// content as it was; a plotted one has no more rows than it promised, and written again and read
// back it gives the same channels, points and sample values.
#include "FuzzCheck.h"
#include "scope/ScopeFile.h"

#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string input = "file " + fuzz::Quoted(std::string(bytes));

    std::vector<int> cutLines;
    const std::vector<std::string> lines = ReadCsvLines(bytes, &cutLines);
    FUZZ_CHECK(lines.size() <= 10 + static_cast<std::size_t>(SCOPE_BUFFER_POINTS), input);
    for (const std::string& line : lines)
        FUZZ_CHECK(line.size() <= 3 * 127, input);
    for (int cut : cutLines)
        FUZZ_CHECK(cut >= 0 && cut < static_cast<int>(lines.size()), input);
    ScopeFileContent content;
    content.framePoints = -77;
    const ScopeFileCheck check = ParseScopeFile(lines, content, cutLines);
    if (!check.Plotted()) {
        FUZZ_CHECK(content.framePoints == -77, input);
        if (check.fault == ScopeFileFault::TooShort)
            FUZZ_CHECK(check.lines <= 10, input);
        else
            FUZZ_CHECK(check.line >= 0 && check.line < static_cast<int>(lines.size()), input);
        return 0;
    }
    FUZZ_CHECK(content.framePoints >= 1 && content.framePoints <= SCOPE_BUFFER_POINTS, input);
    FUZZ_CHECK(content.receivePoints >= 1 && content.receivePoints == check.rowsRead, input);
    FUZZ_CHECK(check.rowsRead <= check.rowsPromised && check.rowsPromised <= SCOPE_BUFFER_POINTS, input);
    for (const auto& channel : content.samples)
        FUZZ_CHECK(channel.size() == static_cast<std::size_t>(SCOPE_BUFFER_POINTS), input);

    // Written again and read back: the same file, whole.
    ScopeFileContent back;
    const ScopeFileCheck again = ReadScopeFile(FormatScopeFile(content), back);
    FUZZ_CHECK(again.Plotted() && again.rowsRead == again.rowsPromised, input);
    FUZZ_CHECK(back.channels == content.channels, input);
    FUZZ_CHECK(back.framePoints == content.framePoints, input);
    FUZZ_CHECK(back.receivePoints == content.receivePoints, input);
    FUZZ_CHECK(back.SingleFrame() == content.SingleFrame(), input);
    for (int k = 0; k < SCOPE_CHANNELS; ++k)
        for (int i = 0; i < content.receivePoints; ++i)
            FUZZ_CHECK(back.samples[k][i] == content.samples[k][i],
                       input + "\nrow " + std::to_string(i) + " channel " + std::to_string(k + 1));
    return 0;
}
