// The formatting of database texts.
//
// Input: the format text, then arguments (each a kind byte and its value: any 64-bit integer,
// any double including NaN and the infinities, or a text). Properties: no undefined behaviour or
// memory fault whatever the text asks for; a text without directives comes out as it is.
#include "FuzzCheck.h"
#include "core/TextFormat.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    const std::string format = in.ConsumeRandomLengthString(256);
    std::vector<FormatArg> args;
    while (in.remaining_bytes() > 0 && args.size() < 6) {
        switch (in.ConsumeIntegralInRange(0, 2)) {
        case 0:
            args.emplace_back(in.ConsumeIntegral<std::int64_t>());
            break;
        case 1:
            args.emplace_back(std::bit_cast<double>(in.ConsumeIntegral<std::uint64_t>()));
            break;
        default:
            args.emplace_back(in.ConsumeRandomLengthString(64));
            break;
        }
    }
    const std::string out = FormatText(format, args);
    if (format.find('%') == std::string::npos && format.find('\0') == std::string::npos)
        FUZZ_CHECK(out == format, "format " + fuzz::Quoted(format) + " gave " + fuzz::Quoted(out));
    return 0;
}
