/*
 * Pins down, in two tables of text and expected result, how hexadecimal text becomes a 32-bit
 * value and which texts pass as numbers.
 */
#include "brellix/NumberText.h"

#include <gtest/gtest.h>

#include <string>

namespace brellix {
namespace {

// -1 is the result for refused text and also for FFFFFFFF; nine digits keep the last eight, and
// empty text gives 0.
TEST(NumberText, HexTextToValue) {
    const struct {
        const char* text;
        std::int32_t value;
    } cases[] = {
        {"1f", 31},
        {"FFFF", 65535},
        {"", 0},
        {"0x1F", -1},
        {"7fffffff", 0x7fffffff},
        {"FFFFFFFF", -1},
        {"123456789", 0x23456789},
        {"-1", -1},
        {"1.5", -1},
        {"aBc", 0xabc},
        {" 1", -1},
        {"10", 16},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HexTextToValue(c.text), c.value) << c.text;
}

// Hexadecimal digits pass, as do empty text, a lone sign and a lone point; a second point or a
// trailing sign fails.
TEST(NumberText, IsNumberText) {
    const struct {
        const char* text;
        bool number;
    } cases[] = {
        {"+1.5", true}, {"1+", false},  {"1.2.3", false}, {"0x10", false}, {"", true},
        {"-", true},    {"FfA0", true}, {"g", false},     {"1 ", false},   {".", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsNumberText(c.text), c.number) << c.text;
    // Characters are judged by their low 8 bits only.
    EXPECT_FALSE(IsNumberText(std::string("\xC3\xA9")));
}

} // namespace
} // namespace brellix
