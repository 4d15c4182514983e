// The scope file reader.
//
// Input: the bytes of a file. Properties: the lines keep to the reader's limits, the content to the
// page's buffers; what was read, written again and read back gives the same channels, points and
// sample values (a content without rows is written as the header alone, which reads as no file).
#include "FuzzCheck.h"
#include "scope/ScopeFile.h"

#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string input = "file " + fuzz::Quoted(std::string(bytes));

    const std::vector<std::string> lines = ReadCsvLines(bytes);
    FUZZ_CHECK(lines.size() <= 10 + static_cast<std::size_t>(SCOPE_BUFFER_POINTS), input);
    for (const std::string& line : lines)
        FUZZ_CHECK(line.size() <= 3 * 127, input);
    ScopeFileContent content;
    if (!ParseScopeFile(lines, content))
        return 0;
    FUZZ_CHECK(content.framePoints >= 0 && content.framePoints <= SCOPE_BUFFER_POINTS, input);
    FUZZ_CHECK(content.receivePoints >= 0 && content.receivePoints <= SCOPE_BUFFER_POINTS, input);
    for (const auto& channel : content.samples)
        FUZZ_CHECK(channel.size() == static_cast<std::size_t>(SCOPE_BUFFER_POINTS), input);

    // A file without rows is its ten header lines, which the reader takes for no file.
    ScopeFileContent back;
    const bool readBack = ParseScopeFile(ReadCsvLines(FormatScopeFile(content)), back);
    FUZZ_CHECK(readBack == (content.receivePoints > 0), input);
    if (!readBack)
        return 0;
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
