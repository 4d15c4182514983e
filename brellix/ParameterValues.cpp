/*
 * Converts between the text of list cells and raw register values, with no state kept between
 * calls. One group shows a 16-bit register as signed, unsigned or single-bit text and packs edited
 * bit rows back into their shared register. The other picks texts for I/O parameters, reads the
 * number in front of an item's colon and merges the chosen settings into a packed I/O value. Names
 * decide which bit or pin a row stands for, so display and write-back must classify them alike.
 */
#include "brellix/ParameterValues.h"

#include "brellix/NumberText.h"
#include "core/Helpers.h"
#include "core/TypedNumbers.h"

#include <cctype>

namespace brellix {

namespace {

std::string Upper(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// An empty key is in no text: a language without the word names no row by it.
bool Holds(const std::string& text, std::string_view key) {
    return !key.empty() && text.find(key) != std::string::npos;
}

} // namespace

int CellNumber(std::string_view text) {
    return ReadDecimalPrefix(text);
}

// The cast wraps modulo 65536, so a number of -1 becomes 65535, the same register pattern that the
// signed display shows as -1.
std::uint16_t CellRegister(std::string_view text) {
    return static_cast<std::uint16_t>(CellNumber(text));
}

// The tests run in order: a name holding both EDGE and MODE gives bit 1. Only the name is put in
// upper case here, so the keys must arrive that way to match.
int SharedBitOfName(std::string_view name, const SharedBitKeys& keys) {
    const std::string upper = Upper(name);
    if (Holds(upper, keys.edge) || Holds(upper, "EDGE"))
        return 1;
    if (Holds(upper, keys.mode) || Holds(upper, "MODE"))
        return 0;
    if (Holds(upper, keys.direction) || Holds(upper, "DIRECTION"))
        return 2;
    return -1;
}

std::string FormatParameterValue(std::uint16_t address, std::string_view name, std::uint16_t value,
                                 bool isUnsigned, bool isSharedBits, const SharedBitKeys& keys) {
    (void)address;
    // Unsigned wins over shared bits. A value of 65535 shows as 65535 here, but as -1 through the
    // signed fallback.
    if (isUnsigned)
        return std::to_string(value);
    if (isSharedBits) {
        // With value 5 (binary 101), the mode row shows 1, edge 0 and direction 1. A name that
        // matches no bit falls through to the whole signed number.
        const int bit = SharedBitOfName(name, keys);
        if (bit >= 0)
            return std::to_string((value >> bit) & 1);
    }
    return std::to_string(static_cast<std::int16_t>(value));
}

std::uint16_t ComposeSharedBits(const std::vector<std::pair<std::string, std::string>>& rows,
                                const SharedBitKeys& keys, std::uint16_t drive) {
    // Start from the drive's own bits so that one without a listed row keeps its state; of several
    // rows for the same bit, the last wins.
    int e = (drive >> 1) & 1, m = drive & 1, d = (drive >> 2) & 1;
    for (const auto& [name, value] : rows) {
        switch (SharedBitOfName(name, keys)) {
        case 1:
            e = CellNumber(value);
            break;
        case 0:
            m = CellNumber(value);
            break;
        case 2:
            d = CellNumber(value);
            break;
        default:
            break;
        }
    }
    const unsigned bits =
        ((static_cast<unsigned>(d) * 2 | static_cast<unsigned>(e)) * 2) | static_cast<unsigned>(m);
    // Bits 3 to 15 come from the drive unchanged. With drive 0x15 and a direction row of 0, bits
    // is 1 and the result 0x11.
    return static_cast<std::uint16_t>((drive & ~0x7u) | bits);
}

bool IsIoFunctionParameter(std::int16_t driverCode, std::uint16_t address) {
    return driverCode >= 0x100 && driverCode <= 0x102 && address >= 101 && address <= 120;
}

IoPin IoPinOfName(std::string_view name) {
    const std::string upper = Upper(name);
    if (Holds(upper, "SI"))
        return IoPin::Input;
    if (Holds(upper, "SO"))
        return IoPin::Output;
    return IoPin::None;
}

std::pair<int, int> IoFunctionTextIds(std::int16_t driverCode, IoPin pin) {
    if (pin == IoPin::None)
        return {0, 0};
    const bool input = pin == IoPin::Input;
    if (driverCode == 0x100 || driverCode == 0x101)
        return input ? std::pair{40020, 40028} : std::pair{40030, 40033};
    if (driverCode == 0x102)
        return input ? std::pair{40040, 40054} : std::pair{40060, 40066};
    return {0, 0};
}

// The number before each colon is the filter code, 0 to 15, the range ComposeIoValue accepts.
const std::vector<std::string>& IoFilterTimeItems() {
    static const std::vector<std::string> items = {
        "0:1ms",  "1:2ms",  "2:3ms",   "3:4ms",   "4:5ms",   "5:6ms",    "6:8ms",    "7:10ms",
        "8:15ms", "9:20ms", "10:30ms", "11:40ms", "12:50ms", "13:100ms", "14:200ms", "15:500ms",
    };
    return items;
}

std::optional<std::int32_t> ItemHexPrefix(std::string_view item) {
    const std::size_t colon = item.find(':');
    if (colon == std::string_view::npos || colon == 0)
        return std::nullopt;
    return HexTextToValue(item.substr(0, colon));
}

std::optional<std::int32_t> ItemDecimalPrefix(std::string_view item) {
    const std::size_t colon = item.find(':');
    if (colon == std::string_view::npos || colon == 0)
        return std::nullopt;
    return CellNumber(item.substr(0, colon));
}

// A function or filter that is absent or out of range leaves its old bits alone, while the
// connection bit is set or cleared on every call. Each field is masked out before the new one is
// merged, or old bits would remain.
std::int32_t ComposeIoValue(std::int32_t value, std::optional<std::int32_t> function, bool connectionB,
                            std::optional<std::int32_t> filter) {
    if (function && *function >= 0 && *function <= kIoFunctionMask)
        value = (value & ~kIoFunctionMask) | *function;
    value = connectionB ? (value | kIoConnectionB) : (value & ~kIoConnectionB);
    if (filter && *filter >= 0 && *filter <= 15)
        value = (value & ~kIoFilterMask) | (*filter << kIoFilterShift);
    return value;
}

// Empty text counts as 0, while text that does not parse gives no value. FFFFFFFF comes back as -1
// with the same bits.
std::optional<std::int32_t> IoValueOfText(std::string_view text) {
    if (text.empty())
        return 0;
    if (const std::optional<std::uint32_t> value = ParseHexField(std::string(text), 0xFFFFFFFFu))
        return static_cast<std::int32_t>(*value);
    return std::nullopt;
}

} // namespace brellix
