// The drive's identification text, as its registers give it.
//
// Input: the register bytes. Properties: model and variant are fields of the text (no '_' in
// them, found in the converted text) and valid UTF-8, whatever bytes the drive sent.
#include "FuzzCheck.h"
#include "app/DriveIdentity.h"
#include "core/Helpers.h"

#include <cstdint>
#include <string>

namespace {

bool IsUtf8(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const std::size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (n == 0 || i + n > text.size())
            return false;
        for (std::size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
                return false;
        i += n;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const DriveIdText id = ParseDriveIdText(data, size);
    std::string raw;
    for (std::size_t i = 0; i < size && data[i]; ++i)
        raw += static_cast<char>(data[i]);
    const std::string text = AnsiToWide(raw);
    const std::string input = "text " + fuzz::Quoted(raw) + " model " + fuzz::Quoted(id.model) + " variant " +
                              fuzz::Quoted(id.variant);
    for (const std::string* field : {&id.model, &id.variant}) {
        FUZZ_CHECK(field->find('_') == std::string::npos, input);
        FUZZ_CHECK(text.find(*field) != std::string::npos, input);
        FUZZ_CHECK(IsUtf8(*field), input);
    }
    if (!id.variant.empty())
        FUZZ_CHECK(text.find(id.model + "_" + id.variant + "_") != std::string::npos, input);
    return 0;
}
