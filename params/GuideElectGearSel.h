#pragma once
// The electronic gear page (dialog 159): command pulses per motor revolution, or the gear ratio as
// numerator and denominator. Under EtherCAT control (mode 9) the three values are the gear objects
// of the fieldbus object area, otherwise the parameters Pr0.08, Pr0.09 and Pr0.10; which of them
// is decided once, from the drive's control mode when the page is created. A step of the set-up
// wizard and the body of the electronic gear settings page.
#include "app/SettingPage.h"

// Loads the three values into their edits and writes them, in order, whichever way of entry is
// chosen; the radio buttons stay as they are.
class CGuideElectGearSel : public CFieldsPage {
public:
    static constexpr int kDialogId = 159;
    static constexpr int IDC_PULSES_RADIO = 1059;
    static constexpr int IDC_RATIO_RADIO = 1036;
    static constexpr int IDC_PULSES_EDIT = 1035;
    static constexpr int IDC_NUMERATOR_EDIT = 1056;
    static constexpr int IDC_DENOMINATOR_EDIT = 1057;
    static constexpr int IDC_NUMERATOR_LABEL = 1223;
    static constexpr int IDC_DENOMINATOR_LABEL = 1224;
    static constexpr int IDC_SCREW_TEXT = 1289; // 1289, 1290: ball-screw drive
    static constexpr int IDC_RACK_TEXT = 1291;  // 1291, 1292: rack-and-pinion drive

    CGuideElectGearSel();

    // The label texts of the page's control mode.
    void SetGearLabels();
    // The radio buttons enable the edits of the way the gear is entered.
    void OnPulsesSelected();
    void OnRatioSelected();

    // Pr0.01 as read when the page was created (-1: the read failed).
    int ControlMode() const { return m_nControlMode; }
    // The three values' registers, in the order of the edits.
    unsigned short PulsesAddress() const;
    unsigned short NumeratorAddress() const;
    unsigned short DenominatorAddress() const;

    BOOL OnInitDialog() override;
    bool PreTranslateKey(const QKeyEvent& key) override;

protected:
    std::vector<platform::gui::ControlDef> ControlTable() override;
    void OnCommand(int id, int code) override;

private:
    bool IsEtherCat() const;

    int m_nControlMode = -1;
};
