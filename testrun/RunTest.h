#pragma once
// The test-run window: switch the drive's test mode (the PC's servo enable) on and off, jog the
// motor while a button is held, store two positions, run back and forth between them (recorded by
// the oscilloscope), download the jog and run parameters, and a sliding panel of gain settings.
#include "app/PageBase.h"
#include "app/SettingPage.h"
#include "params/StiffnessField.h"
#include "testrun/TestControls.h"
#include "testrun/TestModeCore.h"

#include <memory>

class QTabWidget;

// The gain panel that slides in over the page (dialog 220).
class CPositionModeMore : public CChildPage {
public:
    static constexpr int kDialogId = 220;
    CPositionModeMore();

    // Fills the panel from the drive; from then on it may write.
    void ReadFromDrive() { Load(); }
    void OnModeChanged();
    void OnStiffnessChanged();

protected:
    std::vector<platform::gui::ControlDef> ControlTable() override;
    BOOL OnInitDialog() override;
    void OnCommand(int id, int code) override;
    void LoadFromDrive() override;
    FieldWriteResult WriteToDrive() override;

private:
    void EnableByMode(int mode);

    CPageFields m_fields{*this};
    CStiffnessField m_stiffness;
};

// The tab page of the test run (dialog 217).
class CTestPositionMode : public platform::gui::CDialogBase {
public:
    static constexpr int kDialogId = 217;
    CTestPositionMode();

    void RefreshFromDrive();
    // The connection is lost: the servo and run state shown are no longer known.
    void ShowStateUnknown() { m_controls.ShowServoUnknown(m_running); }
    // The drive answers again: its test mode, the positions and what follows from them, read anew.
    void RefreshState();
    // Writes REG_TEST_RUN := TEST_RUN_STOP while a run is shown as under way.
    void StopRunCommand();
    bool IsRunning() const { return m_running; }
    bool IsServoOn() const { return m_controls.ServoOn(); }
    // False while the page does not know the drive's servo state (the link was lost).
    bool IsStateKnown() const { return m_controls.StateKnown(); }
    // Ends every hold of a jog button (the page is closing).
    void ReleaseJog() { m_controls.ReleaseJog(); }
    CPositionModeMore& More() { return m_more; }

    void OnServoEnable();
    void OnRunStop();
    void OnDownload();
    void OnMore();

protected:
    std::vector<platform::gui::ControlDef> ControlTable() override;
    BOOL OnInitDialog() override;
    void OnCommand(int id, int code) override;
    void OnTimer(int id) override;
    LRESULT OnUserMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void paintEvent(QPaintEvent* e) override;
    bool PreTranslateKey(const QKeyEvent& key) override { return SwallowEnterKey(key); }

private:
    void SetTexts();
    bool WriteRunParameters();
    void EnableJogControls(bool on);
    void StartRun();
    // The stop sequence whatever the drive makes of TEST_RUN_STOP (an alarm, the close).
    void StopRun();
    // The stop the user asked for: only a stop the drive took ends the run shown; false otherwise.
    bool StopRunTaken();
    // The run shown as ended: jog controls back, the oscilloscope stopped, the caption Run.
    void EndRun();
    void OnAlarmWatch();
    // The controls the open panel stands in for: hidden while it is open.
    void ShowCoveredControls(bool show);
    void SlideInTick();
    void SlideOutTick();
    int PanelTop() const;

    // Each position refresh watches for an alarm too.
    CTestControls m_controls{50, [this] { OnAlarmWatch(); }};
    CPositionModeMore m_more;
    CPageFields m_fields{*this};
    JogParameters m_params{};
    bool m_ownParameters = false;
    bool m_running = false;
};

class CRunTest : public CMyDialogEx {
public:
    static constexpr int kPageId = 216;
    CRunTest();
    int GetPageId() const override { return kPageId; }
    CTestPositionMode& Page() { return *m_page; }

protected:
    std::vector<platform::gui::ControlDef> ControlTable() override;
    BOOL OnInitDialog() override;
    void OnClose() override;
    // Escape runs the close sequence: the page never just hides with test mode on.
    void OnCancel() override;
    void OnOK() override {}
    bool PreTranslateKey(const QKeyEvent& key) override { return SwallowEnterKey(key); }
    void OnLinkLost() override { m_page->ShowStateUnknown(); }
    void OnLinkRegained() override { m_page->RefreshState(); }

private:
    void InitTab();
    void OnTabChanged();

    CTestPositionMode* m_page; // the tab widget owns it
};
