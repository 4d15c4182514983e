#pragma once
// The rows of the motor and encoder pages: a label right-aligned before its field and, where the
// value has a unit, the unit's fixed text after it.
#include "app/PageBase.h"
#include "platform/gui/Dialog.h"

#include <QLabel>

#include <utility>
#include <vector>

namespace settingrows {

constexpr int IDC_STATIC = -1;

struct Row {
    int labelId;
    int fieldId;
    const char* unit; // null: none
};

// Appends one line per row from (x, y), `pitch` dialog units apart: label, field, unit.
inline void AddRows(std::vector<platform::gui::ControlDef>& controls, const std::vector<Row>& rows, int x,
                    int y, int pitch, int labelWidth, int fieldWidth, int unitWidth = 56) {
    using platform::gui::ControlKind;
    for (const Row& r : rows) {
        controls.push_back({r.labelId, ControlKind::Static, "", x, y + 2, labelWidth, 10});
        controls.push_back({r.fieldId, ControlKind::Edit, "", x + labelWidth + 4, y, fieldWidth, 13});
        if (r.unit)
            controls.push_back({IDC_STATIC, ControlKind::Static, r.unit, x + labelWidth + fieldWidth + 8,
                                y + 2, unitWidth, 10});
        y += pitch;
    }
}

// Sets the labels' language texts ({label id, text id}), right-aligned beside their fields.
inline void SetLabels(platform::gui::CDialogBase& dialog, const std::vector<std::pair<int, int>>& labels) {
    SetLangTexts(dialog, labels);
    for (const auto& [id, text] : labels)
        if (auto* label = dialog.Item<QLabel>(id))
            label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

} // namespace settingrows
