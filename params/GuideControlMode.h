#pragma once
// The control mode page (dialog 156): Pr0.01 chosen from the modes the drive offers. It is a step
// of the set-up wizard; the control mode list it fills is also used by the control command page.
//
// Choosing a mode writes it at once. A mode the page could not read, or one no item of its list
// names, shows no selection and is not written until the user picks a mode.
#include "app/SettingPage.h"
#include "params/ControlModeList.h"

#include <cstdint>

class QComboBox;

// Fills a list with the control mode list of `mask` (ControlModeItems); nothing is selected.
void FillControlModeList(QComboBox* combo, std::uint32_t mask);
// The mode the list's selected item names; -1 without a selection or when its text names none.
int GetListControlMode(const QComboBox* combo);
// The place of the first item of the list that names `mode`; -1 when none does.
int FindListControlMode(const QComboBox* combo, int mode);

// Pr0.01 as a control mode list shows it: the mode the drive reported or the one the user picked.
// A mode that failed to read, or that no item names, is not written until the user picks one.
class CControlModeValue {
public:
    // Shows a read of Pr0.01 (`ok` false: it failed) in `list`: the item that names the mode, else
    // no item, or, with `keepStandIn`, the item shown so far, which then only stands in.
    void Show(QComboBox* list, bool ok, int mode, bool keepStandIn = false);
    // Reads Pr0.01 (32 bits, priority 10) and shows it.
    void Load(QComboBox* list);
    // Takes in an item the user selected since the value was last shown.
    void Collect(const QComboBox* list);
    // The user picked the selected item, even the one shown: it is their choice.
    void Pick(const QComboBox* list);
    CSettingValue& Value() { return m_value; }

private:
    CSettingValue m_value;
    int m_shownIndex = -1;
};

class CGuideControlMode : public CChildPage {
public:
    static constexpr int kDialogId = 156;
    static constexpr int IDC_MODE_LABEL = 1418;
    static constexpr int IDC_MODE_LIST = 1046;

    CGuideControlMode();

    // The mode of the selected item, or -1.
    int GetSelectedMode() const;
    // The user picked an item: its mode goes to the drive at once.
    void OnModeChanged();

    BOOL OnInitDialog() override;
    bool PreTranslateKey(const QKeyEvent& key) override;

protected:
    std::vector<platform::gui::ControlDef> ControlTable() override;
    void OnCommand(int id, int code) override;
    // Selects the item of the drive's Pr0.01; none when the read fails or no item names it.
    void LoadFromDrive() override;
    // Writes the selected mode, when it is the drive's or the user's choice.
    FieldWriteResult WriteToDrive() override;

private:
    CControlModeValue m_mode;
};
