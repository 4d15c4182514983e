#pragma once
// The wizard's motor stage (dialog 155): the motor connected to the drive is picked from the motor
// list of the database; the stage shows the drive's rated values and encoder selection, or those
// of the motor picked, and writes the motor number and the rated values when the wizard moves on.
//
// The motor list and the index search are shared with the motor page. A motor number is written
// only while a motor item is selected (never for the list's first item, which stands for none),
// and then the number the drive reported, or that of the motor the user picked. The rated values
// write what the drive reported or what the picked motor's row holds, never the -1 of a failed read.
#include "app/SettingPage.h"

#include <vector>

class CGuideMotorSel : public CFieldsPage {
public:
    static constexpr int kDialogId = 155;
    static constexpr int IDC_MOTOR_LIST = 1023;
    static constexpr int IDC_RATED_POWER = 1044;
    static constexpr int IDC_ROTOR_INERTIA = 1045;
    static constexpr int IDC_RATED_CURRENT = 1046;
    static constexpr int IDC_RATED_SPEED = 1047;
    static constexpr int IDC_ENCODER_SELECTION = 1048;

    CGuideMotorSel();

    // Fills list 1023 of `dialog`: item 0 the text that asks for a motor, then "NUM:MotorType" per
    // row of the motor table. After a database failure (with its box) the items read so far.
    static void FillMotorList(platform::gui::CDialogBase& dialog);
    // The index in list 1023 of `dialog` of the motor the drive reports (motor number, low byte,
    // and encoder selection): the first item whose model is that of the last matching row; 0 when
    // the table has no such row or no item shows its model.
    static int FindMotorIndex(const platform::gui::CDialogBase& dialog, int motorNumber,
                              int encoderSelection);

    // The drive's rated values and encoder selection into the edits, which are then disabled.
    void LoadRatedValues();
    // The user picked an item: a motor's row supplies the rated values and encoder selection.
    void OnSelchangeMotor();

protected:
    std::vector<platform::gui::ControlDef> ControlTable() override;
    BOOL OnInitDialog() override;
    void OnCommand(int id, int code) override;
    // Reads the motor number and encoder selection, selects the drive's motor (the list is then
    // disabled) or item 0, and loads the rated values.
    void LoadFromDrive() override;
    // Writes the motor number (while a motor item is selected), then the rated power, current,
    // speed and inertia. The encoder selection is not written.
    FieldWriteResult WriteToDrive() override;

private:
    CSettingValue m_motorNumber;
};
