#include "params/GuideCmdPosSetting.h"

#include "app/PageBase.h"
#include "core/MultiConnect.h"
#include "params/ParamAddress.h"
#include "params/TuningListFill.h"
#include "params/TuningLists.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>

using platform::gui::BN_CLICKED;
using platform::gui::BST_CHECKED;
using platform::gui::CBN_SELCHANGE;
using platform::gui::ControlDef;
using platform::gui::ControlKind;

namespace {

constexpr unsigned short kBandwidth = PARAM_ADDRESS_RULE(0, 0);     // Pr0.00
constexpr unsigned short kPulseInvert = PARAM_ADDRESS_RULE(0, 6);   // Pr0.06
constexpr unsigned short kPulseMode = PARAM_ADDRESS_RULE(0, 7);     // Pr0.07
constexpr unsigned short kMaxFrequency = PARAM_ADDRESS_RULE(1, 35); // Pr1.35

constexpr int kPageWidthDu = 316, kPageHeightDu = 200;
constexpr int IDC_STATIC = -1;

// A label, its control and the unit after it, on one line.
constexpr int kLabelX = 8, kLabelW = 150, kFieldX = 160, kFieldW = 64, kUnitX = 228;

ControlDef Invisible(ControlDef def) {
    def.visible = false;
    return def;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Position command page

CGuideCmdInputPosSetting::CGuideCmdInputPosSetting() : CCmdInputPage(kDialogId, kPageWidthDu, kPageHeightDu) {
    SetPicture(IDC_PICTURE_FRAME, "PicCmdInputMode.PNG");
}

std::vector<ControlDef> CGuideCmdInputPosSetting::ControlTable() {
    return {
        {IDC_CMD_BANDWIDTH_LABEL, ControlKind::Static, "", kLabelX, 8, kLabelW, 10},
        {IDC_CMD_BANDWIDTH, ControlKind::Edit, "", kFieldX, 6, kFieldW, 12},
        {IDC_STATIC, ControlKind::Static, "0.1Hz", kUnitX, 8, 40, 10},
        {IDC_CMD_TUNING_MODE_LABEL, ControlKind::Static, "", kLabelX, 25, kLabelW, 10},
        {IDC_CMD_TUNING_MODE, ControlKind::ComboBox, "", kFieldX, 23, 120, 60},
        {1281, ControlKind::Static, "", kLabelX, 42, kLabelW, 10},
        {IDC_PULSE_DIRECTION, ControlKind::RadioButton, "", kLabelX, 54, 90, 12},
        {IDC_PULSE_CW_CCW, ControlKind::RadioButton, "", 100, 54, 106, 12},
        {IDC_PULSE_AB_PHASE, ControlKind::RadioButton, "", 208, 54, 100, 12},
        {IDC_PULSE_INVERT, ControlKind::CheckBox, "", kLabelX, 70, 200, 12},
        {1282, ControlKind::Static, "", kLabelX, 88, kLabelW, 10},
        {IDC_MAX_FREQUENCY, ControlKind::Edit, "", kFieldX, 86, kFieldW, 12},
        {IDC_STATIC, ControlKind::Static, "Hz", kUnitX, 88, 40, 10},
        Invisible({IDC_PICTURE_FRAME, ControlKind::Static, "", kLabelX, 106, 300, 88}),
    };
}

BOOL CGuideCmdInputPosSetting::OnInitDialog() {
    SetLangTexts(*this, {{IDC_PULSE_DIRECTION, 43700},
                         {IDC_PULSE_CW_CCW, 43701},
                         {IDC_PULSE_AB_PHASE, 43702},
                         {IDC_CMD_BANDWIDTH_LABEL, 60000},
                         {IDC_CMD_TUNING_MODE_LABEL, 60002},
                         {IDC_PULSE_INVERT, 60006},
                         {1281, 60007},
                         {1282, 60135}});
    FillTuningModeList(Item<QComboBox>(IDC_CMD_TUNING_MODE));
    m_fields.AddEdit(IDC_CMD_BANDWIDTH, kBandwidth);
    m_fields.AddList(IDC_CMD_TUNING_MODE, PARAM_TUNING_MODE);
    m_fields.AddCheck(IDC_PULSE_INVERT, kPulseInvert);
    m_fields.AddEdit(IDC_MAX_FREQUENCY, kMaxFrequency);
    return TRUE;
}

void CGuideCmdInputPosSetting::OnCommand(int id, int code) {
    if (id == IDC_CMD_TUNING_MODE && code == CBN_SELCHANGE)
        OnTuningModeChanged();
    else if (code == BN_CLICKED && id >= IDC_PULSE_DIRECTION && id <= IDC_PULSE_AB_PHASE)
        m_pulseMode.Take(id - IDC_PULSE_DIRECTION); // also the radio button that stood in
}

void CGuideCmdInputPosSetting::OnTuningModeChanged() {
    ChangeTuningMode();
}

void CGuideCmdInputPosSetting::LoadFromDrive() {
    m_fields.Load(IDC_CMD_BANDWIDTH);
    m_fields.Load(IDC_CMD_TUNING_MODE);
    // 1 and 2 have their own buttons; 3, every other value and a failed read show pulse and direction.
    const int mode = LoadChoice(m_pulseMode, kPulseMode);
    CheckRadioButton(IDC_PULSE_DIRECTION, IDC_PULSE_AB_PHASE, IDC_PULSE_DIRECTION + mode);
    m_fields.Load(IDC_PULSE_INVERT);
    m_fields.Load(IDC_MAX_FREQUENCY);
}

int CGuideCmdInputPosSetting::CheckedPulseMode() const {
    for (int id = IDC_PULSE_DIRECTION; id <= IDC_PULSE_AB_PHASE; ++id)
        if (IsDlgButtonChecked(id) == BST_CHECKED)
            return id - IDC_PULSE_DIRECTION;
    return -1;
}

// The tuning mode is not written here: it went to the drive when it was chosen.
FieldWriteResult CGuideCmdInputPosSetting::WriteToDrive() {
    FieldWriteResult result;
    result += m_fields.Write(IDC_CMD_BANDWIDTH);
    WriteChoice(m_pulseMode, CheckedPulseMode(), kPulseMode, result);
    result += m_fields.Write(IDC_PULSE_INVERT);
    result += m_fields.Write(IDC_MAX_FREQUENCY);
    return result;
}

// ---------------------------------------------------------------------------------------------
// EtherCAT command page

CGuideCmdEtherCATMode::CGuideCmdEtherCATMode() : CCmdInputPage(kDialogId, kPageWidthDu, kPageHeightDu) {}

std::vector<ControlDef> CGuideCmdEtherCATMode::ControlTable() {
    std::vector<ControlDef> table = {{1277, ControlKind::GroupBox, "607E", 6, 4, 304, 66}};
    // One row per mode: its caption, then the reverse and the normal button.
    const struct {
        int caption, reverse;
    } rows[] = {{1278, IDC_POSITION_REVERSE}, {1279, IDC_SPEED_REVERSE}, {1280, IDC_TORQUE_REVERSE}};
    int y = 20;
    for (const auto& row : rows) {
        table.push_back({row.caption, ControlKind::Static, "", 16, y + 1, kLabelW - 10, 10});
        table.push_back({row.reverse, ControlKind::RadioButton, "", kFieldX, y, 70, 12});
        table.push_back({row.reverse + 1, ControlKind::RadioButton, "", kFieldX + 74, y, 70, 12});
        y += 16;
    }
    table.push_back({IDC_CMD_BANDWIDTH_LABEL, ControlKind::Static, "", kLabelX, 80, kLabelW, 10});
    table.push_back({IDC_CMD_BANDWIDTH, ControlKind::Edit, "", kFieldX, 78, kFieldW, 12});
    table.push_back({IDC_STATIC, ControlKind::Static, "0.1Hz", kUnitX, 80, 40, 10});
    table.push_back({IDC_CMD_TUNING_MODE_LABEL, ControlKind::Static, "", kLabelX, 97, kLabelW, 10});
    table.push_back({IDC_CMD_TUNING_MODE, ControlKind::ComboBox, "", kFieldX, 95, 120, 60});
    return table;
}

BOOL CGuideCmdEtherCATMode::OnInitDialog() {
    SetLangTexts(*this, {{1277, 42110},
                         {1278, 42111},
                         {1279, 42112},
                         {1280, 42113},
                         {IDC_POSITION_REVERSE, 42114},
                         {IDC_POSITION_NORMAL, 42115},
                         {IDC_SPEED_REVERSE, 42114},
                         {IDC_SPEED_NORMAL, 42115},
                         {IDC_TORQUE_REVERSE, 42114},
                         {IDC_TORQUE_NORMAL, 42115},
                         {IDC_CMD_BANDWIDTH_LABEL, 60000},
                         {IDC_CMD_TUNING_MODE_LABEL, 60002}});
    // The rows share the page: each pair of buttons is a group of its own.
    for (const Row& row : m_rows) {
        auto* group = new QButtonGroup(this);
        for (int id : {row.reverseId, row.reverseId + 1})
            if (auto* button = Item<QAbstractButton>(id))
                group->addButton(button);
    }
    FillTuningModeList(Item<QComboBox>(IDC_CMD_TUNING_MODE));
    m_fields.AddEdit(IDC_CMD_BANDWIDTH, PARAM_ADDRESS_RULE(0, 0));
    m_fields.AddList(IDC_CMD_TUNING_MODE, PARAM_TUNING_MODE);
    return TRUE;
}

void CGuideCmdEtherCATMode::OnCommand(int id, int code) {
    if (id == IDC_CMD_TUNING_MODE && code == CBN_SELCHANGE) {
        OnTuningModeChanged();
        return;
    }
    if (code != BN_CLICKED)
        return;
    for (Row& row : m_rows)
        if (id == row.reverseId || id == row.reverseId + 1)
            row.value.Take(id - row.reverseId);
}

void CGuideCmdEtherCATMode::OnTuningModeChanged() {
    ChangeTuningMode();
}

void CGuideCmdEtherCATMode::LoadFromDrive() {
    // A failed read shows every row reversed, as -1 has every bit set; none of them is written
    // until the user chooses.
    int polarity = -1;
    const bool ok =
        g_MultiConnect.ReadAddressValue32Bit(REQUEST_PRIORITY_NORMAL, REG_OBJ_MOTION_POLARITY, polarity);
    for (Row& row : m_rows) {
        const int choice = row.value.SetRead(ok, (polarity >> row.bit) & 1);
        CheckDlgButton(row.reverseId + choice, BST_CHECKED);
    }
    m_fields.Load(IDC_CMD_BANDWIDTH);
    m_fields.Load(IDC_CMD_TUNING_MODE);
}

int CGuideCmdEtherCATMode::CheckedChoice(const Row& row) const {
    if (IsDlgButtonChecked(row.reverseId) == BST_CHECKED)
        return 0;
    if (IsDlgButtonChecked(row.reverseId + 1) == BST_CHECKED)
        return 1;
    return -1;
}

// The object is written whole: the three bits as the rows show them, every other bit 0. Only when
// every row holds what the drive reported or what the user chose.
void CGuideCmdEtherCATMode::WritePolarity(FieldWriteResult& result) {
    int word = 0;
    bool known = true, chosen = false;
    for (Row& row : m_rows) {
        row.value.Collect(CheckedChoice(row));
        const std::optional<int> bit = row.value.Value().ToWrite();
        known = known && bit.has_value();
        chosen = chosen || row.value.Value().IsChanged();
        if (bit && *bit)
            word |= 1 << row.bit;
    }
    if (!known) {
        // A row the user chose stays behind with the unknown ones: that is not written either,
        // and the page must not report the object as taken.
        if (chosen)
            result.Failed(REG_OBJ_MOTION_POLARITY);
        else
            ++result.unread;
        return;
    }
    CSettingValue object;
    object.SetUserValue(word);
    const int written = result.written;
    WriteSettingValue(object, REG_OBJ_MOTION_POLARITY, result);
    if (result.written == written)
        return;
    for (Row& row : m_rows) {
        row.value.Value().SetWritten();
        row.value.Written(CheckedChoice(row));
    }
}

// The tuning mode is not written here: it went to the drive when it was chosen.
FieldWriteResult CGuideCmdEtherCATMode::WriteToDrive() {
    FieldWriteResult result;
    result += m_fields.Write(IDC_CMD_BANDWIDTH);
    WritePolarity(result);
    return result;
}
