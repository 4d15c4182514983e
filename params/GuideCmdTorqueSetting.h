#pragma once
// The torque command page (dialog 170): the torque command source (Pr3.17), the speed limit in
// torque control, and the parameters of the source chosen: the analog input's gain and inversion,
// or the internal torque command and its direction. A change of the source goes to the drive at
// once and the page is read again.
#include "params/GuideCmdInput.h"

#include <array>

// The value of Pr3.17 for items 0 and 1 of the source list.
constexpr std::array<int, 2> TORQUE_SOURCE_VALUES = {0, 2};

class CGuideCmdInputTorqueSetting : public CCmdInputPage {
public:
    static constexpr int kDialogId = 170;
    static constexpr int IDC_TORQUE_SOURCE = 1090;      // Pr3.17
    static constexpr int IDC_TORQUE_SPEED_LIMIT = 1091; // Pr3.21
    static constexpr int IDC_TORQUE_INPUT_GAIN = 1092;  // Pr3.19, source item 0
    static constexpr int IDC_TORQUE_INVERT = 1093;      // Pr3.20, source item 0
    static constexpr int IDC_TORQUE_COMMAND = 1100;     // Pr3.22, source item 1
    static constexpr int IDC_TORQUE_DIRECTION = 1104;   // Pr3.18, source item 1
    static constexpr int IDC_PICTURE_FRAME = 1094;

    CGuideCmdInputTorqueSetting();

    // Selection change of the source list.
    void OnSourceChanged();

protected:
    std::vector<platform::gui::ControlDef> ControlTable() override;
    BOOL OnInitDialog() override;
    void OnCommand(int id, int code) override;
    void LoadFromDrive() override;
    FieldWriteResult WriteToDrive() override;

private:
    // Shows the controls of a source item and hides those of the other.
    void ShowSourceControls(int item);

    // Values other than 0 and 2, and a failed read, show item 0.
    CChoiceValue m_source{{TORQUE_SOURCE_VALUES.begin(), TORQUE_SOURCE_VALUES.end()}, 0};
};
