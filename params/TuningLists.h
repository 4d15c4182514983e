#pragma once
// The two auto-tuning lists the command, gain and loop pages share: the real-time auto-tuning mode
// (Pr0.02, three items whose index is the value) and the auto-tuning stiffness (Pr0.03, 31 decimal
// numbers, "80" down to "50" on station 17 and "0" up to "30" on every other). A change of either
// list goes to the drive at once; the drive's tuning then recalculates the values it derives, which
// the page reads again.
#include "core/SettingField.h"
#include "params/ParamAddress.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

constexpr unsigned short PARAM_TUNING_MODE = PARAM_ADDRESS_RULE(0, 2); // Pr0.02
constexpr unsigned short PARAM_STIFFNESS = PARAM_ADDRESS_RULE(0, 3);   // Pr0.03

// Texts of the tuning modes 0, 1 and 2, in list order.
constexpr std::array<int, 3> TUNING_MODE_TEXT_IDS = {42100, 42101, 42102};
constexpr int STIFFNESS_ITEM_COUNT = 31;

// Pause between writing a tuning value and reading what the drive derived from it.
constexpr int TUNING_RELOAD_DELAY_MS = 50;

// Whether a change to tuning mode `mode` makes the drive recalculate what the page shows (every
// mode but 0, which turns the tuning off).
constexpr bool TuningModeReloads(int mode) {
    return mode != 0;
}

// The stiffness items for a station, in list order.
std::vector<std::string> StiffnessItems(int station);
// The item a stiffness value selects: the first item whose text begins with the value's decimal
// text, searched from the second item on and then the first; -1 when none does (the list keeps
// its selection).
int FindStiffnessItem(const std::vector<std::string>& items, int value);
// The value a stiffness item stands for: its text as a signed decimal number; none for a text that
// is not one.
std::optional<int> StiffnessValue(const std::string& item);

// Writes a tuning mode the user picked (an index of the mode list; -1, no pick, writes nothing) and
// counts the outcome; true when the drive took it.
bool WriteTuningMode(int mode, FieldWriteResult& result);
// Writes the stiffness of the item the user picked (nothing for a text that is no number).
bool WriteStiffness(const std::string& item, FieldWriteResult& result);
