/*
 * Lays out and labels three areas of the same shape from one set of control ids.
 * ObjectAreaControlTable returns the definitions with empty texts; InitObjectAreas fills the texts
 * in through GetLangText and locks the answer fields, so the dialog's controls must exist by then.
 * Both work out label ids by the same formula and must stay in step.
 */
#include "app/widgets/ObjectAreas.h"

#include "core/LanguageManager.h"

#include <QLineEdit>

using platform::gui::ControlDef;
using platform::gui::ControlKind;

namespace {

constexpr int TEXT_GROUPS[] = {43972, 43973, 43974};
// Column labels: index, subindex, length, value hex, value decimal, error code.
constexpr int TEXT_COLUMNS[] = {43958, 43959, 43954, 43955, 43956, 43957};
constexpr int TEXT_WRITE = 39027;
constexpr int TEXT_READ = 39025;
constexpr int TEXT_CONTINUOUS = 39026;

// The last field ends at columnX + 5 * 68 + 52 = columnX + 392, so a columnX above 16 would run it
// into the button at 408.
constexpr int kColumnStep = 68;
constexpr int kColumnWidth[] = {64, 64, 64, 64, 64, 52};

} // namespace

std::vector<ControlDef> ObjectAreaControlTable(const ObjectAreaSet& areas, const ObjectAreaLayout& layout) {
    constexpr int h = ObjectAreaLayout::kAreaHeight;
    std::vector<ControlDef> controls;
    for (int a = 0; a < 3; ++a) {
        const ObjectAreaControls& area = areas[a];
        // The area tops lie at 4, 50 and 96.
        const int y = 4 + a * (h + 2);
        controls.push_back({area.group, ControlKind::GroupBox, "", 4, y, 474, h});
        for (int c = 0; c < 6; ++c) {
            const int x = layout.columnX + c * kColumnStep;
            // Column 2 of area 1 gets firstLabel + 7; the 18 labels fill firstLabel to firstLabel
            // + 17 without gaps.
            controls.push_back(
                {layout.firstLabel + 3 * c + a, ControlKind::Static, "", x, y + 10, kColumnWidth[c], 10});
            controls.push_back({area.edits[c], ControlKind::Edit, "", x, y + 22, kColumnWidth[c], 12});
        }
        controls.push_back({area.button, ControlKind::PushButton, "", 408, y + 8, layout.buttonWidth, 14});
        if (area.continuous)
            controls.push_back(
                {area.continuous, ControlKind::CheckBox, "", 408, y + 26, layout.buttonWidth, 10});
    }
    return controls;
}

void InitObjectAreas(platform::gui::CDialogBase& dialog, const ObjectAreaSet& areas,
                     const ObjectAreaLayout& layout) {
    for (int a = 0; a < 3; ++a) {
        const ObjectAreaControls& area = areas[a];
        dialog.SetDlgItemText(area.group, GetLangText(TEXT_GROUPS[a]));
        for (int c = 0; c < 6; ++c)
            dialog.SetDlgItemText(layout.firstLabel + 3 * c + a, GetLangText(TEXT_COLUMNS[c]));
        dialog.SetDlgItemText(area.button, GetLangText(a == 0 ? TEXT_WRITE : TEXT_READ));
        if (area.continuous)
            dialog.SetDlgItemText(area.continuous, GetLangText(TEXT_CONTINUOUS));
        // Starts at column 5 in the write area, where the values are input, and at column 3 in the
        // read areas.
        for (int c = a == 0 ? 5 : 3; c < 6; ++c)
            if (auto* edit = dialog.Item<QLineEdit>(area.edits[c]))
                edit->setReadOnly(true);
    }
}
