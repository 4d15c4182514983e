/*
 * Puts the choice of object groups into one check box layout and turns it into a command word for
 * the caller. The derived OnInitDialog calls SetTexts, which labels the boxes and clears both the
 * ticks and m_code. OK arrives in OnCommand and goes to the derived OnOkClicked, which refuses an
 * empty choice and otherwise ends the dialog. The caller then reads Code(), where 0 means that no
 * command is to be sent.
 */
#include "objdict/ObjDictionaryDialogs.h"

#include "app/PageBase.h"
#include "core/LanguageManager.h"
#include "platform/Dialogs.h"

#include <QCheckBox>

using platform::gui::BST_CHECKED;
using platform::gui::BST_UNCHECKED;
using platform::gui::ControlDef;
using platform::gui::ControlKind;

CObjDictionaryCommandDialog::CObjDictionaryCommandDialog(int dialogId, QWidget* parent)
    : CDialogBase(dialogId, 200, 128, parent) {}

std::vector<ControlDef> CObjDictionaryCommandDialog::ControlTable() {
    return {{ID_ALL, ControlKind::CheckBox, "", 14, 10, 180, 12},
            {ID_COMM, ControlKind::CheckBox, "", 24, 26, 170, 12},
            {ID_CIA402, ControlKind::CheckBox, "", 24, 42, 170, 12},
            {ID_MAKER, ControlKind::CheckBox, "", 24, 58, 170, 12},
            {ID_NOTE, ControlKind::Static, "", 14, 76, 180, 22},
            {ID_OK, ControlKind::PushButton, "", 75, 104, 50, 16}};
}

void CObjDictionaryCommandDialog::SetTexts(int title, int all, int comm, int cia402, int maker, int note) {
    setWindowTitle(QString::fromStdString(GetLangText(title)));
    SetDlgItemText(ID_ALL, GetLangText(all));
    SetDlgItemText(ID_COMM, GetLangText(comm));
    SetDlgItemText(ID_CIA402, GetLangText(cia402));
    SetDlgItemText(ID_MAKER, GetLangText(maker));
    // A note id of 0 blanks and hides the note line: the save box passes 0, the restore box 43965.
    SetDlgItemText(ID_NOTE, note ? GetLangText(note) : "");
    ShowDlgItem(ID_NOTE, note != 0);
    SetDlgItemText(ID_OK, GetLangText(39010));
    for (int id : {ID_ALL, ID_COMM, ID_CIA402, ID_MAKER})
        CheckDlgButton(id, BST_UNCHECKED);
    m_code = 0;
}

// OK is caught before the base class sees it, so the box stays open when OnOkClicked refuses the
// choice.
void CObjDictionaryCommandDialog::OnCommand(int id, int code) {
    if (code == platform::gui::BN_CLICKED && id == ID_ALL)
        OnTickAll();
    else if (code == platform::gui::BN_CLICKED && id == ID_OK)
        OnOkClicked();
    else
        CDialogBase::OnCommand(id, code);
}

bool CObjDictionaryCommandDialog::PreTranslateKey(const QKeyEvent& key) {
    return SwallowEnterKey(key);
}

void CObjDictionaryCommandDialog::OnTickAll() {
    if (IsDlgButtonChecked(ID_ALL) != BST_CHECKED)
        return;
    for (int id : {ID_COMM, ID_CIA402, ID_MAKER})
        CheckDlgButton(id, BST_CHECKED);
}

// The "all" box is left out, since it counts through the three boxes that OnTickAll ticks.
// Unticking one of them afterwards leaves that group out even while "all" stays ticked.
OdGroups CObjDictionaryCommandDialog::Groups() const {
    return {IsDlgButtonChecked(ID_COMM) == BST_CHECKED, IsDlgButtonChecked(ID_CIA402) == BST_CHECKED,
            IsDlgButtonChecked(ID_MAKER) == BST_CHECKED};
}

int CObjDictionaryCommandDialog::Box(int textId, int captionId, UINT type) {
    return MessageBoxExW(GetSafeHwnd(), GetLangText(textId), GetLangText(captionId), type, GetLangId());
}

BOOL CObjDictionarySave::OnInitDialog() {
    SetTexts(43966, 43967, 43968, 43969, 43970, 0);
    return TRUE;
}

void CObjDictionarySave::OnOkClicked() {
    // The "all" box alone would send the word 0: nothing to save.
    const OdGroups groups = Groups();
    if (!groups.Any()) {
        Box(39145, 39144, MB_ICONWARNING);
        return;
    }
    m_code = OdSaveCommandWord(groups);
    EndDialog(platform::gui::IDC_OK);
}

BOOL CObjDictionaryRestore::OnInitDialog() {
    SetTexts(43960, 43961, 43962, 43963, 43964, 43965);
    return TRUE;
}

void CObjDictionaryRestore::OnOkClicked() {
    const OdGroups groups = Groups();
    if (!groups.Any()) {
        Box(39108, 40528, MB_ICONWARNING);
        return;
    }
    // Answering No still closes the box but leaves m_code at 0, so the caller starts no command.
    if (Box(40527, 40528, MB_YESNO | MB_ICONEXCLAMATION) == IDYES)
        m_code = OdRestoreCommandWord(groups);
    EndDialog(platform::gui::IDC_OK);
}
