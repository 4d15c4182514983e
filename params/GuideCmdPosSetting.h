#pragma once
// The position command page (dialog 157: model-tracking bandwidth, real-time auto-tuning mode,
// pulse input mode and polarity, maximum pulse frequency) and the EtherCAT command page (dialog
// 311: the motion polarity object, bandwidth and tuning mode). A change of the tuning mode goes to
// the drive at once and, for the modes that recalculate the bandwidth, the page is read again.
#include "params/GuideCmdInput.h"

#include "core/DriveRegisters.h"

#include <array>

class CGuideCmdInputPosSetting : public CCmdInputPage {
public:
    static constexpr int kDialogId = 157;
    static constexpr int IDC_PULSE_DIRECTION = 1047; // Pr0.07 = 3
    static constexpr int IDC_PULSE_CW_CCW = 1048;    // Pr0.07 = 1
    static constexpr int IDC_PULSE_AB_PHASE = 1049;  // Pr0.07 = 2
    static constexpr int IDC_PULSE_INVERT = 1051;    // Pr0.06
    static constexpr int IDC_MAX_FREQUENCY = 1053;   // Pr1.35
    static constexpr int IDC_PICTURE_FRAME = 1050;

    CGuideCmdInputPosSetting();

    // Selection change of the tuning mode list.
    void OnTuningModeChanged();

protected:
    std::vector<platform::gui::ControlDef> ControlTable() override;
    BOOL OnInitDialog() override;
    void OnCommand(int id, int code) override;
    void LoadFromDrive() override;
    FieldWriteResult WriteToDrive() override;

private:
    int CheckedPulseMode() const;

    CChoiceValue m_pulseMode{{3, 1, 2}, 0};
};

class CGuideCmdEtherCATMode : public CCmdInputPage {
public:
    static constexpr int kDialogId = 311;
    // Each row: the first radio button stands for the bit set (reverse), the second for it clear.
    static constexpr int IDC_POSITION_REVERSE = 1222, IDC_POSITION_NORMAL = 1223; // bit 7
    static constexpr int IDC_SPEED_REVERSE = 1224, IDC_SPEED_NORMAL = 1225;       // bit 6
    static constexpr int IDC_TORQUE_REVERSE = 1226, IDC_TORQUE_NORMAL = 1227;     // bit 5

    CGuideCmdEtherCATMode();

    void OnTuningModeChanged();

protected:
    std::vector<platform::gui::ControlDef> ControlTable() override;
    BOOL OnInitDialog() override;
    void OnCommand(int id, int code) override;
    void LoadFromDrive() override;
    FieldWriteResult WriteToDrive() override;

private:
    struct Row {
        int bit;
        int reverseId;
        CChoiceValue value{{1, 0}, 0};
    };
    // In the order the page loads them: torque, speed, position.
    std::array<Row, 3> m_rows{{{5, IDC_TORQUE_REVERSE}, {6, IDC_SPEED_REVERSE}, {7, IDC_POSITION_REVERSE}}};
    int CheckedChoice(const Row& row) const;
    void WritePolarity(FieldWriteResult& result);
};
