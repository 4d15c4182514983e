/*
 * Builds one tab page from a table of controls and moves its values between those controls and the
 * CPrParameter image its owner holds. Refresh copies the image into the controls, and Store copies
 * the controls back once Validate has found no fault. Check boxes, radio buttons and the method
 * list share two packed words, REG_PR_CONTROL and REG_PR_HOMING_MODE, while the number edits pair
 * with one 32-bit value each through kEdits. Two check boxes also enable or disable edits, so
 * their handlers run after a click and again at each Refresh.
 */
#include "pr/PrControlSetting.h"

#include "app/PageBase.h"
#include "core/LanguageManager.h"
#include "core/SettingField.h"
#include "core/TextFormat.h"
#include "platform/Dialogs.h"
#include "pr/PrPageRules.h"
#include "pr/PrParameter.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>

using platform::gui::BST_CHECKED;
using platform::gui::BST_UNCHECKED;
using platform::gui::ControlDef;
using platform::gui::ControlKind;

namespace {

constexpr int TEXT_OUT_OF_RANGE_CAPTION = 39130;
// Validate fills this text with the edit's label, the lowest and the highest value, in that order,
// so its wording in each language must suit those three arguments.
constexpr int TEXT_RANGE_FORMAT = 39132;

// The edits that hold a 32-bit value of the image each, in storing order.
struct EditRegister {
    int id;
    unsigned short reg;
};
// Refresh and Store both walk this table, so a row added here is shown and written at once.
// ValidatePrControl cannot see the table: it gets only a function that reads texts, so the range
// check of a new edit has to be added there.
const EditRegister kEdits[] = {
    {CPrControlSetting::IDC_LIMIT_POS, REG_PR_SOFT_LIMIT_POS},
    {CPrControlSetting::IDC_LIMIT_NEG, REG_PR_SOFT_LIMIT_NEG},
    {CPrControlSetting::IDC_ORIGIN, REG_PR_HOMING_ORIGIN},
    {CPrControlSetting::IDC_TARGET, REG_PR_HOMING_TARGET},
    {CPrControlSetting::IDC_HIGH_SPEED, REG_PR_HOMING_HIGH_SPEED},
    {CPrControlSetting::IDC_LOW_SPEED, REG_PR_HOMING_LOW_SPEED},
    {CPrControlSetting::IDC_HOMING_ACC, REG_PR_HOMING_ACC},
    {CPrControlSetting::IDC_HOMING_DEC, REG_PR_HOMING_DEC},
    {CPrControlSetting::IDC_LIMIT_STOP_TIME, REG_PR_LIMIT_STOP_TIME},
    {CPrControlSetting::IDC_STOP_TIME, REG_PR_STOP_TIME},
};

} // namespace

// The controls of ControlTable reach 416 across (212 + 204) and 214 down (4 + 210), which stays
// inside the 418 by 228 given here.
CPrControlSetting::CPrControlSetting(CPrPageHost& host) : CPrTabPage(host, kDialogId, 418, 228) {}

// The captions are empty because OnInitDialog sets them in the current language. A new label,
// group box or button therefore needs a row in the text list there as well, or it stays blank.
std::vector<ControlDef> CPrControlSetting::ControlTable() {
    return {
        {1363, ControlKind::GroupBox, "", 4, 4, 202, 152},
        {1367, ControlKind::GroupBox, "", 10, 16, 190, 30},
        {IDC_RISING_EDGE, ControlKind::RadioButton, "", 16, 29, 86, 10},
        {IDC_BOTH_EDGES, ControlKind::RadioButton, "", 104, 29, 92, 10},
        {IDC_HOME_AT_POWER_UP, ControlKind::CheckBox, "", 16, 52, 184, 10},
        {IDC_ABS_MEMORY, ControlKind::CheckBox, "", 16, 66, 184, 10},
        {1369, ControlKind::GroupBox, "", 10, 82, 190, 68},
        {IDC_SOFT_LIMIT, ControlKind::CheckBox, "", 16, 95, 180, 10},
        {1370, ControlKind::Static, "", 16, 113, 102, 10},
        {IDC_LIMIT_POS, ControlKind::Edit, "", 120, 111, 74, 12},
        {1371, ControlKind::Static, "", 16, 131, 102, 10},
        {IDC_LIMIT_NEG, ControlKind::Edit, "", 120, 129, 74, 12},
        {1366, ControlKind::GroupBox, "", 4, 162, 202, 52},
        {1381, ControlKind::Static, "", 10, 177, 108, 10},
        {IDC_LIMIT_STOP_TIME, ControlKind::Edit, "", 120, 175, 74, 12},
        {1382, ControlKind::Static, "", 10, 195, 108, 10},
        {IDC_STOP_TIME, ControlKind::Edit, "", 120, 193, 74, 12},

        {1365, ControlKind::GroupBox, "", 212, 4, 204, 210},
        {1368, ControlKind::GroupBox, "", 218, 16, 192, 30},
        {IDC_REVERSE, ControlKind::RadioButton, "", 224, 29, 86, 10},
        {IDC_FORWARD, ControlKind::RadioButton, "", 312, 29, 94, 10},
        {IDC_MOVE_AFTER_HOMING, ControlKind::CheckBox, "", 224, 54, 104, 10},
        {IDC_TARGET, ControlKind::Edit, "", 330, 52, 74, 12},
        {1375, ControlKind::Static, "", 224, 72, 104, 10},
        {IDC_HOMING_METHOD, ControlKind::ComboBox, "", 330, 70, 74, 100},
        {IDC_Z_PULSE, ControlKind::CheckBox, "", 224, 90, 180, 10},
        {1376, ControlKind::Static, "", 224, 108, 104, 10},
        {IDC_ORIGIN, ControlKind::Edit, "", 330, 106, 74, 12},
        {1379, ControlKind::Static, "", 224, 126, 104, 10},
        {IDC_HIGH_SPEED, ControlKind::Edit, "", 330, 124, 74, 12},
        {1380, ControlKind::Static, "", 224, 144, 104, 10},
        {IDC_LOW_SPEED, ControlKind::Edit, "", 330, 142, 74, 12},
        {1378, ControlKind::Static, "", 224, 162, 104, 10},
        {IDC_HOMING_ACC, ControlKind::Edit, "", 330, 160, 74, 12},
        {1377, ControlKind::Static, "", 224, 180, 104, 10},
        {IDC_HOMING_DEC, ControlKind::Edit, "", 330, 178, 74, 12},
    };
}

