/*
 * Lets the user enter the electronic gear either as pulses or as a ratio and disables the edits of
 * the way not chosen. OnInitDialog reads the control mode before anything that depends on it,
 * because the captions and the three register addresses follow from m_nControlMode. The edits are
 * registered with those addresses once, so a mode changed on the drive later does not move an open
 * page to the other registers. The radio buttons affect only which edits are enabled; all three
 * stay registered.
 */
#include "params/GuideElectGearSel.h"

#include "app/PageBase.h"
#include "core/DriveRegisters.h"
#include "core/LanguageManager.h"
#include "core/MultiConnect.h"
#include "params/ControlModeList.h"

#include <QLabel>

using platform::gui::BST_CHECKED;
using platform::gui::ControlDef;
using platform::gui::ControlKind;

namespace {
// Unit captions beside the edits.
constexpr int kPulsesUnit = 1601;
} // namespace

CGuideElectGearSel::CGuideElectGearSel() : CFieldsPage(kDialogId, 316, 200) {}

std::vector<ControlDef> CGuideElectGearSel::ControlTable() {
    return {{IDC_PULSES_RADIO, ControlKind::RadioButton, "", 14, 14, 160, 12},
            {IDC_PULSES_EDIT, ControlKind::Edit, "", 180, 13, 70, 13},
            {kPulsesUnit, ControlKind::Static, "P", 254, 15, 20, 10},
            {IDC_RATIO_RADIO, ControlKind::RadioButton, "", 14, 36, 160, 12},
            {IDC_NUMERATOR_LABEL, ControlKind::Static, "", 28, 56, 148, 10},
            {IDC_NUMERATOR_EDIT, ControlKind::Edit, "", 180, 54, 70, 13},
            {IDC_DENOMINATOR_LABEL, ControlKind::Static, "", 28, 74, 148, 10},
            {IDC_DENOMINATOR_EDIT, ControlKind::Edit, "", 180, 72, 70, 13},
            {IDC_SCREW_TEXT, ControlKind::Static, "", 14, 100, 290, 20},
            {IDC_SCREW_TEXT + 1, ControlKind::Static, "", 24, 120, 280, 20},
            {IDC_RACK_TEXT, ControlKind::Static, "", 14, 142, 290, 20},
            {IDC_RACK_TEXT + 1, ControlKind::Static, "", 24, 162, 280, 20}};
}

bool CGuideElectGearSel::IsEtherCat() const {
    return m_nControlMode == CONTROL_MODE_ETHERCAT;
}

// Mode 9 gives the gear object's register. Another mode, or -1 after a failed read, gives Pr0.08;
// the two functions below choose in the same way.
unsigned short CGuideElectGearSel::PulsesAddress() const {
    return IsEtherCat() ? REG_OBJ_GEAR_PULSES : PARAM_ADDRESS_RULE(0, 8);
}
unsigned short CGuideElectGearSel::NumeratorAddress() const {
    return IsEtherCat() ? REG_OBJ_GEAR_NUMERATOR : PARAM_ADDRESS_RULE(0, 9);
}
unsigned short CGuideElectGearSel::DenominatorAddress() const {
    return IsEtherCat() ? REG_OBJ_GEAR_DENOMINATOR : PARAM_ADDRESS_RULE(0, 10);
}

BOOL CGuideElectGearSel::OnInitDialog() {
    SetDlgItemText(IDC_RATIO_RADIO, GetLangText(42806));
    // One run of ids covers both pairs of lines: k = 0 and 1 fill 1289 and 1290, k = 2 and 3 reach
    // 1291 and 1292, which are IDC_RACK_TEXT and its successor. The four control ids and the text
    // ids 42807 to 42810 must therefore stay consecutive.
    for (int k = 0; k < 4; ++k) {
        SetDlgItemText(IDC_SCREW_TEXT + k, GetLangText(42807 + k));
        Item<QLabel>(IDC_SCREW_TEXT + k)->setWordWrap(true);
    }
    // The control mode decides between the parameters and the objects once, here; a failed read
    // takes the parameters.
    int mode = -1;
    // The mode is set to -1 again on failure, so the result does not depend on what the call may
    // have left in the variable.
    if (!g_MultiConnect.ReadAddressValue32Bit(REQUEST_PRIORITY_NORMAL, PARAM_CONTROL_MODE, mode))
        mode = -1;
    m_nControlMode = mode;
    SetGearLabels();
    m_fields.AddEdit(IDC_PULSES_EDIT, PulsesAddress());
    m_fields.AddEdit(IDC_NUMERATOR_EDIT, NumeratorAddress());
    m_fields.AddEdit(IDC_DENOMINATOR_EDIT, DenominatorAddress());
    // The group is given from its lowest id, 1036, to its highest, 1059, although the pulses
    // button stands first on the page.
    CheckRadioButton(IDC_RATIO_RADIO, IDC_PULSES_RADIO, IDC_PULSES_RADIO);
    // Brings the edits in line with the initial choice before the user has clicked either button.
    OnPulsesSelected();
    return TRUE;
}

void CGuideElectGearSel::SetGearLabels() {
    const bool ethercat = IsEtherCat();
    SetDlgItemText(IDC_PULSES_RADIO, GetLangText(ethercat ? 42800 : 42803));
    SetDlgItemText(IDC_NUMERATOR_LABEL, GetLangText(ethercat ? 42801 : 42804));
    SetDlgItemText(IDC_DENOMINATOR_LABEL, GetLangText(ethercat ? 42802 : 42805));
}

bool CGuideElectGearSel::PreTranslateKey(const QKeyEvent& key) {
    return SwallowEnterKey(key);
}

void CGuideElectGearSel::OnCommand(int id, int code) {
    if (code != platform::gui::BN_CLICKED)
        return;
    if (id == IDC_PULSES_RADIO)
        OnPulsesSelected();
    else if (id == IDC_RATIO_RADIO)
        OnRatioSelected();
}

// Works from the button's state, not from the click itself, and gives the ratio edits the opposite
// of the pulses edit, so one way of entry is open at a time.
void CGuideElectGearSel::OnPulsesSelected() {
    const bool pulses = IsDlgButtonChecked(IDC_PULSES_RADIO) == BST_CHECKED;
    EnableDlgItem(IDC_PULSES_EDIT, pulses);
    EnableDlgItem(IDC_NUMERATOR_EDIT, !pulses);
    EnableDlgItem(IDC_DENOMINATOR_EDIT, !pulses);
}

void CGuideElectGearSel::OnRatioSelected() {
    const bool ratio = IsDlgButtonChecked(IDC_RATIO_RADIO) == BST_CHECKED;
    EnableDlgItem(IDC_NUMERATOR_EDIT, ratio);
    EnableDlgItem(IDC_DENOMINATOR_EDIT, ratio);
    EnableDlgItem(IDC_PULSES_EDIT, !ratio);
}
