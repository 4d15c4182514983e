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

int FindListControlMode(const QComboBox* combo, int mode) {
    if (!combo || mode < 0)
        return -1;
    for (int i = 0; i < combo->count(); ++i)
        if (ControlModeOfText(combo->itemText(i).toStdString()) == mode)
            return i;
    return -1;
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
    m_shownIndex = list->currentIndex();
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
    auto* list = Item<QComboBox>(IDC_MODE_LIST);
    if (ReadSettingValue(m_mode, PARAM_CONTROL_MODE)) {
        const int index = FindListControlMode(list, m_mode.Shown());
        if (index < 0)
            m_mode.SetReadFailed(); // no item stands for the drive's mode
        list->setCurrentIndex(index);
    } else {
        list->setCurrentIndex(-1);
    }
    m_shownIndex = list->currentIndex();
}

void CGuideControlMode::Collect() {
    const int index = Item<QComboBox>(IDC_MODE_LIST)->currentIndex();
    if (index == m_shownIndex)
        return;
    m_shownIndex = index;
    const int mode = GetSelectedMode();
    if (mode >= 0)
        m_mode.SetUserValue(mode);
    else
        m_mode.SetUserInvalid(); // an item that names no mode: nothing to write
}

FieldWriteResult CGuideControlMode::WriteToDrive() {
    Collect();
    FieldWriteResult result;
    WriteSettingValue(m_mode, PARAM_CONTROL_MODE, result);
    return result;
}

void CGuideControlMode::OnModeChanged() {
    // The user's choice, even of the item already shown: written at once, whether or not the
    // page was loaded by its host.
    m_shownIndex = Item<QComboBox>(IDC_MODE_LIST)->currentIndex();
    const int mode = GetSelectedMode();
    if (mode < 0) {
        m_mode.SetUserInvalid(); // an item that names no mode: nothing to write
        return;
    }
    m_mode.SetUserValue(mode);
    FieldWriteResult result;
    WriteSettingValue(m_mode, PARAM_CONTROL_MODE, result);
}
