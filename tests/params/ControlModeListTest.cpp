// The control mode list: the mode an item text names, the items a mode mask offers, finding the
// item of a mode, and the shipped names of the modes and the texts of the control mode, gear,
// pulse output and fieldbus pages in both languages.
#include "params/ControlModeList.h"
#include "common/LanguageTexts.h"
#include "core/Database.h"
#include "core/LanguageManager.h"
#include "params/ParamAddress.h"
#include "platform/Paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

using ShippedTexts = testutil::LanguageTexts;

TEST(ControlModeList, ModeOfAnItemText) {
    const struct {
        const char* text;
        int mode;
    } cases[] = {
        {"0:Position mode", 0},
        {"9:EtherCAT mode", 9},
        {"10:CANopen mode", 10},
        {" 3:with a blank first", 3},
        {"4:two:colons", 4},      // the number before the first ':'
        {"12abc:more", 12},       // the leading number of what stands before it
        {"Position mode", -1},    // no ':'
        {":0 Position mode", -1}, // ':' first
        {"", -1},
        {"abc:def", -1},               // no number before the ':'
        {"-2:negative", -1},           // no mode is negative
        {"99999999999:too large", -1}, // beyond 32 bits
    };
    for (const auto& c : cases)
        EXPECT_EQ(ControlModeOfText(c.text), c.mode) << '"' << c.text << '"';
}

// Texts k:name for every mode, but for the ids given in `texts`.
std::function<std::string(int)> Names(std::map<int, std::string> texts = {}) {
    return [texts](int id) {
        auto it = texts.find(id);
        return it != texts.end() ? it->second : std::to_string(id - TEXT_CONTROL_MODE_FIRST) + ":mode";
    };
}

std::vector<int> Modes(const std::vector<ControlModeItem>& items) {
    std::vector<int> modes;
    for (const ControlModeItem& item : items)
        modes.push_back(item.mode);
    return modes;
}

TEST(ControlModeList, ItemsOfAMask) {
    const struct {
        const char* what;
        std::uint32_t mask;
        std::map<int, std::string> texts;
        std::vector<int> modes;
    } cases[] = {
        {"bits 0, 1, 2 and 9", 0x0207, {}, {0, 1, 2, 9}},
        {"every mode", 0x07FF, {}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {"a failed read: every bit", 0xFFFFFFFF, {}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {"no mode", 0, {}, {}},
        {"only bits above mode 10", 0xFFFFF800, {}, {}},
        {"an empty name is left out", 0x07FF, {{95007, ""}, {95010, ""}}, {0, 1, 2, 3, 4, 5, 6, 8, 9}},
        {"a name without a number is offered, naming no mode", 0x0003, {{95001, "Speed mode"}}, {0, -1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<ControlModeItem> items = ControlModeItems(c.mask, Names(c.texts));
        EXPECT_EQ(Modes(items), c.modes);
        for (const ControlModeItem& item : items)
            EXPECT_EQ(ControlModeOfText(item.text), item.mode);
    }
}

TEST(ControlModeList, FindsTheFirstItemOfAMode) {
    const std::vector<ControlModeItem> items =
        ControlModeItems(0x0217, Names({{95001, "1:first"}, {95002, "1:second"}, {95004, "no number"}}));
    ASSERT_EQ(Modes(items), (std::vector<int>{0, 1, 1, -1, 9}));
    EXPECT_EQ(FindControlModeItem(items, 9), 4);
    EXPECT_EQ(FindControlModeItem(items, 1), 1);
    EXPECT_EQ(FindControlModeItem(items, 5), -1);  // not offered
    EXPECT_EQ(FindControlModeItem(items, -1), -1); // a failed read names no item
}

TEST(ControlModeList, ShippedNamesAndPageTextsInBothLanguages) {
    for (int language : {4, 9}) {
        SCOPED_TRACE(language);
        ShippedTexts texts(language);
        // Every mode is named, and its name begins with its number and ':'.
        const std::vector<ControlModeItem> items = ControlModeItems(0x07FF);
        ASSERT_EQ(items.size(), static_cast<std::size_t>(CONTROL_MODE_COUNT));
        for (int k = 0; k < CONTROL_MODE_COUNT; ++k) {
            EXPECT_EQ(items[static_cast<std::size_t>(k)].mode, k);
            EXPECT_EQ(items[static_cast<std::size_t>(k)].text.rfind(std::to_string(k) + ":", 0), 0u);
        }
        // The labels and texts of the pages.
        std::vector<int> ids = {42900, 42901};
        for (int id = 42800; id <= 42810; ++id)
            ids.push_back(id);
        for (int nn : {1, 8, 9, 10, 11, 12, 23, 24, 25})
            ids.push_back(PARAM_TEXT_ID_RULE(0, nn));
        for (int id : ids)
            EXPECT_FALSE(GetLangText(id).empty()) << id;
        // Labels that stand side by side on the gear page differ.
        for (int a : {42800, 42803})
            EXPECT_NE(GetLangText(a), GetLangText(42806)) << a;
        EXPECT_NE(GetLangText(42801), GetLangText(42802));
        EXPECT_NE(GetLangText(42804), GetLangText(42805));
    }
}

} // namespace
