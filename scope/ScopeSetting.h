#pragma once
// The scope settings dialog (dialog 214): trigger source, mode and level, the single-frame
// sampling interval (registers of the drive) and the sample type with the multi-frame interval
// (the settings file). A hidden child of the oscilloscope page, shown by its settings button,
// which calls ReadFromDrive each time; OK writes, hides the dialog and tells the page
// (WM_SCOPE_SETTINGS_APPLIED).
//
// A setting whose read failed is shown as unread (no item of its list chosen; the level -1) and is
// written only once the user has set it: OK never writes back what the drive did not report.
#include "core/SettingField.h"
#include "platform/gui/Dialog.h"

#include <string>
#include <vector>

class CScopeSetting : public platform::gui::CDialogBase {
public:
    static constexpr int kDialogId = 214;
    static constexpr int IDC_SOURCE = 1171;
    static constexpr int IDC_MODE = 1172;
    static constexpr int IDC_LEVEL = 1163;
    static constexpr int IDC_SINGLE_FRAME = 1246;
    static constexpr int IDC_MULTI_FRAME = 1247;
    static constexpr int IDC_INTERVAL = 1179;
    static constexpr int IDC_MULTI_INTERVAL = 1180;
    static constexpr int IDC_FURTHER = 1174;

    explicit CScopeSetting(QWidget* parent = nullptr);

    // Reads the offered sources, the trigger, the interval list and the [Sample] settings.
    void ReadFromDrive();
    // Reads the base period and the interval and fills the interval list.
    void FillIntervalList();
    // Writes the trigger word, the level and the interval (each that was read or that the user set)
    // to the drive and the sample type and multi-frame interval to the settings file. False when it
    // refused the input or the drive did not take every write (it said so).
    bool Apply();

    // The base period (us) read with the interval list.
    int BasePeriod() const { return m_nBasePeriod; }
    // The index of the first item of a list whose item number is `value`, else 0.
    int FindSourceIndex(int value) const;
    int FindModeIndex(int value) const;

protected:
    std::vector<platform::gui::ControlDef> ControlTable() override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    bool PreTranslateKey(const QKeyEvent& key) override;

private:
    int Box(const std::string& text);
    int Selected(int id) const;

    int m_nBasePeriod = 0;
    // What ReadFromDrive showed: the values read (or not) and the controls as they showed them, so
    // that what the user set afterwards is told apart.
    CSettingValue m_Trigger, m_Level, m_Interval;
    int m_nShownSource = -1, m_nShownMode = -1, m_nShownInterval = -1;
    std::string m_strShownLevel;
};