BOOL CPrControlSetting::OnInitDialog() {
    // Pairs of control id and language text id. The edits and the homing method list have no row,
    // as their contents come from Refresh and from the loop below.
    const std::pair<int, int> texts[] = {
        {IDC_RISING_EDGE, 44078},
        {IDC_BOTH_EDGES, 44079},
        {IDC_SOFT_LIMIT, 44081},
        {IDC_HOME_AT_POWER_UP, 44080},
        {IDC_ABS_MEMORY, 44010},
        {1370, 44082},
        {1371, 44083},
        {IDC_REVERSE, 44087},
        {IDC_FORWARD, 44088},
        {IDC_MOVE_AFTER_HOMING, 44089},
        {1375, 44090},
        {IDC_Z_PULSE, 44011},
        {1376, 44091},
        {1379, 44093},
        {1380, 44094},
        {1378, 44092},
        {1377, 44095},
        {1381, 44096},
        {1382, 44097},
        {1363, 44072},
        {1365, 44075},
        {1368, 44076},
        {1366, 44077},
        {1367, 44183},
        {1369, 44184},
    };
    for (auto [id, text] : texts)
        SetDlgItemText(id, GetLangText(text));
    // The two pairs of radio buttons share the page: each pair is a group of its own.
    for (int first : {IDC_RISING_EDGE, IDC_REVERSE}) {
        // Qt treats radio buttons under one parent as a single exclusive set, so without these
        // groups choosing a direction would clear the chosen edge. The page is the group's parent
        // and deletes it.
        auto* group = new QButtonGroup(this);
        group->addButton(Item<QAbstractButton>(first));
        // The second button is found by adding one to the first id (1280 and 1281, 1282 and 1283),
        // so the ids of a pair must stay consecutive.
        group->addButton(Item<QAbstractButton>(first + 1));
    }
    auto* methods = Item<QComboBox>(IDC_HOMING_METHOD);
    // Items are added in number order from 0, which makes an item's index equal its method number.
    // Refresh and Store use the index as the method, so sorting or inserting items would change
    // what is stored.
    for (int m = 0; m < PR_HOMING_METHODS; ++m)
        methods->addItem(QString::number(m));
    return TRUE;
}

// Only the two check boxes that enable other controls are handled here; each other command goes on
// to the base class.
void CPrControlSetting::OnCommand(int id, int code) {
    if (code == platform::gui::BN_CLICKED && id == IDC_SOFT_LIMIT)
        OnSoftLimitClicked();
    else if (code == platform::gui::BN_CLICKED && id == IDC_MOVE_AFTER_HOMING)
        OnMoveAfterHomingClicked();
    else
        CPrTabPage::OnCommand(id, code);
}

bool CPrControlSetting::PreTranslateKey(const QKeyEvent& key) {
    return SwallowEnterKey(key);
}

bool CPrControlSetting::Checked(int id) const {
    return IsDlgButtonChecked(id) == BST_CHECKED;
}

