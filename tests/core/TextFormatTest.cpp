// Formatting of texts from the database: whatever a text holds, it never reads past its arguments.
#include "core/TextFormat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Checks the exact text that Format, FormatText and ListedItems produce when directives and
// arguments match and when they do not. Format takes its arguments directly, FormatText takes a
// string and a list of values, and ListedItems takes items plus a text whose %d receives the count
// of those left out. The tests share no state, so their order does not matter.
TEST(TextFormat, ConversionsTakeTheNextArgument) {
    EXPECT_EQ(Format("%d rows", 12), "12 rows");
    EXPECT_EQ(Format("IN:%d,OUT:%d", 8, 6), "IN:8,OUT:6");
    EXPECT_EQ(Format("%.2f", 1.23), "1.23");
    EXPECT_EQ(Format("0x%04X~0x%X", 255, -1), "0x00FF~0xFFFFFFFF");
    EXPECT_EQ(Format("%s\r\n  %s", "a", "b"), "a\r\n  b");
    EXPECT_EQ(Format("Err%03X", 0x2E1), "Err2E1");
    EXPECT_EQ(Format("[%-4s|%4s|%.2s]", "ab", "cd", "efg"), "[ab  |  cd|ef]");
    EXPECT_EQ(Format("100%%"), "100%");
    EXPECT_EQ(Format("%ld and %lld", 5, 6), "5 and 6");
}

TEST(TextFormat, MismatchedOrMissingArgumentsAreSafe) {
    EXPECT_EQ(Format("%s", 42), "42");
    EXPECT_EQ(Format("%d", "17x"), "17");
    // A directive without an argument expands to nothing, so the two spaces between the directives
    // remain.
    EXPECT_EQ(Format("%s %s %s", "only"), "only  ");
    // Unknown conversions are copied as they stand; %n in particular must never write through an
    // argument.
    EXPECT_EQ(Format("%n%p%q", 1), "%n%p%q");
    EXPECT_EQ(Format("trailing %", 1), "trailing %");
    // The width asks for 99999999 columns; the bound holds only if the formatter limits it.
    EXPECT_EQ(Format("%99999999d", 1).size() < 3000, true);
}

TEST(TextFormat, RealsOutsideTheIntegerRangeGiveTheNearestInteger) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* format;
        double value;
        const char* text;
    };
    // Reals are first cut or clamped to 64 bits. %d prints all of them, while %x, %X and %u keep
    // the low 32: 1e300 becomes 0x7FFFFFFFFFFFFFFF and shows ffffffff, and 4294967296 is 2^32 and
    // shows 0.
    const Case cases[] = {
        {"%d", 1e300, "9223372036854775807"},
        {"%d", -1e300, "-9223372036854775808"},
        {"%d", inf, "9223372036854775807"},
        {"%d", -inf, "-9223372036854775808"},
        {"%d", nan, "0"},
        {"%d", 9.3e18, "9223372036854775807"},
        {"%d", -2.5, "-2"},
        {"%X", nan, "0"},
        {"%x", 1e300, "ffffffff"},
        {"%X", -1e300, "0"},
        {"%u", 4294967296.0, "0"},
        {"[%c]", nan, "[]"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Format(c.format, c.value), c.text) << c.format << " " << c.value;
    EXPECT_EQ(Format("%c", 65.0), "A");
    // A text that holds a large number reads as the nearest 64-bit integer, too.
    EXPECT_EQ(Format("%d", "99999999999999999999999"), "9223372036854775807");
}

TEST(TextFormat, ADirectiveEndsAtTheTextsEndOrAZeroByte) {
    using namespace std::string_literals;
    // The directive is incomplete: copied as it stands, and no argument is taken.
    EXPECT_EQ(FormatText("a%5\0d%d"s, {std::int64_t{7}}), "a%5\0d7"s);
    EXPECT_EQ(FormatText("%\0"s, {std::int64_t{7}}), "%\0"s);
    EXPECT_EQ(FormatText("%-08.3\0s"s, {std::string("x")}), "%-08.3\0s"s);
    EXPECT_EQ(Format("end %-5.2", 1), "end %-5.2");
    EXPECT_EQ(Format("end %5l", 1), "end %5l");
}

// A box names a few items and counts the rest; a list of one more than it names is named whole.
TEST(TextFormat, ListedItemsNameAFewAndCountTheRest) {
    auto names = [](int n) {
        std::vector<std::string> items;
        for (int i = 1; i <= n; ++i)
            items.push_back("P" + std::to_string(i));
        return items;
    };
    // With 3 shown, a fourth item takes the line the count would need, so it is named; five items
    // leave 5 - 3 = 2 to count.
    const struct {
        int items;
        std::size_t shown;
        std::string text;
    } cases[] = {
        {0, 3, ""},
        {3, 3, "\n  P1\n  P2\n  P3"},
        {4, 3, "\n  P1\n  P2\n  P3\n  P4"},
        {5, 3, "\n  P1\n  P2\n  P3\n  and 2 more"},
        {127, 3, "\n  P1\n  P2\n  P3\n  and 124 more"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ListedItems(names(c.items), "and %d more", c.shown), c.text) << c.items;
    const std::string many = ListedItems(names(127), "and %d more");
    // Each entry begins with a newline, so there is one per named item and one for the count.
    EXPECT_EQ(std::count(many.begin(), many.end(), '\n'), static_cast<long>(kListedItems) + 1);
    EXPECT_EQ(ListedItems(names(2), "+%d", 1, "; "), "; P1; P2");
}

} // namespace
