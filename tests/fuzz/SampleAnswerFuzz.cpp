// The test page's readers of outside input: a block answer of the sampling reads and of the live
// positions, as the link hands it over (station, function, count, data, CRC), and the texts of the
// mode pages' number fields.
//
// Input: byte 0 picks the registers asked (1..50; 4 also reads it as the live positions); the rest
// is the answer, and as text the value of a field.
//
// Properties: a block is taken only with exactly 2n data bytes, and its data start at the fourth
// byte; the live positions only from 8 data bytes, as two big-endian 32-bit values, and a refused
// answer leaves them as they were. A field's number that is taken lies within the field's range,
// and a whole decimal one is the number the text shows.
#include "FuzzCheck.h"
#include "brellix/FieldRules.h"
#include "brellix/ZelSampling.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1)
        return 0;
    const std::size_t registers = data[0] % 50 + 1;
    const CByteVariant answer(data + 1, size - 1);
    const unsigned char* block = nullptr;
    const bool taken = brellix::BlockData(answer, registers, block);
    FUZZ_CHECK(taken == (size - 1 == 2 * registers + 5), "block of " + std::to_string(size - 1) + " bytes");
    if (taken)
        FUZZ_CHECK(block == answer.GetData() + 3, "data not at the fourth byte");

    std::int32_t command = 7, feedback = 9;
    const bool live = brellix::ParseLivePositions(answer, command, feedback);
    FUZZ_CHECK(live == (size - 1 == 13), "live positions from " + std::to_string(size - 1) + " bytes");
    if (live) {
        const auto be32 = [&](std::size_t at) {
            return static_cast<std::int32_t>((std::uint32_t{data[at]} << 24) |
                                             (std::uint32_t{data[at + 1]} << 16) |
                                             (std::uint32_t{data[at + 2]} << 8) | data[at + 3]);
        };
        FUZZ_CHECK(command == be32(4) && feedback == be32(8), "live positions misread");
    } else {
        FUZZ_CHECK(command == 7 && feedback == 9, "a refused answer changed the positions");
    }

    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    for (const brellix::FieldSpec& rule :
         {brellix::kInt16Field, brellix::ScaledInt16Field(2), brellix::ScaledInt16Field(3)}) {
        const brellix::FieldValue value = brellix::ReadField(text, rule);
        if (!value.Taken())
            continue;
        FUZZ_CHECK(value.value >= rule.min && value.value <= rule.max, "value outside its field's range");
        if (rule.kind == brellix::FieldKind::Decimal)
            FUZZ_CHECK(text.find(std::to_string(value.value < 0 ? -value.value : value.value)) !=
                               std::string::npos ||
                           value.value == 0,
                       "number " + std::to_string(value.value) + " not in the text");
    }
    return 0;
}
