#include "params/GuideCmdTorqueSetting.h"

#include "app/PageBase.h"
#include "params/ParamAddress.h"

#include <QComboBox>

using platform::gui::CBN_SELCHANGE;
using platform::gui::ControlDef;
using platform::gui::ControlKind;

namespace {

constexpr unsigned short kSource = PARAM_ADDRESS_RULE(3, 17);
constexpr unsigned short kDirection = PARAM_ADDRESS_RULE(3, 18);
constexpr unsigned short kInputGain = PARAM_ADDRESS_RULE(3, 19);
constexpr unsigned short kInvert = PARAM_ADDRESS_RULE(3, 20);
constexpr unsigned short kSpeedLimit = PARAM_ADDRESS_RULE(3, 21);
constexpr unsigned short kCommand = PARAM_ADDRESS_RULE(3, 22);

// Labels and unit captions.
constexpr int IDC_SOURCE_LABEL = 1284, IDC_SPEED_LIMIT_LABEL = 1095, IDC_GAIN_LABEL = 1096,
              IDC_COMMAND_LABEL = 1099;
constexpr int IDC_SPEED_LIMIT_UNIT = 1097, IDC_GAIN_UNIT = 1098, IDC_COMMAND_UNIT = 1102;

constexpr int kLabelX = 8, kLabelW = 150, kFieldX = 160, kUnitX = 228;

} // namespace

CGuideCmdInputTorqueSetting::CGuideCmdInputTorqueSetting() : CCmdInputPage(kDialogId, 316, 200) {
    SetPicture(IDC_PICTURE_FRAME, "CmdTorque.PNG");
}

// The gain of the analog input and the internal command share one place, as do the two check boxes.
std::vector<ControlDef> CGuideCmdInputTorqueSetting::ControlTable() {
    ControlDef picture{IDC_PICTURE_FRAME, ControlKind::Static, "", kLabelX, 78, 300, 116};
    picture.visible = false;
    return {{IDC_SOURCE_LABEL, ControlKind::Static, "", kLabelX, 8, kLabelW, 10},
            {IDC_TORQUE_SOURCE, ControlKind::ComboBox, "", kFieldX, 6, 148, 60},
            {IDC_SPEED_LIMIT_LABEL, ControlKind::Static, "", kLabelX, 25, kLabelW, 10},
            {IDC_TORQUE_SPEED_LIMIT, ControlKind::Edit, "", kFieldX, 23, 64, 12},
            {IDC_SPEED_LIMIT_UNIT, ControlKind::Static, "r/min", kUnitX, 25, 60, 10},
            {IDC_GAIN_LABEL, ControlKind::Static, "", kLabelX, 42, kLabelW, 10},
            {IDC_TORQUE_INPUT_GAIN, ControlKind::Edit, "", kFieldX, 40, 64, 12},
            {IDC_GAIN_UNIT, ControlKind::Static, "0.1V/100%", kUnitX, 42, 60, 10},
            {IDC_COMMAND_LABEL, ControlKind::Static, "", kLabelX, 42, kLabelW, 10},
            {IDC_TORQUE_COMMAND, ControlKind::Edit, "", kFieldX, 40, 64, 12},
            {IDC_COMMAND_UNIT, ControlKind::Static, "(%)", kUnitX, 42, 60, 10},
            {IDC_TORQUE_INVERT, ControlKind::CheckBox, "", kLabelX, 58, 240, 12},
            {IDC_TORQUE_DIRECTION, ControlKind::CheckBox, "", kLabelX, 58, 240, 12},
            picture};
}

BOOL CGuideCmdInputTorqueSetting::OnInitDialog() {
    SetLangTexts(*this, {{IDC_SOURCE_LABEL, 60317},
                         {IDC_SPEED_LIMIT_LABEL, 60321},
                         {IDC_GAIN_LABEL, 60319},
                         {IDC_COMMAND_LABEL, 60322},
                         {IDC_TORQUE_INVERT, 60320},
                         {IDC_TORQUE_DIRECTION, 60318}});
    FillList(IDC_TORQUE_SOURCE, {42400, 42401});
    ShowSourceControls(0);
    m_fields.AddEdit(IDC_TORQUE_SPEED_LIMIT, kSpeedLimit);
    m_fields.AddEdit(IDC_TORQUE_INPUT_GAIN, kInputGain);
    m_fields.AddCheck(IDC_TORQUE_INVERT, kInvert);
    m_fields.AddEdit(IDC_TORQUE_COMMAND, kCommand);
    m_fields.AddCheck(IDC_TORQUE_DIRECTION, kDirection);
    return TRUE;
}

void CGuideCmdInputTorqueSetting::OnCommand(int id, int code) {
    if (id == IDC_TORQUE_SOURCE && code == CBN_SELCHANGE)
        OnSourceChanged();
}

void CGuideCmdInputTorqueSetting::ShowSourceControls(int item) {
    for (int id : {IDC_GAIN_LABEL, IDC_TORQUE_INPUT_GAIN, IDC_GAIN_UNIT, IDC_TORQUE_INVERT})
        ShowDlgItem(id, item == 0);
    for (int id : {IDC_COMMAND_LABEL, IDC_TORQUE_COMMAND, IDC_COMMAND_UNIT, IDC_TORQUE_DIRECTION})
        ShowDlgItem(id, item == 1);
}

void CGuideCmdInputTorqueSetting::OnSourceChanged() {
    const int item = Item<QComboBox>(IDC_TORQUE_SOURCE)->currentIndex();
    if (item < 0)
        return;
    // The user's choice goes to the drive at once; the page then shows what the drive holds.
    m_source.Take(item);
    FieldWriteResult result;
    WriteSettingValue(m_source.Value(), kSource, result);
    Load();
}

void CGuideCmdInputTorqueSetting::LoadFromDrive() {
    m_fields.Load(IDC_TORQUE_SPEED_LIMIT);
    const int item = LoadChoice(m_source, kSource);
    Item<QComboBox>(IDC_TORQUE_SOURCE)->setCurrentIndex(item);
    ShowSourceControls(item);
    if (item == 0) {
        m_fields.Load(IDC_TORQUE_INPUT_GAIN);
        m_fields.Load(IDC_TORQUE_INVERT);
    } else {
        m_fields.Load(IDC_TORQUE_COMMAND);
        m_fields.Load(IDC_TORQUE_DIRECTION);
    }
}

FieldWriteResult CGuideCmdInputTorqueSetting::WriteToDrive() {
    FieldWriteResult result;
    result += m_fields.Write(IDC_TORQUE_SPEED_LIMIT);
    const int item = Item<QComboBox>(IDC_TORQUE_SOURCE)->currentIndex();
    WriteChoice(m_source, item, kSource, result);
    if (item == 0) {
        result += m_fields.Write(IDC_TORQUE_INPUT_GAIN);
        result += m_fields.Write(IDC_TORQUE_INVERT);
    } else if (item == 1) {
        result += m_fields.Write(IDC_TORQUE_COMMAND);
        result += m_fields.Write(IDC_TORQUE_DIRECTION);
    }
    return result;
}
