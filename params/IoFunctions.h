#pragma once
// The digital pins of a drive and the names of their functions: which pins the drive type has and
// at which register each pin's function parameter sits, the name of a function by its place in
// the drive's map of supported functions or by a parameter value, and the value composed again
// from the texts a row of an assignment list shows.
//
// A pin function value holds the function code in bits 0-6 and the polarity in bit 7; bits 8-31
// are ignored when read and written as 0. Drive types 0x4000 and 0x6000 have pins and function
// numbering of their own; every other type has the common set. The function texts come from the
// language table and begin with their code in hexadecimal between square brackets ("[2A]..."):
// the code of a function is always taken from its text, never from a table beside it.
#include <cstdint>
#include <string>
#include <vector>

// Text ids of the function names and of the texts around them.
constexpr int TEXT_INPUT_FUNCTION_FIRST = 90600; // common types: 90600 + code, codes 0x00-0x2B
constexpr int TEXT_INPUT_FUNCTION_LAST = 90643;
constexpr int TEXT_OUTPUT_FUNCTION_FIRST = 90800; // common types
constexpr int TEXT_OUTPUT_FUNCTION_LAST = 90832;
constexpr int TEXT_OWN_INPUT_FUNCTION_FIRST = 90850; // types 0x4000 and 0x6000
constexpr int TEXT_OWN_INPUT_FUNCTION_LAST = 90872;
constexpr int TEXT_OWN_OUTPUT_FUNCTION_FIRST = 91000; // types 0x4000 and 0x6000
constexpr int TEXT_OWN_OUTPUT_FUNCTION_LAST = 91012;
constexpr int TEXT_POLARITY_0 = 43010;          // begins "0:"
constexpr int TEXT_POLARITY_1 = 43011;          // begins "1:"
constexpr int TEXT_UNKNOWN_IO_FUNCTION = 43804; // a code no function text carries

// Appends the input pins of the drive type (register address of the pin's function parameter as
// decimal text, and the pin's label) to the two lists, which are not cleared first; the number of
// entries `addresses` holds afterwards. Entry i is pin i, bit i of the pin state registers.
int GetInputPinList(std::vector<std::string>& addresses, std::vector<std::string>& labels,
                    std::int16_t driveType);
// The same for the output pins.
int GetOutputPinList(std::vector<std::string>& addresses, std::vector<std::string>& labels,
                     std::int16_t driveType);

// The name of bit `index` of the drive's map of supported input (output) functions. The index is
// a place in the map, not a function code. Empty for a bit that names nothing on types 0x4000 and
// 0x6000; the no-function text for such a bit on the other types.
std::string GetInputFunctionNameByIndex(int index, std::int16_t driveType);
std::string GetOutputFunctionNameByIndex(int index, std::int16_t driveType);

// The input (output) function text whose code equals the value's bits 0-6, or the text for an
// unknown function when no text carries that code (also for -1, a failed read).
std::string FindInputFunctionName(std::int16_t driveType, int value);
std::string FindOutputFunctionName(std::int16_t driveType, int value);

// The polarity text of a pin function value: that of polarity 1 when bit 7 is set.
std::string GetPolarityText(int value);

// The low byte of a pin function value from a function text and a polarity text as a row shows
// them. 0 (no function, polarity 0) when the function text carries no code or the polarity text
// names neither 0 nor 1.
std::uint8_t ComposeIoFunctionValue(const std::string& functionText, const std::string& polarityText);

// The function code a text carries: the hexadecimal digits between its first "[" and its first
// "]". -1 (no code) when either is missing, the "]" stands before the "[", nothing or anything
// but hexadecimal digits stands between them, or the code does not fit in bits 0-6.
int IoFunctionCode(const std::string& text);

// The number a text such as a polarity or a pin state ("1:...") begins with: the decimal value of
// the characters before the first ":", 0 when there is no ":" or it stands first.
int NumberBeforeColon(const std::string& text);
