#pragma once
// Fills the auto-tuning lists of a page (see params/TuningLists.h) and selects their items.
class QComboBox;

// The three tuning modes, item 0 selected.
void FillTuningModeList(QComboBox* list);
// The stiffness numbers of the connected station, item 0 selected.
void FillStiffnessList(QComboBox* list);
// Selects the item a stiffness value stands for; a value that begins no item keeps the selection.
void SelectStiffness(QComboBox* list, int value);
