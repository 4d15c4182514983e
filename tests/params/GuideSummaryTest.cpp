// What the set-up wizard's summary says: the command mode line by control mode and the value that
// decides it, the names of the control modes, the command page of each mode; and the wizard's and
// its two sister pages' texts in both languages of the shipped database.
#include "params/GuideSummary.h"
#include "common/LanguageTexts.h"
#include "core/Database.h"
#include "core/LanguageManager.h"
#include "params/ControlModeList.h"
#include "params/ParamAddress.h"
#include "platform/Paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

using ShippedTexts = testutil::LanguageTexts;

TEST(GuideSummary, CommandModeTextByModeAndValue) {
    const struct {
        int mode, value, text; // text 0: "--"
    } cases[] = {
        // Position: Pr0.07.
        {0, 0, 43700},
        {0, 3, 43700},
        {0, 1, 43701},
        {0, 2, 43702},
        {0, 4, 43704},
        {0, -1, 43704}, // the read failed
        // Speed: Pr3.00, the speed source names.
        {1, 0, 95020},
        {1, 1, 95021},
        {1, 2, 95022},
        {1, 3, 95023},
        {1, 4, 43704},
        {1, -1, 43704},
        // Torque: Pr3.17.
        {2, 0, 42400},
        {2, 2, 42401},
        {2, 1, 43704},
        {2, -1, 43704},
        // Every other mode, a failed read of Pr0.01 included, has no command mode line of its own.
        {3, 0, 0},
        {6, 1, 0},
        {9, 0, 0},
        {10, 2, 0},
        {-1, 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GuideCommandModeTextId(c.mode, c.value), c.text) << c.mode << ' ' << c.value;

    EXPECT_EQ(GuideCommandModeAddress(0), PARAM_ADDRESS_RULE(0, 7));
    EXPECT_EQ(GuideCommandModeAddress(1), PARAM_ADDRESS_RULE(3, 0));
    EXPECT_EQ(GuideCommandModeAddress(2), PARAM_ADDRESS_RULE(3, 17));
    for (int mode : {-1, 3, 6, 8, 9, 10})
        EXPECT_EQ(GuideCommandModeAddress(mode), 0) << mode;
}

TEST(GuideSummary, CommandPageOfEachMode) {
    const struct {
        int mode;
        GuideCommandPage page;
    } cases[] = {
        {0, GuideCommandPage::Position},  {1, GuideCommandPage::Speed},    {2, GuideCommandPage::Torque},
        {3, GuideCommandPage::Position},  {6, GuideCommandPage::Position}, {7, GuideCommandPage::Position},
        {8, GuideCommandPage::CANopen},   {9, GuideCommandPage::EtherCAT}, {10, GuideCommandPage::Position},
        {-1, GuideCommandPage::Position}, // nothing selected
    };
    for (const auto& c : cases)
        EXPECT_EQ(GuideCommandPageFor(c.mode), c.page) << c.mode;
}

TEST(GuideSummary, ControlModeNamesAndPageTextsInBothLanguages) {
    for (int language : {4, 9}) {
        SCOPED_TRACE(language);
        ShippedTexts texts(language);
        // Modes 0, 1, 2, 6, 8 and 9 by their names; the others, and values outside the modes, not.
        for (int mode : {0, 1, 2, 6, 8, 9}) {
            EXPECT_EQ(GuideControlModeName(mode), GetLangText(TEXT_CONTROL_MODE_FIRST + mode)) << mode;
            EXPECT_EQ(ControlModeOfText(GuideControlModeName(mode)), mode);
        }
        for (int mode : {3, 4, 5, 7, 10, 11, -1, 0x7FFFFFFF})
            EXPECT_EQ(GuideControlModeName(mode), "Unknown Mode") << mode;

        // Every text of the wizard, its save page and the control command and gear pages.
        std::vector<int> ids = {43736, 39030, 43600, 40524, 40525, 40526, 43000, 43001, 43002, 43004,
                                43700, 43701, 43702, 43704, 42400, 42401, 39039, 45020, 39010, 97106};
        for (int id = 42200; id <= 42205; ++id)
            ids.push_back(id);
        for (int id = 43730; id <= 43733; ++id)
            ids.push_back(id);
        for (int id = 43737; id <= 43744; ++id)
            ids.push_back(id);
        for (int id = 95020; id <= 95023; ++id)
            ids.push_back(id);
        ids.push_back(PARAM_TEXT_ID_RULE(0, 1));
        for (int id : ids)
            EXPECT_FALSE(GetLangText(id).empty()) << id;
        // Prev, Next, the start and the finish read differently.
        EXPECT_NE(GetLangText(43730), GetLangText(43731));
        EXPECT_NE(GetLangText(43731), GetLangText(43732));
        EXPECT_NE(GetLangText(43731), GetLangText(43733));
    }
}

} // namespace
