#pragma once
// Parameters are named Pr g.nn (group g 0..7, number nn 0..63). Pr g.nn is the signed 32-bit value
// of the register pair 0x80·g + 2·nn (high word) and 0x80·g + 2·nn + 1 (low word), addressed by
// the odd register; its label is the language text 60000 + 100·g + nn.
#include <string>

constexpr unsigned short PARAM_ADDRESS_RULE(int group, int number) {
    return static_cast<unsigned short>(0x80 * group + 2 * number + 1);
}

constexpr int PARAM_TEXT_ID_RULE(int group, int number) {
    return 60000 + 100 * group + number;
}

// The inverse: group and number of a parameter's (odd) address.
constexpr int ParamGroupOf(unsigned address) {
    return static_cast<int>(address >> 7);
}
constexpr int ParamNumberOf(unsigned address) {
    return static_cast<int>((address & 0x7F) >> 1);
}

// The name of a parameter's (odd) address, as "Pr4.07".
inline std::string ParamLabel(unsigned address) {
    const int number = ParamNumberOf(address);
    return "Pr" + std::to_string(ParamGroupOf(address)) + "." + (number < 10 ? "0" : "") +
           std::to_string(number);
}

static_assert(PARAM_ADDRESS_RULE(7, 15) == 927);
static_assert(PARAM_ADDRESS_RULE(5, 21) == 0x2AB);
static_assert(PARAM_TEXT_ID_RULE(5, 22) == 60522);
static_assert(ParamGroupOf(927) == 7 && ParamNumberOf(927) == 15);
