/*
 * Holds the pin tables of the drive types and translates between pin function values and the texts
 * shown for them. Reading splits a value into a function code and a polarity bit and finds a text
 * for each; ComposeIoFunctionValue goes the other way, parsing the two texts back into one byte.
 * Both directions rely on IoFunctionCode, so the bracketed code in a text is what ties it to a
 * value. Apart from constant tables no state is kept.
 */
#include "params/IoFunctions.h"

#include "core/DriveRegisters.h"
#include "core/Helpers.h"
#include "core/LanguageManager.h"

namespace {

// The address is a register number in decimal text. Registers go up by two per parameter: in the
// common tables Pr4.00 is at 513, so Pr4.44 is at 513 + 2 * 44 = 601.
struct Pin {
    const char* address;
    const char* label;
};

// The common types: Pr4.00-Pr4.09 and Pr4.44-Pr4.49 for the inputs, Pr4.10-Pr4.15 for the outputs.
constexpr Pin kInputPins[] = {
    {"513", "Pr4.00 SI1"},  {"515", "Pr4.01 SI2"},  {"517", "Pr4.02 SI3"},  {"519", "Pr4.03 SI4"},
    {"521", "Pr4.04 SI5"},  {"523", "Pr4.05 SI6"},  {"525", "Pr4.06 SI7"},  {"527", "Pr4.07 SI8"},
    {"529", "Pr4.08 SI9"},  {"531", "Pr4.09 SI10"}, {"601", "Pr4.44 SI11"}, {"603", "Pr4.45 SI12"},
    {"605", "Pr4.46 SI13"}, {"607", "Pr4.47 SI14"}, {"609", "Pr4.48 SI15"}, {"611", "Pr4.49 SI16"}};
constexpr Pin kOutputPins[] = {{"533", "Pr4.10 SO1"}, {"535", "Pr4.11 SO2"}, {"537", "Pr4.12 SO3"},
                               {"539", "Pr4.13 SO4"}, {"541", "Pr4.14 SO5"}, {"543", "Pr4.15 SO6"}};
// Types 0x4000 and 0x6000.
constexpr Pin kOwnInputPins[] = {{"325", "Pr4.02 SI1"}, {"327", "Pr4.03 SI2"}, {"329", "Pr4.04 SI3"},
                                 {"331", "Pr4.05 SI4"}, {"333", "Pr4.06 SI5"}, {"335", "Pr4.07 SI6"},
                                 {"337", "Pr4.08 SI7"}, {"339", "Pr4.09 SI8"}, {"341", "Pr4.10 SI9"}};
// Carries on from the input registers of these types: Pr4.10 is at 341 and Pr4.11 at 343.
constexpr Pin kOwnOutputPins[] = {{"343", "Pr4.11 SO1"}, {"345", "Pr4.12 SO2"}, {"347", "Pr4.13 SO3"},
                                  {"349", "Pr4.14 SO4"}, {"351", "Pr4.15 SO5"}, {"353", "Pr4.16 SO6"},
                                  {"355", "Pr4.17 SO7"}, {"357", "Pr4.18 SO8"}};

// Pins and function texts are both chosen by this test, which keeps them from being mixed between
// the two sets.
bool HasOwnPins(std::int16_t driveType) {
    return driveType == DRIVE_TYPE_XK || driveType == DRIVE_TYPE_YB;
}

template <std::size_t N>
int AppendPins(const Pin (&pins)[N], std::vector<std::string>& addresses, std::vector<std::string>& labels) {
    for (const Pin& pin : pins) {
        addresses.emplace_back(pin.address);
        labels.emplace_back(pin.label);
    }
    // This is the total, not the number added: six pins appended to a list of four give 10. Both
    // lists grow in step, so they should start out equally long.
    return static_cast<int>(addresses.size());
}

// The text of the first id of the range whose code is `code`; the unknown-function text when none.
std::string FindFunctionName(int first, int last, int code) {
    // The callers pass codes from 0 to 0x7F, so a text without a valid code, which gives -1, can't
    // match. If two texts carry the same code, the lower id wins.
    for (int id = first; id <= last; ++id) {
        const std::string text = GetLangText(id);
        if (!text.empty() && IoFunctionCode(text) == code)
            return text;
    }
    return GetLangText(TEXT_UNKNOWN_IO_FUNCTION);
}

} // namespace

int GetInputPinList(std::vector<std::string>& addresses, std::vector<std::string>& labels,
                    std::int16_t driveType) {
    return HasOwnPins(driveType) ? AppendPins(kOwnInputPins, addresses, labels)
                                 : AppendPins(kInputPins, addresses, labels);
}

int GetOutputPinList(std::vector<std::string>& addresses, std::vector<std::string>& labels,
                     std::int16_t driveType) {
    return HasOwnPins(driveType) ? AppendPins(kOwnOutputPins, addresses, labels)
                                 : AppendPins(kOutputPins, addresses, labels);
}

