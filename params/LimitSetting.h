#pragma once
// The limits page (page 186): the drive's torque and speed limits. It hosts one of two sub-pages,
// chosen once when it opens from the control mode Pr0.01: in EtherCAT mode (9) the EtherCAT limits
// (dialog 312), which also hold the position limits, the maximum torque and the maximum motor speed
// of the drive's fieldbus objects; in every other mode, also when Pr0.01 cannot be read, the
// common limits (dialog 313), parameters only. The shown sub-page is read when the page opens and
// written on confirm, which then offers to save the parameters to the drive's EEPROM, or says that
// the drive did not take every value.
//
// The sub-pages write only what the drive reported or the user entered: never the -1 an edit shows
// after a failed read, nor a torque limit selection that the list does not show.
#include "app/PageBase.h"
#include "app/SettingPage.h"
#include "params/ControlModeList.h"

class CLimitSettingCommon : public CFieldsPage {
public:
    static constexpr int kDialogId = 313;
    CLimitSettingCommon();

protected:
    std::vector<platform::gui::ControlDef> ControlTable() override;
    BOOL OnInitDialog() override;
    // Loaded: Pr5.21 into the list, then Pr0.13, Pr5.22, Pr3.24 and Pr7.11 into their edits.
    // Written in the same order; Pr5.21 only while the list shows a selection.
    FieldWriteResult WriteToDrive() override;
};

class CLimitSettingEtherCAT : public CFieldsPage {
public:
    static constexpr int kDialogId = 312;
    CLimitSettingEtherCAT();

    // Applies the selection of the torque limit list: labels, units and the second row's
    // visibility, and the two limits read afresh from their registers (a selection outside the
    // list changes nothing).
    void OnTorqueLimitSelChanged();

protected:
    std::vector<platform::gui::ControlDef> ControlTable() override;
    BOOL OnInitDialog() override;
    void OnCommand(int id, int code) override;
    // The position limits, Pr5.21 and the torque limits it selects, the maximum torque and speed
    // objects and Pr7.11.
    void LoadFromDrive() override;
    // The same order; the torque limits of the selection the list shows, none without one.
    FieldWriteResult WriteToDrive() override;

private:
    // The torque limit edits bound to the parameters (selections 0 and 1) or to the objects (2).
    CPageFields m_paramLimits{*this};
    CPageFields m_objectLimits{*this};
};

class CLimitSetting : public CMyDialogEx {
public:
    static constexpr int kPageId = 186;

    CLimitSetting();
    int GetPageId() const override { return kPageId; }

    // Writes the shown sub-page; when the drive took everything, offers to save the parameters,
    // otherwise says that it did not.
    void OnConfirm();

    int ControlMode() const { return m_nControlMode; }

    CLimitSettingCommon m_CommonPage;
    CLimitSettingEtherCAT m_EtherCATPage;

protected:
    std::vector<platform::gui::ControlDef> ControlTable() override;
    BOOL OnInitDialog() override;
    void OnCommand(int id, int code) override;

private:
    void CreatePages();

    int m_nControlMode = 0;
    CChildPageHost m_pages{*this};
};
