#pragma once
// Two settings pages made of the set-up wizard's pages:
// - the control command page (page 197): the control mode Pr0.01, chosen from the modes the drive
//   offers, and below it the command page of the mode chosen (position, speed, torque or the
//   EtherCAT command page);
// - the electronic gear page (page 205): the wizard's gear page in a frame.
// Both write on confirm and then offer to save the parameters to EEPROM, or say instead that the
// drive did not take everything.
//
// The control mode is written only as the drive reported it or as the user picked it: a mode that
// could not be read, or that no item of the list names, shows no selection and is not written until
// the user picks one. The command page written on confirm is the one shown and loaded for the mode.
#include "app/PageBase.h"
#include "app/SettingPage.h"
#include "params/GuideCmdPosSetting.h"
#include "params/GuideCmdSpeedSetting.h"
#include "params/GuideCmdTorqueSetting.h"
#include "params/GuideControlMode.h"
#include "params/GuideElectGearSel.h"

class CControlCommand : public CMyDialogEx {
public:
    static constexpr int kPageId = 197;
    static constexpr int IDC_MODE_LABEL = 1418;
    static constexpr int IDC_MODE_LIST = 1046;
    static constexpr int IDC_PAGE_AREA = 1212;
    static constexpr int IDC_CONFIRM = 1125;

    CControlCommand();
    ~CControlCommand() override;
    int GetPageId() const override { return kPageId; }

    // Creates the four command pages over the frame; the position page is shown.
    void CreatePages();
    // Loads and shows the command page of a mode (modes 6 and 8 leave the pages as they are).
    void ShowCommandPage(int mode);
    // The list's selection changed: the command page of the mode it names.
    void OnModeChanged();
    // Writes the mode (as the drive reported it or the user picked it), then the command page
    // shown for it.
    FieldWriteResult WriteToDrive();
    // Writes; offers the save when the drive took everything, otherwise says it did not.
    void OnConfirm();
    // Maximising goes to the main window, which gives the page the whole page area.
    void OnSysCommand(WPARAM command);

    // The mode of the selected item; -1 without one.
    int SelectedMode() const;
    platform::gui::CDialogBase* ShownPage() const { return m_pages.Shown(); }

    CGuideCmdInputPosSetting m_PositionPage;
    CGuideCmdInputSpeedSetting m_SpeedPage;
    CGuideCmdInputTorqueSetting m_TorquePage;
    CGuideCmdEtherCATMode m_EtherCATPage;

protected:
    std::vector<platform::gui::ControlDef> ControlTable() override;
    BOOL OnInitDialog() override;
    void OnCommand(int id, int code) override;
    LRESULT OnUserMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    bool PreTranslateKey(const QKeyEvent& key) override;

private:
    // The command page of a mode; null for the modes without one (6, 8).
    CChildPage* PageFor(int mode);

    CChildPageHost m_pages{*this};
    CControlModeValue m_mode;
};

class CElectGearSetting : public CMyDialogEx {
public:
    static constexpr int kPageId = 205;
    static constexpr int IDC_PAGE_AREA = 1212;
    static constexpr int IDC_CONFIRM = 1125;

    CElectGearSetting();
    ~CElectGearSetting() override;
    int GetPageId() const override { return kPageId; }

    // Writes the gear page; offers the save when the drive took everything.
    void OnConfirm();

    CGuideElectGearSel m_GearPage;

protected:
    std::vector<platform::gui::ControlDef> ControlTable() override;
    BOOL OnInitDialog() override;
    void OnCommand(int id, int code) override;
    bool PreTranslateKey(const QKeyEvent& key) override;

private:
    CChildPageHost m_pages{*this};
};
