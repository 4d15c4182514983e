#pragma once
// What the set-up wizard's summary says about the drive's control: the name of a control mode and
// the command mode of the position, speed and torque modes. Pure logic, so the tables can be
// checked without a window.
#include <string>

// The pages of the wizard's command step: the position, speed and torque command pages and the
// EtherCAT and CANopen settings pages.
enum class GuideCommandPage { Position, Speed, Torque, EtherCAT, CANopen };

// The text id of the command mode line for control mode `mode`, from the value that decides it
// (position: Pr0.07, speed: Pr3.00, torque: Pr3.17; -1 after a failed read): 0 for the modes that
// have no command mode of their own ("--").
int GuideCommandModeTextId(int mode, int value);
// The register whose value decides the command mode line of `mode`; 0 when the mode has none.
unsigned short GuideCommandModeAddress(int mode);

// The name of a control mode as the summary shows it: the language text of modes 0, 1, 2, 6, 8
// and 9, "Unknown Mode" for every other value.
std::string GuideControlModeName(int mode);

// The command page of the wizard's command step for the mode selected on the control mode page
// (-1: none selected).
GuideCommandPage GuideCommandPageFor(int mode);
