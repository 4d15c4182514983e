// The auto-tuning lists: the stiffness numbers of a station, the item a stiffness value selects and
// the value an item stands for.
#include "params/TuningLists.h"

#include <gtest/gtest.h>

namespace {

TEST(TuningLists, StiffnessItemsOfAStation) {
    struct Case {
        int station;
        const char *first, *second, *last;
    } cases[] = {{17, "80", "79", "50"}, {1, "0", "1", "30"}, {16, "0", "1", "30"}, {18, "0", "1", "30"}};
    for (const Case& c : cases) {
        const std::vector<std::string> items = StiffnessItems(c.station);
        ASSERT_EQ(items.size(), 31u) << c.station;
        EXPECT_EQ(items[0], c.first) << c.station;
        EXPECT_EQ(items[1], c.second) << c.station;
        EXPECT_EQ(items.back(), c.last) << c.station;
    }
}

// The first item that begins with the value's text, from the second item on, then the first.
TEST(TuningLists, ItemAStiffnessValueSelects) {
    struct Case {
        int station, value, item;
    } cases[] = {
        {1, 0, 0},   {1, 1, 1},   {1, 3, 3},  {1, 12, 12},  {1, 30, 30}, {1, 31, -1},
        {1, -1, -1}, {17, 5, 21}, {17, 7, 1}, {17, 80, 0},  {17, 8, 0},  {17, 50, 30},
        {17, 0, -1}, {17, 6, 11}, {1, 2, 2},  {17, -1, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindStiffnessItem(StiffnessItems(c.station), c.value), c.item)
            << "station " << c.station << " value " << c.value;
    EXPECT_EQ(FindStiffnessItem({}, 3), -1);
}

TEST(TuningLists, ValueOfAStiffnessItem) {
    struct Case {
        const char* text;
        std::optional<int> value;
    } cases[] = {{"12", 12}, {"80", 80}, {"-3", -3}, {" 7 ", 7}, {"12a", std::nullopt}, {"", std::nullopt}};
    for (const Case& c : cases)
        EXPECT_EQ(StiffnessValue(c.text), c.value) << '"' << c.text << '"';
}

} // namespace
