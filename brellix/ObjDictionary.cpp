#include "brellix/ObjDictionary.h"

#include "app/widgets/ObjectAreas.h"
#include "brellix/FieldRules.h"
#include "brellix/Globals.h"
#include "brellix/LinkResult.h"
#include "brellix/ObjectText.h"
#include "brellix/ZelRegisters.h"
#include "core/LanguageManager.h"
#include "core/TextFormat.h"
#include "platform/Dialogs.h"
#include "platform/Time.h"

#include <QLineEdit>

#include <array>
#include <cstdint>
#include <cstdio>

namespace brellix {

using platform::gui::BN_CLICKED;
using platform::gui::BST_CHECKED;
using platform::gui::ControlDef;
using platform::gui::ControlKind;
using platform::gui::EN_CHANGE;

namespace {

constexpr int TEXT_OBJECT_NOT_TAKEN = 40590; // Object %s: the drive did not take the value %s
constexpr int TEXT_NOT_CONNECTED = 40573, TEXT_NOT_CONNECTED_CAPTION = 40574;
constexpr int TEXT_READ = 39025, TEXT_CONTINUOUS = 39026;
constexpr int TEXT_REG_GROUP = 43951, TEXT_ADDRESS = 43953, TEXT_VALUE_HEX = 43955,
              TEXT_VALUE_DECIMAL = 43956;

constexpr ObjectAreaLayout kLayout{1109, 8, 62}; // labels: three per column, one per area
constexpr ObjectAreaSet kAreas = {
    {IDC_OD_WRITE_GROUP,
     {IDC_OD_WRITE_INDEX, IDC_OD_WRITE_SUBINDEX, IDC_OD_WRITE_LENGTH, IDC_OD_WRITE_HEX, IDC_OD_WRITE_DECIMAL,
      IDC_OD_WRITE_ERROR},
     IDC_OD_WRITE,
     0},
    {IDC_OD_READ1_GROUP,
     {IDC_OD_READ1_INDEX, IDC_OD_READ1_SUBINDEX, IDC_OD_READ1_LENGTH, IDC_OD_READ1_HEX, IDC_OD_READ1_DECIMAL,
      IDC_OD_READ1_ERROR},
     IDC_OD_READ1,
     IDC_OD_READ1_CONTINUOUS},
    {IDC_OD_READ2_GROUP,
     {IDC_OD_READ2_INDEX, IDC_OD_READ2_SUBINDEX, IDC_OD_READ2_LENGTH, IDC_OD_READ2_HEX, IDC_OD_READ2_DECIMAL,
      IDC_OD_READ2_ERROR},
     IDC_OD_READ2,
     IDC_OD_READ2_CONTINUOUS},
};

// An index or register address: a hexadecimal number of one register.
std::optional<std::uint32_t> HexRegisterField(const std::string& text) {
    const FieldValue v = ReadField(text, kHex16Field);
    return v.Taken() ? std::optional<std::uint32_t>(static_cast<std::uint32_t>(v.value)) : std::nullopt;
}

// A subindex: a hexadecimal number of one byte.
std::optional<std::uint32_t> SubIndexField(const std::string& text) {
    const FieldValue v = ReadField(text, FieldSpec{FieldKind::Hex, 0, 0xFF});
    return v.Taken() ? std::optional<std::uint32_t>(static_cast<std::uint32_t>(v.value)) : std::nullopt;
}

// The length in bytes of an object's value: nothing (it is not sent), or a whole number 1..4.
bool LengthFieldTaken(const std::string& text) {
    return text.find_first_not_of(" \t") == std::string::npos || ReadField(text, DecimalField(1, 4)).Taken();
}

// Writes one register (the low 16 bits of `value`); true when the drive took it.
bool WriteRegister(std::uint16_t reg, std::uint32_t value) {
    return WriteTaken(reg, static_cast<std::uint16_t>(value & 0xFFFF));
}

} // namespace

bool CDriveAccessPage::PreTranslateKey(const QKeyEvent& key) {
    return platform::gui::SwallowEnterKey(key);
}

void CDriveAccessPage::Refuse(int id, int textId) {
    if (QWidget* edit = GetDlgItem(id))
        edit->setFocus();
    MessageBoxExW(GetSafeHwnd(), GetLangText(textId), "", MB_ICONWARNING, GetLangId());
}

bool CDriveAccessPage::RefuseWithoutLink(int timer, int hex, int decimal) {
    if (!LinkClosed())
        return false;
    if (timer != 0)
        KillTimer(timer);
    if (hex != 0)
        ShowValue(hex, decimal, std::nullopt);
    MessageBoxExW(GetSafeHwnd(), GetLangText(TEXT_NOT_CONNECTED), GetLangText(TEXT_NOT_CONNECTED_CAPTION),
                  MB_ICONEXCLAMATION, GetLangId());
    return true;
}

void CDriveAccessPage::ShowValue(int hex, int decimal, std::optional<std::int32_t> value) {
    SetDlgItemText(hex, value ? HexValueText(*value) : std::string());
    SetDlgItemText(decimal, value ? DecimalValueText(*value) : std::string());
}

// ---------------------------------------------------------------------------------------------

CObjDictionary::CObjDictionary()
    : CDriveAccessPage(kDialogId, 484, 3 * (ObjectAreaLayout::kAreaHeight + 2) + 6) {}

std::vector<ControlDef> CObjDictionary::ControlTable() {
    return ObjectAreaControlTable(kAreas, kLayout);
}

BOOL CObjDictionary::OnInitDialog() {
    // No register gives an error code: the write area's stays empty too.
    InitObjectAreas(*this, kAreas, kLayout);
    return TRUE;
}

void CObjDictionary::OnCommand(int id, int code) {
    if (code == EN_CHANGE) {
        if (id == IDC_OD_WRITE_HEX)
            OnHexValueChanged();
        else if (id == IDC_OD_WRITE_DECIMAL)
            OnDecValueChanged();
        // A read area's value belongs to the object named before: it goes until the new one is read.
        for (const auto& [index, subIndex, hex, decimal] :
             {std::array{IDC_OD_READ1_INDEX, IDC_OD_READ1_SUBINDEX, IDC_OD_READ1_HEX, IDC_OD_READ1_DECIMAL},
              std::array{IDC_OD_READ2_INDEX, IDC_OD_READ2_SUBINDEX, IDC_OD_READ2_HEX, IDC_OD_READ2_DECIMAL}})
            if (id == index || id == subIndex) {
                SetDlgItemText(hex, "");
                SetDlgItemText(decimal, "");
            }
        return;
    }
    if (code != BN_CLICKED)
        return;
    // The continuous boxes start nothing: they keep a running read going.
    if (id == IDC_OD_WRITE)
        OnWrite();
    else if (id == IDC_OD_READ1)
        SetTimer(kTimerRead1, kReadMs);
    else if (id == IDC_OD_READ2)
        SetTimer(kTimerRead2, kReadMs);
}

void CObjDictionary::OnTimer(int id) {
    if (!isVisible()) {
        KillTimer(id);
        return;
    }
    if (id == kTimerRead1)
        ReadArea1();
    else if (id == kTimerRead2)
        ReadArea2();
}

void CObjDictionary::OnWrite() {
    const auto index = HexRegisterField(GetDlgItemText(IDC_OD_WRITE_INDEX));
    if (!index)
        return Refuse(IDC_OD_WRITE_INDEX, TEXT_BAD_INDEX);
    const auto subIndex = SubIndexField(GetDlgItemText(IDC_OD_WRITE_SUBINDEX));
    if (!subIndex)
        return Refuse(IDC_OD_WRITE_SUBINDEX, TEXT_BAD_SUBINDEX);
    if (!LengthFieldTaken(GetDlgItemText(IDC_OD_WRITE_LENGTH)))
        return Refuse(IDC_OD_WRITE_LENGTH, TEXT_BAD_LENGTH);
    const auto value = HexValueField(GetDlgItemText(IDC_OD_WRITE_HEX));
    if (!value)
        return Refuse(IDC_OD_WRITE_HEX, TEXT_BAD_VALUE);
    // The two value fields agree while both hold numbers: a decimal text that is none leaves the
    // hexadecimal field as it was before it was typed, which is not the value the user sees there.
    if (const std::string decimal = GetDlgItemText(IDC_OD_WRITE_DECIMAL);
        !decimal.empty() && !DecimalValueField(decimal)) {
        const FieldSpec rule = DecimalField(INT32_MIN, INT32_MAX);
        if (QWidget* edit = GetDlgItem(IDC_OD_WRITE_DECIMAL))
            edit->setFocus();
        const FieldOutcome outcome = ReadField(decimal, rule).outcome;
        MessageBoxExW(GetSafeHwnd(), FieldRefusal(GetLangText(TEXT_VALUE_DECIMAL), rule, outcome),
                      GetLangText(FieldRefusalCaption(outcome)), MB_ICONWARNING, GetLangId());
        return;
    }
    if (RefuseWithoutLink(0))
        return;
    const std::uint16_t window = ZEL_REG_OD_WINDOW;
    // The value goes only to the object the drive was told, never to the one named before.
    if (!WriteRegister(window, *index) || !WriteRegister(window + 1, *subIndex))
        return;
    Sleep(kSettleMs);
    // The low word makes the write take effect: without the high word it is not sent. A value the
    // drive refuses (beyond the object's limits) leaves the object as it was; the page says so.
    if (!WriteRegister(window + 2, *value >> 16) || !WriteRegister(window + 3, *value)) {
        char object[16];
        std::snprintf(object, sizeof object, "%X:%02X", static_cast<unsigned>(*index),
                      static_cast<unsigned>(*subIndex));
        MessageBoxExW(GetSafeHwnd(), Format(GetLangText(TEXT_OBJECT_NOT_TAKEN), object, HexValueText(*value)),
                      "", MB_ICONWARNING, GetLangId());
    }
}

void CObjDictionary::ReadArea1() {
    ReadObject({kTimerRead1, IDC_OD_READ1_CONTINUOUS, IDC_OD_READ1_INDEX, IDC_OD_READ1_SUBINDEX,
                IDC_OD_READ1_LENGTH, IDC_OD_READ1_HEX, IDC_OD_READ1_DECIMAL,
                static_cast<std::uint16_t>(ZEL_REG_OD_WINDOW + 4)});
}

void CObjDictionary::ReadArea2() {
    ReadObject({kTimerRead2, IDC_OD_READ2_CONTINUOUS, IDC_OD_READ2_INDEX, IDC_OD_READ2_SUBINDEX,
                IDC_OD_READ2_LENGTH, IDC_OD_READ2_HEX, IDC_OD_READ2_DECIMAL,
                static_cast<std::uint16_t>(ZEL_REG_OD_WINDOW + 8)});
}

void CObjDictionary::ReadObject(const ReadArea& area) {
    // Without the continuous box a press reads once.
    if (IsDlgButtonChecked(area.continuous) != BST_CHECKED)
        KillTimer(area.timer);
    const auto index = HexRegisterField(GetDlgItemText(area.index));
    if (!index) {
        KillTimer(area.timer);
        return Refuse(area.index, TEXT_BAD_INDEX);
    }
    const auto subIndex = SubIndexField(GetDlgItemText(area.subIndex));
    if (!subIndex) {
        KillTimer(area.timer);
        return Refuse(area.subIndex, TEXT_BAD_SUBINDEX);
    }
    if (!LengthFieldTaken(GetDlgItemText(area.length))) {
        KillTimer(area.timer);
        return Refuse(area.length, TEXT_BAD_LENGTH);
    }
    if (RefuseWithoutLink(area.timer, area.hex, area.decimal))
        return;
    std::optional<std::int32_t> value;
    if (!WriteRegister(area.keyRegister, *index) || !WriteRegister(area.keyRegister + 1, *subIndex)) {
        // The drive did not take the name: what its value registers hold is another object's, and a
        // silent drive would hold the page in time-outs every 300 ms.
        KillTimer(area.timer);
    } else {
        Sleep(kSettleMs);
        // Both halves or nothing: a half that was not read is no part of the object's value.
        const std::optional<short> high = ReadTaken(area.keyRegister + 2);
        const std::optional<short> low = high ? ReadTaken(area.keyRegister + 3) : std::nullopt;
        if (high && low) {
            const auto word = [](short w) {
                return static_cast<std::uint32_t>(static_cast<std::uint16_t>(w));
            };
            value = static_cast<std::int32_t>(word(*high) << 16 | word(*low));
        }
    }
    ShowValue(area.hex, area.decimal, value);
}

void CObjDictionary::FollowValueField(int field, int other) {
    // The other field as it was when the user began to type in this one (after typing in the
    // other, or for the first time): a text that is no number leaves it so, although the number
    // typed on the way there ("12" of "12ab") showed in it.
    if (m_nValueEntry != field) {
        m_nValueEntry = field;
        m_strOtherBefore = GetDlgItemText(other);
    }
    const std::string text = GetDlgItemText(field), shown = GetDlgItemText(other);
    const bool hex = field == IDC_OD_WRITE_HEX;
    if (hex ? !HexValueField(text) : !DecimalValueField(text)) {
        if (shown != m_strOtherBefore)
            SetDlgItemText(other, m_strOtherBefore);
        return;
    }
    if (auto mirror = hex ? DecimalMirrorOf(text, shown) : HexMirrorOf(text, shown))
        SetDlgItemText(other, *mirror);
}

void CObjDictionary::OnHexValueChanged() {
    FollowValueField(IDC_OD_WRITE_HEX, IDC_OD_WRITE_DECIMAL);
}

void CObjDictionary::OnDecValueChanged() {
    FollowValueField(IDC_OD_WRITE_DECIMAL, IDC_OD_WRITE_HEX);
}

// ---------------------------------------------------------------------------------------------

CRegisterMonitor::CRegisterMonitor() : CDriveAccessPage(kDialogId, 300, 64) {}

std::vector<ControlDef> CRegisterMonitor::ControlTable() {
    return {
        {IDC_REG_GROUP, ControlKind::GroupBox, "", 4, 4, 292, 50},
        {1128, ControlKind::Static, "", 12, 16, 64, 10},
        {IDC_REG_ADDRESS, ControlKind::Edit, "", 12, 30, 64, 12},
        {1129, ControlKind::Static, "", 84, 16, 64, 10},
        {IDC_REG_HEX, ControlKind::Edit, "", 84, 30, 64, 12},
        {1130, ControlKind::Static, "", 156, 16, 64, 10},
        {IDC_REG_DECIMAL, ControlKind::Edit, "", 156, 30, 64, 12},
        {IDC_REG_READ, ControlKind::PushButton, "", 228, 14, 62, 14},
        {IDC_REG_CONTINUOUS, ControlKind::CheckBox, "", 228, 32, 62, 10},
    };
}

BOOL CRegisterMonitor::OnInitDialog() {
    SetDlgItemText(IDC_REG_GROUP, GetLangText(TEXT_REG_GROUP));
    SetDlgItemText(1128, GetLangText(TEXT_ADDRESS));
    SetDlgItemText(1129, GetLangText(TEXT_VALUE_HEX));
    SetDlgItemText(1130, GetLangText(TEXT_VALUE_DECIMAL));
    SetDlgItemText(IDC_REG_READ, GetLangText(TEXT_READ));
    SetDlgItemText(IDC_REG_CONTINUOUS, GetLangText(TEXT_CONTINUOUS));
    Item<QLineEdit>(IDC_REG_HEX)->setReadOnly(true);
    Item<QLineEdit>(IDC_REG_DECIMAL)->setReadOnly(true);
    return TRUE;
}

void CRegisterMonitor::OnCommand(int id, int code) {
    if (code == BN_CLICKED && id == IDC_REG_READ) {
        SetTimer(kTimerRead, kReadMs);
    } else if (code == EN_CHANGE && id == IDC_REG_ADDRESS) {
        // The value shown belongs to the address before: it goes until the new one is read.
        SetDlgItemText(IDC_REG_HEX, "");
        SetDlgItemText(IDC_REG_DECIMAL, "");
    }
}

void CRegisterMonitor::OnTimer(int id) {
    if (!isVisible()) {
        KillTimer(id);
        return;
    }
    if (id == kTimerRead)
        ReadRegister();
}

void CRegisterMonitor::ReadRegister() {
    if (IsDlgButtonChecked(IDC_REG_CONTINUOUS) != BST_CHECKED)
        KillTimer(kTimerRead);
    const auto address = HexRegisterField(GetDlgItemText(IDC_REG_ADDRESS));
    if (!address) {
        KillTimer(kTimerRead);
        return Refuse(IDC_REG_ADDRESS, TEXT_BAD_ADDRESS);
    }
    if (RefuseWithoutLink(kTimerRead, IDC_REG_HEX, IDC_REG_DECIMAL))
        return;
    std::optional<std::int32_t> value;
    if (!WriteRegister(ZEL_REG_PEEK_ADDRESS, *address)) {
        KillTimer(kTimerRead); // the value register would show another register's content
    } else {
        Sleep(kSettleMs);
        if (const std::optional<short> peek = ReadTaken(ZEL_REG_PEEK_VALUE))
            value = *peek; // widened with its sign
    }
    ShowValue(IDC_REG_HEX, IDC_REG_DECIMAL, value);
}

} // namespace brellix
