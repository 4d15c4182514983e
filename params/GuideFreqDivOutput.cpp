/*
 * Edits the drive's pulse output per revolution and its inversion. OnInitDialog sets the texts and
 * registers the two controls with m_fields; LoadFromDrive then fills them and decides from the
 * loaded pulse count whether they can be used.
 */
#include "params/GuideFreqDivOutput.h"

#include "app/PageBase.h"
#include "core/LanguageManager.h"
#include "params/ParamAddress.h"

#include <QLabel>

using platform::gui::ControlDef;
using platform::gui::ControlKind;

namespace {
constexpr int kPulsesUnit = 1601;
} // namespace

CGuideFreqDivOutput::CGuideFreqDivOutput() : CFieldsPage(kDialogId, 316, 200) {}

std::vector<ControlDef> CGuideFreqDivOutput::ControlTable() {
    return {{IDC_PULSES_LABEL, ControlKind::Static, "", 14, 16, 160, 10},
            {IDC_PULSES_EDIT, ControlKind::Edit, "", 180, 14, 70, 13},
            {kPulsesUnit, ControlKind::Static, "P", 254, 16, 20, 10},
            {IDC_INVERT_CHECK, ControlKind::CheckBox, "", 14, 36, 236, 12},
            {IDC_EXPLANATION, ControlKind::Static, "", 14, 62, 290, 20},
            {IDC_EXPLANATION + 1, ControlKind::Static, "", 14, 84, 290, 20}};
}

BOOL CGuideFreqDivOutput::OnInitDialog() {
    SetDlgItemText(IDC_PULSES_LABEL, GetLangText(PARAM_TEXT_ID_RULE(0, 11)));
    SetDlgItemText(IDC_INVERT_CHECK, GetLangText(PARAM_TEXT_ID_RULE(0, 12)));
    SetDlgItemText(IDC_EXPLANATION, GetLangText(42900));
    SetDlgItemText(IDC_EXPLANATION + 1, GetLangText(42901));
    for (int id : {IDC_EXPLANATION, IDC_EXPLANATION + 1})
        Item<QLabel>(id)->setWordWrap(true);
    m_fields.AddEdit(IDC_PULSES_EDIT, PARAM_ADDRESS_RULE(0, 11));
    m_fields.AddCheck(IDC_INVERT_CHECK, PARAM_ADDRESS_RULE(0, 12));
    return TRUE;
}

bool CGuideFreqDivOutput::PreTranslateKey(const QKeyEvent& key) {
    return SwallowEnterKey(key);
}

// The load has to come first, because the decision rests on the value it leaves in m_fields. It is
// made again on each load: 2500 pulses enable both controls, a later 0 disables them, and a
// positive count after that enables them once more. IsRead is tested as well, so a failed read
// cannot pass for an output.
void CGuideFreqDivOutput::LoadFromDrive() {
    m_fields.LoadAll();
    // No output (0, negative or unread): nothing to set.
    const CSettingValue& pulses = m_fields.Value(IDC_PULSES_EDIT);
    const bool output = pulses.IsRead() && pulses.Shown() > 0;
    EnableDlgItem(IDC_PULSES_EDIT, output);
    EnableDlgItem(IDC_INVERT_CHECK, output);
}
