#include "brellix/IOSettings.h"

#include "brellix/FieldRules.h"
#include "brellix/Globals.h"
#include "brellix/ParameterValues.h"
#include "core/LanguageManager.h"
#include "platform/Dialogs.h"
#include "platform/Messages.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QPainter>

namespace brellix {

using platform::gui::ControlDef;
using platform::gui::ControlKind;

CIOSettings::CIOSettings() : CDialogBase(kDialogId, 316, 105) {
    QFont f("Microsoft Sans Serif");
    f.setPointSize(9);
    setFont(f);
    setAutoFillBackground(true);
}

std::vector<ControlDef> CIOSettings::ControlTable() {
    return {
        {1103, ControlKind::Static, "", 7, 9, 50, 10},
        {1067, ControlKind::Static, "", 60, 9, 104, 10},
        {1104, ControlKind::Static, "", 166, 9, 77, 10},
        {1068, ControlKind::Edit, "", 245, 6, 64, 14},
        {1105, ControlKind::Static, "", 7, 31, 50, 10},
        {1069, ControlKind::ComboBox, "", 60, 28, 160, 120},
        {1101, ControlKind::Static, "", 7, 53, 50, 10},
        {1070, ControlKind::ComboBox, "", 60, 50, 80, 120},
        {1071, ControlKind::RadioButton, "A Connect", 160, 52, 70, 10},
        {1072, ControlKind::RadioButton, "B Connect", 235, 52, 70, 10},
        {1073, ControlKind::DefPushButton, "", 190, 82, 54, 16},
        {platform::gui::IDC_CANCEL, ControlKind::PushButton, "", 255, 82, 54, 16},
    };
}

BOOL CIOSettings::OnInitDialog() {
    SetDlgItemText(1103, GetLangText(40513));
    SetDlgItemText(1105, GetLangText(43002));
    SetDlgItemText(1101, GetLangText(44302));
    SetDlgItemText(1104, GetLangText(43955));
    SetDlgItemText(1073, GetLangText(39010));
    SetDlgItemText(platform::gui::IDC_CANCEL, GetLangText(39011));
    auto* filter = Item<QComboBox>(1070);
    for (const std::string& item : IoFilterTimeItems())
        filter->addItem(QString::fromStdString(item));
    filter->setCurrentIndex(0);
    move(100, 25);
    return TRUE;
}

void CIOSettings::paintEvent(QPaintEvent* e) {
    CDialogBase::paintEvent(e);
    QPainter p(this);
    p.setPen(palette().color(QPalette::Dark));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void CIOSettings::OnCommand(int id, int code) {
    switch (id) {
    case 1068:
        if (code == platform::gui::EN_CHANGE)
            OnValueUpdate();
        return;
    case 1069:
        m_bFunctionShown = true;
        OnControlChanged();
        return;
    case 1070:
    case 1071:
    case 1072:
        OnControlChanged();
        return;
    case 1073:
        OnOK();
        return;
    case platform::gui::IDC_CANCEL:
        OnCancelButton();
        return;
    default:
        CDialogBase::OnCommand(id, code);
    }
}

bool CIOSettings::PreTranslateKey(const QKeyEvent& key) {
    return platform::gui::SwallowEnterKey(key);
}

void CIOSettings::SetParameterName(const std::string& name) {
    SetDlgItemText(1067, name);
    FillFunctionList(name);
}

void CIOSettings::FillFunctionList(const std::string& name) {
    auto* list = Item<QComboBox>(1069);
    list->clear();
    const IoPin pin = IoPinOfName(name);
    if (pin == IoPin::None)
        return; // the filter controls stay as they were
    const auto [first, last] = IoFunctionTextIds(g_ZelDriverCode, pin);
    for (int id = first; id <= last; ++id) {
        const std::string text = GetLangText(id);
        if (!text.empty())
            list->addItem(QString::fromStdString(text));
    }
    const bool input = pin == IoPin::Input;
    ShowDlgItem(1101, input);
    ShowDlgItem(1070, input);
}

void CIOSettings::SetValue(std::optional<std::int32_t> value) {
    if (!value) {
        // Nothing the drive holds is shown: no function, no connection, and no text that OK
        // would send.
        m_nValue = 0;
        m_bFunctionShown = false;
        SetDlgItemText(1068, "");
        Item<QComboBox>(1069)->setCurrentIndex(-1);
        auto* a = Item<QAbstractButton>(1071);
        auto* b = Item<QAbstractButton>(1072);
        a->setAutoExclusive(false);
        b->setAutoExclusive(false);
        a->setChecked(false);
        b->setChecked(false);
        a->setAutoExclusive(true);
        b->setAutoExclusive(true);
        GetDlgItem(1068)->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The register's 16 bits as the drive holds them, whichever way the list shows them: a value
    // with bit 15 set is no negative number, and no "FFFF" stands before it.
    m_nValue = static_cast<std::uint16_t>(*value);
    char text[16];
    std::snprintf(text, sizeof text, "%X", static_cast<unsigned>(m_nValue));
    SetDlgItemText(1068, text);
    ValueToControls();
}

bool CIOSettings::SelectFunction(std::int32_t code) {
    auto* list = Item<QComboBox>(1069);
    for (int i = 0; i < list->count(); ++i) {
        if (ItemHexPrefix(list->itemText(i).toStdString()) == code) {
            list->setCurrentIndex(i);
            return true;
        }
    }
    // A code no item carries shows no function, never one the value does not hold.
    list->setCurrentIndex(-1);
    return false;
}

void CIOSettings::SelectFilter(std::int32_t index) {
    auto* list = Item<QComboBox>(1070);
    for (int i = 0; i < list->count(); ++i) {
        if (ItemDecimalPrefix(list->itemText(i).toStdString()) == index) {
            list->setCurrentIndex(i);
            return;
        }
    }
}

void CIOSettings::ShowConnection(std::int32_t value) {
    const bool b = (value & kIoConnectionB) != 0;
    CheckDlgButton(1071, b ? platform::gui::BST_UNCHECKED : platform::gui::BST_CHECKED);
    CheckDlgButton(1072, b ? platform::gui::BST_CHECKED : platform::gui::BST_UNCHECKED);
}

void CIOSettings::ValueToControls() {
    m_bFunctionShown = SelectFunction(m_nValue & kIoFunctionMask);
    Item<QComboBox>(1069)->setFocus(Qt::OtherFocusReason);
    ShowConnection(m_nValue);
    SelectFilter((m_nValue >> kIoFilterShift) & 0xF);
}

void CIOSettings::OnValueUpdate() {
    // A text with a sign or a point passes the number test but is no hexadecimal number: the
    // value stays, as it does for any other text that is no number.
    const std::optional<std::int32_t> value = IoValueOfText(GetDlgItemText(1068));
    if (value) {
        m_nValue = *value;
        m_bFunctionShown = SelectFunction(m_nValue & kIoFunctionMask);
        ShowConnection(m_nValue);
        SelectFilter((m_nValue >> kIoFilterShift) & 0xF);
    }
    GetDlgItem(1068)->setFocus(Qt::OtherFocusReason);
}

void CIOSettings::ComposeValue() {
    auto* function = Item<QComboBox>(1069);
    auto* filter = Item<QComboBox>(1070);
    // Without a function list, with an item whose code is no function code (outside 0..0x3F), or
    // while the list shows an item the value's function is not (a code no item carries, which the
    // user has not replaced), bits 0-5 stay: a change of the connection or the filter time is no
    // choice of a function.
    std::optional<std::int32_t> code;
    if (function->currentIndex() >= 0 && m_bFunctionShown)
        code = ItemHexPrefix(function->currentText().toStdString()).value_or(0);
    std::optional<std::int32_t> index;
    if (filter->currentIndex() >= 0)
        index = ItemDecimalPrefix(filter->currentText().toStdString());
    m_nValue = ComposeIoValue(m_nValue, code, IsDlgButtonChecked(1071) != platform::gui::BST_CHECKED, index);
    char text[16];
    std::snprintf(text, sizeof text, "%X", static_cast<unsigned>(m_nValue));
    SetDlgItemText(1068, text);
    OnValueUpdate();
}

void CIOSettings::OnOK() {
    // What the edit shows is what goes to the drive: a text that is no hexadecimal number of one
    // register keeps the editor open, with the parameter named, and sends nothing.
    const FieldValue typed = ReadField(GetDlgItemText(1068), kHex16Field);
    if (!typed.Taken()) {
        GetDlgItem(1068)->setFocus(Qt::OtherFocusReason);
        MessageBoxExW(GetSafeHwnd(), FieldRefusal(GetDlgItemText(1067), kHex16Field, typed.outcome),
                      GetLangText(FieldRefusalCaption(typed.outcome)), MB_ICONEXCLAMATION, GetLangId());
        return;
    }
    m_nValue = static_cast<std::int32_t>(typed.value);
    hide();
    const WPARAM wParam = (static_cast<WPARAM>(static_cast<std::uint16_t>(m_nRow)) << 16) | m_nAddress;
    PostMessage(m_hNotify, WM_IO_VALUE_CHOSEN, wParam, static_cast<LPARAM>(m_nValue));
}

void CIOSettings::OnCancelButton() {
    hide();
}

} // namespace brellix
