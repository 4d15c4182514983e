#pragma once
// Number texts typed into brellix's pages (parameter values, I/O function codes, object indexes,
// register addresses): hexadecimal without a prefix.
#include <cstdint>
#include <string_view>

namespace brellix {

// The hexadecimal value of the text: each digit shifts the value four bits left (bits shifted out
// of the 32 are lost, so of more than eight digits only the last eight count). Any character that
// is no hexadecimal digit, a "0x" prefix included, gives -1; the empty text gives 0.
std::int32_t HexTextToValue(std::string_view text);

// Whether the text looks like a number: every character (by its low 8 bits) a hexadecimal digit, a
// '+' or '-' in the first position, or the only '.' of the text. The empty text passes. A text
// with a sign or point passes but is no hexadecimal number: callers that go on to HexTextToValue
// must refuse those themselves.
bool IsNumberText(std::string_view text);

} // namespace brellix
