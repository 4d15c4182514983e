#pragma once
// The PR window's control settings (its first tab): how a path is triggered, the software limits,
// homing at power-up, absolute position memory, the homing method with its positions, speeds and
// times, and the two stop times, all from and into the window's image. The drive sees them with
// the window's download, which validates and stores the page first.
#include "pr/PrTabPage.h"

class CPrControlSetting : public CPrTabPage {
public:
    static constexpr int kDialogId = 1279;
    static constexpr int IDC_RISING_EDGE = 1280;
    static constexpr int IDC_BOTH_EDGES = 1281;
    static constexpr int IDC_SOFT_LIMIT = 1298;
    static constexpr int IDC_HOME_AT_POWER_UP = 1300;
    static constexpr int IDC_ABS_MEMORY = 1301;
    static constexpr int IDC_LIMIT_POS = 1289;
    static constexpr int IDC_LIMIT_NEG = 1290;
    static constexpr int IDC_REVERSE = 1282;
    static constexpr int IDC_FORWARD = 1283;
    static constexpr int IDC_MOVE_AFTER_HOMING = 1299;
    static constexpr int IDC_HOMING_METHOD = 1297;
    static constexpr int IDC_Z_PULSE = 1302;
    static constexpr int IDC_ORIGIN = 1291;
    static constexpr int IDC_TARGET = 1292;
    static constexpr int IDC_HIGH_SPEED = 1293;
    static constexpr int IDC_LOW_SPEED = 1294;
    static constexpr int IDC_HOMING_ACC = 1295;
    static constexpr int IDC_HOMING_DEC = 1296;
    static constexpr int IDC_LIMIT_STOP_TIME = 1287;
    static constexpr int IDC_STOP_TIME = 1288;

    explicit CPrControlSetting(CPrPageHost& host);

    PrTab Tab() const override { return PR_TAB_CONTROL; }
    int TabTextId() const override { return 44050; }
    // The controls from the image.
    void Refresh() override;
    // The range checks; the first refused edit gets its message and false.
    bool Validate() override;
    // The controls into the image, when Validate passes.
    void Store() override;

protected:
    std::vector<platform::gui::ControlDef> ControlTable() override;
    BOOL OnInitDialog() override;
    void OnCommand(int id, int code) override;
    bool PreTranslateKey(const QKeyEvent& key) override;
    void OnSoftLimitClicked();
    void OnMoveAfterHomingClicked();

private:
    bool Checked(int id) const;
};
