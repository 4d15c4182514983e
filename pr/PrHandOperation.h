#pragma once
// The PR window's hand operation (its third tab): runs path 0 as entered (written to the drive and
// triggered), starts homing, takes the current position as zero, stops at once, triggers any of
// the 16 paths, and reads the drive's PR status. It talks to the drive directly, from the UI
// thread; each access takes its turn between the blocks of a running transfer.
//
// Path 0 is triggered only when the drive took the whole record; the image's path 0 then mirrors
// what was sent, and stays as it was otherwise. A trigger or stop that the drive does not take is
// reported. A read that fails leaves the fields as they were and says so.
#include "pr/PrTabPage.h"

class CPrHandOperation : public CPrTabPage {
public:
    static constexpr int kDialogId = 1301;
    static constexpr int IDC_MODE = 1307;
    static constexpr int IDC_POSITION = 1302;
    static constexpr int IDC_SPEED = 1303;
    static constexpr int IDC_ACC = 1109;
    static constexpr int IDC_DEC = 1110;
    static constexpr int IDC_DELAY = 1306;
    static constexpr int IDC_START = 1171;
    static constexpr int IDC_HOMING = 1312;
    static constexpr int IDC_SET_ZERO = 1313;
    static constexpr int IDC_ESTOP = 1314;
    static constexpr int IDC_COMMAND_POSITION = 1310;
    static constexpr int IDC_MOTOR_POSITION = 1311;
    static constexpr int IDC_INPUTS = 1308;
    static constexpr int IDC_OUTPUTS = 1309;
    static constexpr int IDC_REFRESH = 1331;
    // The button that triggers path n (0..15); path 12's is 1337.
    static int PathButtonId(int path);

    explicit CPrHandOperation(CPrPageHost& host);

    PrTab Tab() const override { return PR_TAB_HAND; }
    int TabTextId() const override { return 44052; }
    // The tab was selected: path 0 from the drive into the fields, the focus on the refresh button.
    void OnTabSelected() override;

    // Path 0 from the drive into the motion fields; the image is not changed.
    void ReadPath0();
    void OnStart();
    void OnRefreshStatus();
    void OnHoming();
    void OnSetZero();
    void OnEmergencyStop();
    void OnTriggerPath(int path);

protected:
    std::vector<platform::gui::ControlDef> ControlTable() override;
    BOOL OnInitDialog() override;
    void OnCommand(int id, int code) override;
    bool PreTranslateKey(const QKeyEvent& key) override;

private:
    void SetDefaults();
    // One write of REG_PR_TRIGGER (16 or 32 bits); a write the drive does not take is reported.
    void WriteTrigger(int value, bool sixteenBits);
    void WarnReadFailed();
};
