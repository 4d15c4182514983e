#pragma once
// The form of the object tools of both programs: three areas one below the other (write, read 1,
// read 2), each a group box with six labelled fields in a row (index, subindex, length, value hex,
// value decimal, error code), a button, and for the read areas a continuous box.
#include "platform/gui/Dialog.h"

#include <vector>

struct ObjectAreaControls {
    int group;
    int edits[6]; // in column order
    int button;
    int continuous; // 0: none
};

struct ObjectAreaLayout {
    int firstLabel;  // label of column c in area a: firstLabel + 3·c + a
    int columnX;     // left of the first column (dialog units)
    int buttonWidth; // of the button and the continuous box
    static constexpr int kAreaHeight = 44;
};

using ObjectAreaSet = ObjectAreaControls[3];

std::vector<platform::gui::ControlDef> ObjectAreaControlTable(const ObjectAreaSet& areas,
                                                              const ObjectAreaLayout& layout);

// The group, column, button and box texts; the answer fields (and the write area's error code)
// are made read-only: they show what the drive answered.
void InitObjectAreas(platform::gui::CDialogBase& dialog, const ObjectAreaSet& areas,
                     const ObjectAreaLayout& layout);
