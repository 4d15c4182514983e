// What brellix's alarm page takes from the drive and its object page and register monitor take from
// their edits: the alarm history block answer, and the hexadecimal and decimal field texts with the
// mirrors between the two value fields.
//
// Input: byte 0 picks the reader (0: history answer, 1: hexadecimal field, 2: decimal field,
// 3: the two value fields separated by the first NUL byte); the rest is the answer or the text.
//
// Properties: a history is taken only from an answer of at least 25 bytes whose byte count is 20,
// its codes the big-endian words from byte 3 on. A hexadecimal field of 16 or 32 bits is taken only
// from hexadecimal digits (blanks around them) within its range, and "%X" of its value reads back
// as the same value. A decimal field
// reads back from "%d" of its value as the same 32 bits. A mirror gives the other field a text
// that agrees with the changed one (or empties the decimal field for a hex text that is no value).
#include "FuzzCheck.h"
#include "brellix/AlarmLookup.h"
#include "brellix/FieldRules.h"
#include "brellix/ObjectText.h"

#include <cctype>
#include <cstdint>
#include <string>

namespace {

using namespace brellix;

void CheckHistory(const std::uint8_t* data, std::size_t size) {
    const CByteVariant answer(data, size);
    const auto codes = HistoryCodesOf(answer);
    const bool whole = size >= 25 && data[2] == 20;
    FUZZ_CHECK(codes.has_value() == whole, fuzz::Hex(data, size));
    if (!codes)
        return;
    for (std::size_t k = 0; k < codes->size(); ++k)
        FUZZ_CHECK((*codes)[k] == (data[3 + 2 * k] << 8 | data[4 + 2 * k]), fuzz::Hex(data, size));
}

void CheckHex(const std::string& text) {
    for (const FieldSpec& rule : {kHex16Field, kHex32Field}) {
        const FieldValue value = ReadField(text, rule);
        if (!value.Taken())
            continue;
        const std::size_t first = text.find_first_not_of(" \t\n\v\f\r");
        const std::size_t last = text.find_last_not_of(" \t\n\v\f\r");
        for (std::size_t i = first; i <= last; ++i)
            FUZZ_CHECK(std::isxdigit(static_cast<unsigned char>(text[i])), fuzz::Quoted(text));
        FUZZ_CHECK(value.value >= rule.min && value.value <= rule.max, fuzz::Quoted(text));
        const FieldValue back = ReadField(HexValueText(static_cast<std::int32_t>(value.value)), rule);
        FUZZ_CHECK(back.Taken() && back.value == value.value, fuzz::Quoted(text));
    }
}

void CheckDecimal(const std::string& text) {
    const auto value = DecimalValueField(text);
    if (value)
        FUZZ_CHECK(DecimalValueField(DecimalValueText(*value)) == value, fuzz::Quoted(text));
}

void CheckMirrors(const std::string& hexText, const std::string& decimalText) {
    const std::string shown = fuzz::Quoted(hexText) + " / " + fuzz::Quoted(decimalText);
    if (const auto decimal = DecimalMirrorOf(hexText, decimalText)) {
        const auto hex = HexValueField(hexText);
        if (hex)
            FUZZ_CHECK(DecimalValueField(*decimal) == static_cast<std::int32_t>(*hex), shown);
        else
            FUZZ_CHECK(decimal->empty(), shown);
    }
    if (const auto hex = HexMirrorOf(decimalText, hexText)) {
        const auto decimal = DecimalValueField(decimalText);
        FUZZ_CHECK(decimal && HexValueField(*hex) == static_cast<std::uint32_t>(*decimal), shown);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1)
        return 0;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    switch (data[0] % 4) {
    case 0:
        CheckHistory(data + 1, size - 1);
        break;
    case 1:
        CheckHex(text);
        break;
    case 2:
        CheckDecimal(text);
        break;
    default: {
        const std::size_t nul = text.find('\0');
        CheckMirrors(text.substr(0, nul), nul == std::string::npos ? "" : text.substr(nul + 1));
        break;
    }
    }
    return 0;
}
