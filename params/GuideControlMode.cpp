/*
 * Shows the drive's control mode as a list selection and sends the user's choice back. A mode is
 * recovered from the text of its item, so the place in the list carries no meaning of its own.
 * CControlModeValue stands between list and drive: Show notes the displayed item in m_shownIndex,
 * Collect compares against it to find a later selection, and Pick turns the selected item into a
 * user value. The page calls Pick on a selection change and Collect before a requested write.
 */
#include "params/GuideControlMode.h"

#include "app/PageBase.h"
#include "core/LanguageManager.h"

#include <QComboBox>

using platform::gui::ControlDef;
using platform::gui::ControlKind;

void FillControlModeList(QComboBox* combo, std::uint32_t mask) {
    if (!combo)
        return;
    combo->clear();
    for (const ControlModeItem& item : ControlModeItems(mask))
        combo->addItem(QString::fromStdString(item.text));
    combo->setCurrentIndex(-1);
}

int GetListControlMode(const QComboBox* combo) {
    if (!combo || combo->currentIndex() < 0)
        return -1;
    return ControlModeOfText(combo->itemText(combo->currentIndex()).toStdString());
}

// Searches by the mode each text names, since the mask decides which items are present. If the
// list offers only modes 0, 1 and 9, mode 9 is found at place 2.
int FindListControlMode(const QComboBox* combo, int mode) {
    if (!combo || mode < 0)
        return -1;
    for (int i = 0; i < combo->count(); ++i)
        if (ControlModeOfText(combo->itemText(i).toStdString()) == mode)
            return i;
    return -1;
}

void CControlModeValue::Show(QComboBox* list, bool ok, int mode, bool keepStandIn) {
    const int index = ok ? FindListControlMode(list, mode) : -1;
    if (index >= 0) {
        list->setCurrentIndex(index);
        m_value.SetRead(mode);
    } else {
        if (!keepStandIn)
            list->setCurrentIndex(-1);
        m_value.SetReadFailed();
    }
    m_shownIndex = list->currentIndex();
}

void CControlModeValue::Load(QComboBox* list) {
    CSettingValue read;
    const bool ok = ReadSettingValue(read, PARAM_CONTROL_MODE);
    Show(list, ok, read.Shown());
}

// With place 0 shown and place 2 now selected, the new item is picked. A selection that was
// cleared (-1) is passed over and the value stays as it was.
void CControlModeValue::Collect(const QComboBox* list) {
    if (list->currentIndex() != m_shownIndex && list->currentIndex() >= 0)
        Pick(list);
}

void CControlModeValue::Pick(const QComboBox* list) {
    m_shownIndex = list->currentIndex();
    const int mode = GetListControlMode(list);
    if (mode >= 0)
        m_value.SetUserValue(mode);
    else
        m_value.SetUserInvalid(); // an item that names no mode: nothing to write
}

CGuideControlMode::CGuideControlMode() : CChildPage(kDialogId, 316, 200) {}

std::vector<ControlDef> CGuideControlMode::ControlTable() {
    return {{IDC_MODE_LABEL, ControlKind::Static, "", 20, 22, 90, 10},
            {IDC_MODE_LIST, ControlKind::ComboBox, "", 115, 20, 150, 120}};
}

BOOL CGuideControlMode::OnInitDialog() {
    SetDlgItemText(IDC_MODE_LABEL, GetLangText(PARAM_TEXT_ID_RULE(0, 1)));
    auto* list = Item<QComboBox>(IDC_MODE_LIST);
    FillControlModeList(list, ReadControlModeMask());
    list->setCurrentIndex(list->count() > 0 ? 0 : -1);
    // Before the first load the first item only stands in.
    m_mode.Show(list, false, -1, true);
    return TRUE;
}

bool CGuideControlMode::PreTranslateKey(const QKeyEvent& key) {
    return SwallowEnterKey(key);
}

void CGuideControlMode::OnCommand(int id, int code) {
    if (id == IDC_MODE_LIST && code == platform::gui::CBN_SELCHANGE)
        OnModeChanged();
}

int CGuideControlMode::GetSelectedMode() const {
    return GetListControlMode(Item<QComboBox>(IDC_MODE_LIST));
}

void CGuideControlMode::LoadFromDrive() {
    m_mode.Load(Item<QComboBox>(IDC_MODE_LIST));
}

FieldWriteResult CGuideControlMode::WriteToDrive() {
    m_mode.Collect(Item<QComboBox>(IDC_MODE_LIST));
    FieldWriteResult result;
    WriteSettingValue(m_mode.Value(), PARAM_CONTROL_MODE, result);
    return result;
}

void CGuideControlMode::OnModeChanged() {
    // The user's choice, even of the item already shown: written at once, whether or not the
    // page was loaded by its host.
    m_mode.Pick(Item<QComboBox>(IDC_MODE_LIST));
    if (!m_mode.Value().IsChanged() || m_mode.Value().IsInvalid())
        return;
    FieldWriteResult result;
    WriteSettingValue(m_mode.Value(), PARAM_CONTROL_MODE, result);
}
