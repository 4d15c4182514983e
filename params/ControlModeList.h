#pragma once
// The control mode list: the modes a drive offers for Pr0.01, as the control mode pages show them.
// Mode k (0..10) is offered when bit k of the drive's mode mask is set and its name, the language
// text 95000 + k, is not empty. Each name begins with the mode's number and ':' ("9:EtherCAT ..."):
// the number is what a page reads back from the item it shows, never the item's place in the list.
// Pure logic without widgets, shared by the pages that offer a control mode.
#include "params/ParamAddress.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Control modes (Pr0.01).
constexpr int CONTROL_MODE_POSITION = 0;
constexpr int CONTROL_MODE_SPEED = 1;
constexpr int CONTROL_MODE_TORQUE = 2;
constexpr int CONTROL_MODE_POSITION_SPEED = 3;
constexpr int CONTROL_MODE_POSITION_TORQUE = 4;
constexpr int CONTROL_MODE_SPEED_TORQUE = 5;
constexpr int CONTROL_MODE_PR = 6;
constexpr int CONTROL_MODE_CAN = 8;
constexpr int CONTROL_MODE_ETHERCAT = 9;
constexpr int CONTROL_MODE_CANOPEN = 10;
constexpr int CONTROL_MODE_COUNT = 11;

// Name of control mode k: text 95000 + k.
constexpr int TEXT_CONTROL_MODE_FIRST = 95000;

// Pr0.01, the control mode.
constexpr unsigned short PARAM_CONTROL_MODE = PARAM_ADDRESS_RULE(0, 1);

// One item of the list: its text and the mode it names (-1: the text names none).
struct ControlModeItem {
    std::string text;
    int mode = -1;
};

// The mode an item text names: the decimal number before its first ':'. -1 when the text has no
// ':', the ':' comes first, or no number stands before it.
int ControlModeOfText(std::string_view text);

// The items for a mode mask, modes 0..10 in order: the name of each mode whose bit is set, unless
// that name is empty. `text` gives the text of an id.
std::vector<ControlModeItem> ControlModeItems(std::uint32_t mask,
                                              const std::function<std::string(int)>& text);
// The same with the texts of the language table.
std::vector<ControlModeItem> ControlModeItems(std::uint32_t mask);

// The drive's mode mask (REG_MODE_MASK). A failed read sets every bit, so that every mode with a
// name is offered.
std::uint32_t ReadControlModeMask();

// The place of the first item that names `mode`; -1 when none does (and for a negative mode).
int FindControlModeItem(const std::vector<ControlModeItem>& items, int mode);
