/*
 * Reads the texts of the two value fields as 32-bit numbers and, through the same two readers,
 * works out what one field must show after the other changed.
 */
#include "brellix/ObjectText.h"

#include "brellix/FieldRules.h"

#include <limits>

namespace brellix {

std::optional<std::uint32_t> HexValueField(const std::string& text) {
    const FieldValue v = ReadField(text, kHex32Field);
    if (!v.Taken())
        return std::nullopt;
    return static_cast<std::uint32_t>(v.value);
}

std::optional<std::int32_t> DecimalValueField(const std::string& text) {
    // The signed limits refuse 4294967295, though it fits 32 bits: the bits FFFFFFFF are entered
    // here as -1.
    const FieldValue v = ReadField(text, DecimalField(std::numeric_limits<std::int32_t>::min(),
                                                      std::numeric_limits<std::int32_t>::max()));
    if (!v.Taken())
        return std::nullopt;
    return static_cast<std::int32_t>(v.value);
}

namespace {

// Both mirrors get this one pair, so a change to a reader above also changes how the fields follow
// each other.
const ValueFieldReaders kValueFields{HexValueField, DecimalValueField};

} // namespace

std::optional<std::string> DecimalMirrorOf(const std::string& hexText, const std::string& decimalText) {
    return MirrorHexToDecimal(hexText, decimalText, kValueFields);
}

std::optional<std::string> HexMirrorOf(const std::string& decimalText, const std::string& hexText) {
    return MirrorDecimalToHex(decimalText, hexText, kValueFields);
}

} // namespace brellix
