/*
 * Builds two settings pages: one pairs the station alias with a baud rate, the other pairs it with
 * the alias source. In each page ControlTable lays out the controls, then OnInitDialog sets the
 * captions, fills the list and registers the editable controls with m_fields under their parameter
 * addresses. From there on loading and writing run through those registrations, so the pages hold
 * no transfer code themselves. A list item's place is the parameter value, which ties the item
 * order to the drive.
 */
#include "params/GuideComSetting.h"

#include "app/PageBase.h"
#include "core/LanguageManager.h"
#include "params/ParamAddress.h"

#include <QComboBox>

using platform::gui::ControlDef;
using platform::gui::ControlKind;

namespace {
constexpr unsigned short kAliasAddress = PARAM_ADDRESS_RULE(0, 23);
constexpr unsigned short kAliasSourceAddress = PARAM_ADDRESS_RULE(0, 24);
constexpr unsigned short kCanBaudAddress = PARAM_ADDRESS_RULE(0, 25);

// The baud rates: the item's place is the value, which its text also begins with.
constexpr const char* kCanBaudItems[] = {"0:1000K", "1:800K", "2:500K", "3:250K",
                                         "4:125K",  "5:100K", "6:50K",  "7:25K"};
// The place is the value of Pr0.24 here too: 0 is the first text and 1 the second, so swapping
// them would change what is written.
constexpr const char* kAliasSourceItems[] = {"ESC EEPROM", "Pr0.23"};

// N is deduced from the array, so adding an item needs no count changed. The selection is cleared
// last because Qt selects the first item by itself when an empty combo box is filled, which would
// look like a value of 0.
template <std::size_t N> void FillList(QComboBox* combo, const char* const (&items)[N]) {
    combo->clear();
    for (const char* item : items)
        combo->addItem(QString::fromUtf8(item));
    combo->setCurrentIndex(-1);
}
} // namespace

CGuideComCanOpenSetting::CGuideComCanOpenSetting() : CFieldsPage(kDialogId, 316, 200) {}

std::vector<ControlDef> CGuideComCanOpenSetting::ControlTable() {
    return {{IDC_ALIAS_LABEL, ControlKind::Static, "", 14, 16, 120, 10},
            {IDC_ALIAS_EDIT, ControlKind::Edit, "", 140, 14, 70, 13},
            {IDC_BAUD_LABEL, ControlKind::Static, "", 14, 36, 120, 10},
            {IDC_BAUD_LIST, ControlKind::ComboBox, "", 140, 34, 70, 100}};
}

BOOL CGuideComCanOpenSetting::OnInitDialog() {
    SetDlgItemText(IDC_ALIAS_LABEL, GetLangText(PARAM_TEXT_ID_RULE(0, 23)));
    SetDlgItemText(IDC_BAUD_LABEL, GetLangText(PARAM_TEXT_ID_RULE(0, 25)));
    FillList(Item<QComboBox>(IDC_BAUD_LIST), kCanBaudItems);
    m_fields.AddEdit(IDC_ALIAS_EDIT, kAliasAddress);
    m_fields.AddList(IDC_BAUD_LIST, kCanBaudAddress);
    return TRUE;
}

bool CGuideComCanOpenSetting::PreTranslateKey(const QKeyEvent& key) {
    return SwallowEnterKey(key);
}

CGuideComEtherCATSetting::CGuideComEtherCATSetting() : CFieldsPage(kDialogId, 316, 200) {}

std::vector<ControlDef> CGuideComEtherCATSetting::ControlTable() {
    return {{IDC_SOURCE_LABEL, ControlKind::Static, "", 14, 16, 120, 10},
            {IDC_SOURCE_LIST, ControlKind::ComboBox, "", 140, 14, 90, 60},
            {IDC_ALIAS_LABEL, ControlKind::Static, "", 14, 36, 120, 10},
            {IDC_ALIAS_EDIT, ControlKind::Edit, "", 140, 34, 70, 13}};
}

BOOL CGuideComEtherCATSetting::OnInitDialog() {
    SetDlgItemText(IDC_ALIAS_LABEL, GetLangText(PARAM_TEXT_ID_RULE(0, 23)));
    SetDlgItemText(IDC_SOURCE_LABEL, GetLangText(PARAM_TEXT_ID_RULE(0, 24)));
    FillList(Item<QComboBox>(IDC_SOURCE_LIST), kAliasSourceItems);
    SetDlgItemText(IDC_ALIAS_EDIT, "0");
    // The source is registered ahead of the alias, which gives the order of their writes.
    m_fields.AddList(IDC_SOURCE_LIST, kAliasSourceAddress);
    m_fields.AddEdit(IDC_ALIAS_EDIT, kAliasAddress);
    return TRUE;
}

bool CGuideComEtherCATSetting::PreTranslateKey(const QKeyEvent& key) {
    return SwallowEnterKey(key);
}
