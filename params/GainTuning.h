#pragma once
// What the real-time auto-tuning mode (Pr0.02) does to the gain controls of the gain adjustment
// page and of the loop pages. Pure logic, shared by the pages and their tests.
#include <optional>

// The gain sub-page's controls in a tuning mode: the stiffness list with its label; the edits,
// labels and units of both gain sets; whether the second set is shown.
struct GainControlState {
    bool stiffnessEnabled;
    bool gainsEnabled;
    bool secondSetShown;
    bool operator==(const GainControlState&) const = default;
};

// Mode 0 (tuning off): the gains are set by hand and the stiffness means nothing. Mode 1: the
// drive's tuning sets the first gain set and uses no second one. Mode 2: it sets both. Any other
// value (also a failed read) leaves the controls as they are: none.
constexpr std::optional<GainControlState> GainControlsForMode(int mode) {
    switch (mode) {
    case 0:
        return GainControlState{false, true, true};
    case 1:
        return GainControlState{true, false, false};
    case 2:
        return GainControlState{true, false, true};
    default:
        return std::nullopt;
    }
}

// The loop pages' gain edits are the user's only while the tuning is off; a mode that could not be
// read counts as tuning.
constexpr bool LoopGainsEnabled(int mode) {
    return mode == 0;
}