// Disabling an edit only stops typing: its text stays, and Store still writes both limits to the
// image while the check is off.
void CPrControlSetting::OnSoftLimitClicked() {
    EnableDlgItem(IDC_LIMIT_POS, Checked(IDC_SOFT_LIMIT));
    EnableDlgItem(IDC_LIMIT_NEG, Checked(IDC_SOFT_LIMIT));
}

void CPrControlSetting::OnMoveAfterHomingClicked() {
    EnableDlgItem(IDC_TARGET, Checked(IDC_MOVE_AFTER_HOMING));
}

// Sets each control from the image, so edits not yet stored are overwritten.
void CPrControlSetting::Refresh() {
    const CPrParameter& image = m_pOwner->PrParameter();
    const int control = image.Get32(REG_PR_CONTROL);
    // A clear bit means the first button of the pair: without PR_CONTROL_BOTH_EDGES the rising
    // edge is chosen, and likewise below, without PR_HOMING_FORWARD, reverse.
    CheckRadioButton(IDC_RISING_EDGE, IDC_BOTH_EDGES,
                     (control & PR_CONTROL_BOTH_EDGES) ? IDC_BOTH_EDGES : IDC_RISING_EDGE);
    CheckDlgButton(IDC_SOFT_LIMIT, (control & PR_CONTROL_SOFT_LIMIT) ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_HOME_AT_POWER_UP,
                   (control & PR_CONTROL_HOMING_AT_POWER_UP) ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_ABS_MEMORY, (control & PR_CONTROL_ABS_POSITION_MEMORY) ? BST_CHECKED : BST_UNCHECKED);
    // Called directly so that the limit edits follow the bit just loaded, without relying on a
    // click. It must come after the check box is set, since it reads that box.
    OnSoftLimitClicked();

    const int homing = image.Get32(REG_PR_HOMING_MODE);
    CheckRadioButton(IDC_REVERSE, IDC_FORWARD, (homing & PR_HOMING_FORWARD) ? IDC_FORWARD : IDC_REVERSE);
    CheckDlgButton(IDC_MOVE_AFTER_HOMING, (homing & PR_HOMING_MOVE_TO_TARGET) ? BST_CHECKED : BST_UNCHECKED);
    OnMoveAfterHomingClicked();
    Item<QComboBox>(IDC_HOMING_METHOD)->setCurrentIndex(PrHomingMethod(homing));
    CheckDlgButton(IDC_Z_PULSE, (homing & PR_HOMING_Z_PULSE) ? BST_CHECKED : BST_UNCHECKED);

    for (const EditRegister& e : kEdits)
        SetDlgItemText(e.id, EditText(image.Get32(e.reg)));
}

bool CPrControlSetting::Validate() {
    // The rules get the page only as a function from control id to text, so they need no widgets
    // and cannot tell whether an edit is enabled.
    const std::optional<PrControlFault> fault =
        ValidatePrControl([this](int id) { return GetDlgItemText(id); });
    if (!fault)
        return true;
    if (fault->kind == PrControlFault::Kind::NotANumber) {
        RefuseNotANumber(fault->editId, GetLangText(fault->labelTextId));
        return false;
    }
    // The focus moves before the box opens, so the user is back in the refused edit when it
    // closes.
    if (QWidget* edit = GetDlgItem(fault->editId))
        edit->setFocus();
    MessageBoxExW(GetSafeHwnd(),
                  Format(GetLangText(TEXT_RANGE_FORMAT), GetLangText(fault->labelTextId), fault->shownLow,
                         fault->shownHigh),
                  GetLangText(TEXT_OUT_OF_RANGE_CAPTION), MB_ICONWARNING, GetLangId());
    return false;
}

// Nothing is written when Validate refuses, so the image never takes half a page. The caller gets
// no result; the user has already seen the message.
void CPrControlSetting::Store() {
    if (!Validate())
        return;
    CPrParameter& image = m_pOwner->PrParameter();
    // The new word is built from the one already in the image together with the checks, not from
    // the checks alone; the homing word below is built the same way.
    image.Set32(REG_PR_CONTROL, StorePrControlWord(image.Get32(REG_PR_CONTROL), Checked(IDC_BOTH_EDGES),
                                                   Checked(IDC_SOFT_LIMIT), Checked(IDC_HOME_AT_POWER_UP),
                                                   Checked(IDC_ABS_MEMORY)));
    image.Set32(REG_PR_HOMING_MODE,
                StorePrHomingModeWord(
                    image.Get32(REG_PR_HOMING_MODE), Checked(IDC_FORWARD), Checked(IDC_MOVE_AFTER_HOMING),
                    Item<QComboBox>(IDC_HOMING_METHOD)->currentIndex(), Checked(IDC_Z_PULSE)));
    // The parse result is used without a test of its own, so this loop depends on Validate having
    // run first.
    for (const EditRegister& e : kEdits)
        image.Set32(e.reg, ParseEditNumber(GetDlgItemText(e.id)).value);
}