std::string GetInputFunctionNameByIndex(int index, std::int16_t driveType) {
    if (HasOwnPins(driveType))
        return index >= 0 && index <= TEXT_OWN_INPUT_FUNCTION_LAST - TEXT_OWN_INPUT_FUNCTION_FIRST
                   ? GetLangText(TEXT_OWN_INPUT_FUNCTION_FIRST + index)
                   : std::string();
    // Bit k names code k, except the bits 24-31 of codes no input function has.
    if ((index >= 0 && index <= 23) || (index >= 32 && index <= 43))
        return GetLangText(TEXT_INPUT_FUNCTION_FIRST + index);
    // The first text stands in for bits that name nothing, so a caller can't detect them here by
    // an empty result as it can for the types with their own pins.
    return GetLangText(TEXT_INPUT_FUNCTION_FIRST);
}

std::string GetOutputFunctionNameByIndex(int index, std::int16_t driveType) {
    if (HasOwnPins(driveType))
        return index >= 0 && index <= TEXT_OWN_OUTPUT_FUNCTION_LAST - TEXT_OWN_OUTPUT_FUNCTION_FIRST
                   ? GetLangText(TEXT_OWN_OUTPUT_FUNCTION_FIRST + index)
                   : std::string();
    // The map bits of the common types and the texts they name; the outputs SD0-SD6 are named the
    // same in every language.
    static const char* const kSdNames[] = {"[23]SD0", "[24]SD1", "[25]SD2", "[26]SD3",
                                           "[27]SD4", "[28]SD5", "[29]SD6"};
    if (index >= 0 && index <= 18)
        return GetLangText(TEXT_OUTPUT_FUNCTION_FIRST + index);
    // These names carry a bracketed code like the table texts, so they parse the same way: bit 35
    // gives "[23]SD0", whose code is 0x23.
    if (index >= 35 && index <= 41)
        return kSdNames[index - 35];
    // From here the text ids no longer follow the bit numbers at a fixed distance: bit 32 gives
    // 90820 and bit 42 gives 90830.
    switch (index) {
    case 20:
        return GetLangText(90819);
    case 32:
    case 33:
    case 34:
        return GetLangText(90820 + index - 32);
    case 42:
        return GetLangText(90830);
    case 48:
        return GetLangText(90831);
    case 49:
        return GetLangText(90832);
    default:
        return GetLangText(TEXT_OUTPUT_FUNCTION_FIRST);
    }
}

std::string FindInputFunctionName(std::int16_t driveType, int value) {
    // Drops the polarity and the higher bits: 0x92 is looked up as 0x12. A failed read's -1
    // becomes 0x7F.
    const int code = value & 0x7F;
    return HasOwnPins(driveType)
               ? FindFunctionName(TEXT_OWN_INPUT_FUNCTION_FIRST, TEXT_OWN_INPUT_FUNCTION_LAST, code)
               : FindFunctionName(TEXT_INPUT_FUNCTION_FIRST, TEXT_INPUT_FUNCTION_LAST, code);
}

std::string FindOutputFunctionName(std::int16_t driveType, int value) {
    // Output ids don't run in step with the codes, so the code has to be searched for in the texts
    // rather than added to the first id.
    const int code = value & 0x7F;
    return HasOwnPins(driveType)
               ? FindFunctionName(TEXT_OWN_OUTPUT_FUNCTION_FIRST, TEXT_OWN_OUTPUT_FUNCTION_LAST, code)
               : FindFunctionName(TEXT_OUTPUT_FUNCTION_FIRST, TEXT_OUTPUT_FUNCTION_LAST, code);
}

std::string GetPolarityText(int value) {
    // A value of -1 has bit 7 set, so a failed read shows polarity 1.
    return GetLangText(value & 0x80 ? TEXT_POLARITY_1 : TEXT_POLARITY_0);
}

std::uint8_t ComposeIoFunctionValue(const std::string& functionText, const std::string& polarityText) {
    // A text that names no function (the unknown-function text, a damaged database text) gives no
    // function rather than a code made up from whatever its brackets hold.
    const int code = IoFunctionCode(functionText);
    if (code < 0)
        return 0;
    // A function "[12]" with a polarity "1:" gives 0x12 | 0x80 = 0x92. Any number other than 0 or
    // 1 discards the function too.
    switch (NumberBeforeColon(polarityText)) {
    case 0:
        return static_cast<std::uint8_t>(code);
    case 1:
        return static_cast<std::uint8_t>(code | 0x80);
    default:
        return 0;
    }
}

int IoFunctionCode(const std::string& text) {
    // The first "[" and the first "]" of the text, in this order, with hexadecimal digits between.
    const std::size_t open = text.find('['), close = text.find(']');
    // The last test refuses both an empty pair of brackets and a "]" that comes before the "[".
    if (open == std::string::npos || close == std::string::npos || close <= open + 1)
        return -1;
    int code = 0;
    for (std::size_t i = open + 1; i < close; ++i) {
        const int digit = HexDigitValue(text[i]);
        if (digit < 0)
            return -1;
        code = code * 16 + digit;
        // Testing after each digit stops a long run before it can overflow. "[2A]" goes from 2 to
        // 42, while "[80]" reaches 128 and is refused; leading zeros do no harm.
        if (code > 0x7F)
            return -1;
    }
    return code;
}

int NumberBeforeColon(const std::string& text) {
    const std::size_t colon = text.find(':');
    // A text without a number before a colon counts as 0, which ComposeIoFunctionValue takes as
    // polarity 0.
    if (colon == std::string::npos || colon == 0)
        return 0;
    return ReadDecimalPrefix(std::string_view(text).substr(0, colon));
}
