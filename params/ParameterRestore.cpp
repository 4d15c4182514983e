/*
 * Lets the user choose which parameter sets to restore and turns the ticks into a command code in
 * m_code. The code here only reads the drive's status and sends no restore itself. OnInitDialog
 * sets the starting ticks and clears the code, and OnConfirm fills it after its checks and a Yes.
 */
#include "params/ParameterRestore.h"

#include "core/DriveRegisters.h"
#include "core/LanguageManager.h"
#include "core/MultiConnect.h"
#include "app/PageBase.h"
#include "platform/Dialogs.h"

#include <QCheckBox>

using platform::gui::ControlDef;
using platform::gui::ControlKind;

CParameterRestore::CParameterRestore(QWidget* parent) : CDialogBase(kDialogId, 222, 112, parent) {}

std::vector<ControlDef> CParameterRestore::ControlTable() {
    return {{ID_MAKER_GROUP, ControlKind::CheckBox, "", 20, 14, 190, 12},
            {ID_DRIVE_PARAMETERS, ControlKind::CheckBox, "", 20, 34, 190, 12},
            {ID_MOTOR_PARAMETERS, ControlKind::CheckBox, "", 20, 54, 190, 12},
            {ID_CONFIRM, ControlKind::PushButton, "", 86, 84, 50, 16}};
}

BOOL CParameterRestore::OnInitDialog() {
    setWindowTitle(QString::fromStdString(GetLangText(40528)));
    SetDlgItemText(ID_MAKER_GROUP, GetLangText(40550));
    SetDlgItemText(ID_DRIVE_PARAMETERS, GetLangText(40551));
    SetDlgItemText(ID_MOTOR_PARAMETERS, GetLangText(40552));
    SetDlgItemText(ID_CONFIRM, GetLangText(39010));
    Item<QCheckBox>(ID_MAKER_GROUP)->setChecked(false);
    Item<QCheckBox>(ID_DRIVE_PARAMETERS)->setChecked(true);
    Item<QCheckBox>(ID_MOTOR_PARAMETERS)->setChecked(false);
    // Zero means nothing was chosen; clearing it here keeps a code from an earlier showing from
    // surviving.
    m_code = 0;
    return TRUE;
}

void CParameterRestore::OnCommand(int id, int code) {
    if (code == platform::gui::BN_CLICKED && id == ID_MAKER_GROUP)
        OnMakerGroupClicked();
    else if (code == platform::gui::BN_CLICKED && id == ID_CONFIRM)
        OnConfirm();
    else
        CDialogBase::OnCommand(id, code);
}

bool CParameterRestore::PreTranslateKey(const QKeyEvent& key) {
    return SwallowEnterKey(key);
}

bool CParameterRestore::IsTicked(int id) const {
    return Item<QCheckBox>(id)->isChecked();
}

int CParameterRestore::Box(int textId, UINT type) {
    return MessageBoxExW(GetSafeHwnd(), GetLangText(textId), GetLangText(40528), type, GetLangId());
}

// Copies its own new state to both other boxes, so unticking it also clears a drive tick set by
// default. Later changes to those boxes don't flow back.
void CParameterRestore::OnMakerGroupClicked() {
    const bool all = IsTicked(ID_MAKER_GROUP);
    Item<QCheckBox>(ID_DRIVE_PARAMETERS)->setChecked(all);
    Item<QCheckBox>(ID_MOTOR_PARAMETERS)->setChecked(all);
}

void CParameterRestore::OnConfirm() {
    // The group box isn't read, since only the two individual ticks decide the code.
    const bool drive = IsTicked(ID_DRIVE_PARAMETERS), motor = IsTicked(ID_MOTOR_PARAMETERS);
    if (!drive && !motor) {
        Box(39108, MB_ICONWARNING);
        return;
    }
    // A failed read counts as a servo that is on.
    const short status = g_MultiConnect.ReadAddressValue(REQUEST_PRIORITY_NORMAL, REG_STATUS_WORD);
    // Returning without EndDialog keeps the dialog and its ticks, so the user can try again.
    if (status & STATUS_SERVO_ENABLED) {
        Box(39109, MB_ICONWARNING);
        return;
    }
    // With both ticked, the code is the OR of both command values.
    if (Box(40527, MB_YESNO | MB_ICONEXCLAMATION) == IDYES)
        m_code = static_cast<std::uint16_t>((drive ? CMD_RESTORE_PARAMETERS : 0) |
                                            (motor ? CMD_RESTORE_MOTOR_PARAMETERS : 0));
    // Answering No also ends with IDC_OK, but m_code stays 0, so callers must look at the code.
    EndDialog(platform::gui::IDC_OK);
}
