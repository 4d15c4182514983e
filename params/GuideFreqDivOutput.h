#pragma once
// The frequency-division output page (dialog 160), a step of the set-up wizard: the pulses the
// drive puts out per motor revolution (Pr0.11) and their inversion (Pr0.12). Both controls are
// enabled only while the drive reports an output (Pr0.11 above 0).
#include "app/SettingPage.h"

// Writes Pr0.11, then Pr0.12, also while the controls are disabled.
class CGuideFreqDivOutput : public CFieldsPage {
public:
    static constexpr int kDialogId = 160;
    static constexpr int IDC_PULSES_LABEL = 1293;
    static constexpr int IDC_PULSES_EDIT = 1035;
    static constexpr int IDC_INVERT_CHECK = 1061;
    static constexpr int IDC_EXPLANATION = 1294; // 1294, 1295

    CGuideFreqDivOutput();

    BOOL OnInitDialog() override;
    bool PreTranslateKey(const QKeyEvent& key) override;

protected:
    std::vector<platform::gui::ControlDef> ControlTable() override;
    void LoadFromDrive() override;
};
