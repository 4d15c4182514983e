#pragma once
// The speed command page (dialog 158): the speed command source (Pr3.00) and, over one area below
// it, the sub-page of the source: the analog input (dialog 174), 4 internal speeds (176), 8 internal
// speeds (177), internal speeds plus analog input (175). Choosing another source reads and shows its
// sub-page; the source and the values of the sub-page shown go to the drive when the page is
// written.
#include "params/GuideCmdInput.h"

// Values of Pr3.00, the speed command source.
constexpr int SPEED_SOURCE_ANALOG = 0;
constexpr int SPEED_SOURCE_INTERNAL4 = 1;
constexpr int SPEED_SOURCE_INTERNAL8 = 2;
constexpr int SPEED_SOURCE_INTERNAL_ANALOG = 3;

// Controls of the sub-pages.
constexpr int IDC_SPEED_INPUT_GAIN = 1105;   // Pr3.02
constexpr int IDC_SPEED_INPUT_OFFSET = 1106; // shown, neither read nor written
constexpr int IDC_SPEED_INVERT = 1107;       // Pr3.03
constexpr int IDC_SPEED_ACCELERATION = 1109; // Pr3.12
constexpr int IDC_SPEED_DECELERATION = 1110; // Pr3.13
constexpr int IDC_SPEED_S_CURVE = 1111;      // Pr3.14
constexpr int IDC_SPEED_CLAMP_LEVEL = 1112;  // Pr3.16
constexpr int IDC_SPEED_CLAMP_MODE = 1113;   // Pr3.15
constexpr int IDC_INTERNAL_SPEED_1 = 1114;   // Pr3.04 .. Pr3.11: 1114 .. 1121
constexpr int IDC_SPEED_PICTURE_FRAME = 1108;

// A sub-page: its fields in the order they are read and written.
class CSpeedSubPage : public CCmdInputPage {
protected:
    explicit CSpeedSubPage(int dialogId) : CCmdInputPage(dialogId, 316, 206) {}

    void OnCommand(int id, int code) override;
    void LoadFromDrive() override;
    FieldWriteResult WriteToDrive() override;

    // Binds the fields: the internal speeds 1 .. `speeds`, then the analog set (gain, inversion,
    // ramps, zero-speed clamp) or the ramps alone.
    void AddFields(int speeds, bool analog);
    // Control rows of the layouts.
    static void AddAnalogSet(std::vector<platform::gui::ControlDef>& table, int y, int rampGroup,
                             bool rampsPerSpeed);
    static void AddSpeeds(std::vector<platform::gui::ControlDef>& table, int y, int speeds);
    static void AddRamps(std::vector<platform::gui::ControlDef>& table, int y, int group, bool perSpeed,
                         int width);
    // Texts of the layouts.
    void SetAnalogTexts(int rampGroup);
    void SetSpeedTexts(int speeds);

private:
    std::vector<int> m_order;
    // Pr3.03: checked for 1 only; any other value shows unchecked and only stands in.
    CChoiceValue m_invert{{0, 1}, 0};
};

class CGuideAnalogInput : public CSpeedSubPage {
public:
    static constexpr int kDialogId = 174;
    CGuideAnalogInput();

protected:
    std::vector<platform::gui::ControlDef> ControlTable() override;
    BOOL OnInitDialog() override;
};

class CGuideInsideSpeed4 : public CSpeedSubPage {
public:
    static constexpr int kDialogId = 176;
    CGuideInsideSpeed4();

protected:
    std::vector<platform::gui::ControlDef> ControlTable() override;
    BOOL OnInitDialog() override;
};

class CGuideInsideSpeed8 : public CSpeedSubPage {
public:
    static constexpr int kDialogId = 177;
    CGuideInsideSpeed8();

protected:
    std::vector<platform::gui::ControlDef> ControlTable() override;
    BOOL OnInitDialog() override;
};

class CGuideInsideSpeedAndAnalog : public CSpeedSubPage {
public:
    static constexpr int kDialogId = 175;
    CGuideInsideSpeedAndAnalog();

protected:
    std::vector<platform::gui::ControlDef> ControlTable() override;
    BOOL OnInitDialog() override;
};

class CGuideCmdInputSpeedSetting : public CCmdInputPage {
public:
    static constexpr int kDialogId = 158;
    static constexpr int IDC_SPEED_SOURCE = 1054; // Pr3.00

    CGuideCmdInputSpeedSetting();
    ~CGuideCmdInputSpeedSetting() override;

    // Creates the four sub-pages, hidden, over the sub-page area.
    void CreateSubPages();
    // Reads and shows the sub-page of a source (any value without one of its own: the analog input)
    // and hides the others.
    void ShowSubPage(int source);
    // Writes the sub-page of a source, as ShowSubPage chooses it.
    FieldWriteResult WriteSubPage(int source);
    // Selection change of the source list: shows that source's sub-page; the source itself goes to
    // the drive when the page is written.
    void OnSourceChanged();

    platform::gui::CDialogBase* ShownSubPage() const { return m_subPages.Shown(); }

    CGuideAnalogInput m_AnalogInput;
    CGuideInsideSpeed4 m_InsideSpeed4;
    CGuideInsideSpeed8 m_InsideSpeed8;
    CGuideInsideSpeedAndAnalog m_InsideSpeedAndAnalog;

protected:
    std::vector<platform::gui::ControlDef> ControlTable() override;
    BOOL OnInitDialog() override;
    void OnCommand(int id, int code) override;
    void LoadFromDrive() override;
    FieldWriteResult WriteToDrive() override;

private:
    CSpeedSubPage& SubPageFor(int source);

    CChildPageHost m_subPages{*this};
};
