// Formatting of texts from the database: whatever a text holds, it never reads past its arguments.
#include "core/TextFormat.h"

#include <gtest/gtest.h>

namespace {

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
    EXPECT_EQ(Format("%s %s %s", "only"), "only  ");
    EXPECT_EQ(Format("%n%p%q", 1), "%n%p%q");
    EXPECT_EQ(Format("trailing %", 1), "trailing %");
    EXPECT_EQ(Format("%99999999d", 1).size() < 3000, true);
}

} // namespace
