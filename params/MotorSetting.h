#pragma once
// The motor settings page (page 204) with its two child pages: the motor parameters (dialog 180:
// motor list, rated values and electrical constants, the motor picture) and the encoder angle
// (dialog 202: encoder resolution and selection, the two angle compensations), which the encoder
// window hosts too. OK writes both pages and then offers to save the parameters; when a value
// could not be written it says so instead.
//
// The motor page writes neither the motor number nor the encoder selection: a motor chosen in its
// list only supplies the rated values. Its nine edits can be typed into while the list's first
// item (no motor) is selected.
#include "app/PageBase.h"
#include "app/SettingPage.h"

#include <vector>

// The encoder angle page: Pr7.23, Pr7.16, Pr7.02 and Pr7.18, loaded and written in the order
// Pr7.23, Pr7.02, Pr7.18, Pr7.16.
class CCoderMotorAngle : public CFieldsPage {
public:
    static constexpr int kDialogId = 202;
    static constexpr int IDC_ENCODER_SELECTION = 1152;
    static constexpr int IDC_ENCODER_RESOLUTION = 1153;
    static constexpr int IDC_ROTOR_ANGLE = 1154;
    static constexpr int IDC_INDEX_ANGLE = 1155;

    CCoderMotorAngle();

protected:
    std::vector<platform::gui::ControlDef> ControlTable() override;
    BOOL OnInitDialog() override;
};

// The motor parameter page.
class SvMotorSetting : public CFieldsPage {
public:
    static constexpr int kDialogId = 180;
    static constexpr int IDC_MOTOR_LIST = 1023;
    static constexpr int IDC_RATED_POWER = 1044;
    static constexpr int IDC_ROTOR_INERTIA = 1045;
    static constexpr int IDC_RATED_CURRENT = 1046;
    static constexpr int IDC_RATED_SPEED = 1047;
    static constexpr int IDC_POLE_PAIRS = 1048;
    static constexpr int IDC_INDUCTANCE = 1049;
    static constexpr int IDC_BACK_EMF = 1050;
    static constexpr int IDC_TORQUE_CONSTANT = 1051;
    static constexpr int IDC_RESISTANCE = 1052;
    static constexpr int IDC_PICTURE_FRAME = 1124;
    // The nine edits, in the order they are written.
    static const std::vector<int>& ValueEdits();

    SvMotorSetting();

    // The same search as the wizard's motor stage, in this page's list.
    static int FindMotorIndex(const platform::gui::CDialogBase& dialog, int motorNumber,
                              int encoderSelection);
    // Item 0 enables the nine edits, a motor disables them and supplies its rated values.
    void OnSelchangeMotor();

protected:
    std::vector<platform::gui::ControlDef> ControlTable() override;
    BOOL OnInitDialog() override;
    void OnCommand(int id, int code) override;
    void paintEvent(QPaintEvent* event) override;
    // Reads the eleven parameters, selects the drive's motor (item 0 when the list lacks it) and
    // shows the values; the edits stay enabled or disabled as they were.
    void LoadFromDrive() override;
};

class CMotorSetting : public CMyDialogEx {
public:
    static constexpr int kPageId = 204;
    static constexpr int IDC_OK_BUTTON = 1125;
    static constexpr int IDC_SHOW_MOTOR = 1154;
    static constexpr int IDC_SHOW_ANGLE = 1155;
    static constexpr int IDC_PAGE_AREA = 1212;

    CMotorSetting();
    int GetPageId() const override { return kPageId; }

    // Shows the page and reloads it from the drive (values typed there and not written are lost).
    void OnShowMotorPage();
    void OnShowAnglePage();
    // Writes the motor page, then the encoder angle page (whichever is shown), then offers to save
    // the parameters; when a value was not written, a warning instead of the offer.
    void OnOK() override;

    CCoderMotorAngle m_AnglePage;
    SvMotorSetting m_MotorPage;

protected:
    std::vector<platform::gui::ControlDef> ControlTable() override;
    BOOL OnInitDialog() override;
    void OnCommand(int id, int code) override;

private:
    void CreatePages();

    CChildPageHost m_pages{*this};
};
