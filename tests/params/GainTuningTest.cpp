// What the tuning mode does to the gain controls: the gain sub-page's stiffness, gain sets and
// second set, and the loop pages' gain edits, mode by mode.
#include "params/GainTuning.h"

#include <gtest/gtest.h>

namespace {

TEST(GainTuning, GainSubPageControlsByMode) {
    struct Case {
        int mode;
        std::optional<GainControlState> state; // none: the controls stay as they are
    };
    const Case cases[] = {
        {0, GainControlState{false, true, true}},  // by hand: every gain, no stiffness
        {1, GainControlState{true, false, false}}, // standard: the first set tuned, no second set
        {2, GainControlState{true, false, true}},  // positioning: both sets tuned and shown
        {3, std::nullopt},
        {-1, std::nullopt}, // a failed read
        {0x7FFFFFFF, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GainControlsForMode(c.mode), c.state) << c.mode;
}

TEST(GainTuning, LoopGainsAreTheUsersOnlyWhileTheTuningIsOff) {
    const std::pair<int, bool> cases[] = {{0, true}, {1, false}, {2, false}, {3, false}, {-1, false}};
    for (const auto& [mode, enabled] : cases)
        EXPECT_EQ(LoopGainsEnabled(mode), enabled) << mode;
}

} // namespace
