#pragma once
// The inertia identification page, in three stages one below the other: (1) the jog speed, the
// acceleration time and a preset inertia ratio, downloaded, and the servo switched on; (2) jog,
// store two positions and run between them while the drive measures the load's inertia ratio,
// shown live; (3) write the measured ratio into the inertia-ratio parameter.
#include "app/PageBase.h"
#include "app/SettingPage.h"
#include "testrun/TestControls.h"

#include <cstdint>
#include <optional>

class CInertiaTest : public CMyDialogEx {
public:
    static constexpr int kPageId = 231;
    CInertiaTest();
    int GetPageId() const override { return kPageId; }

    // The stage the identification has reached (1..3). The page shows all three from the start.
    int Stage() const { return m_stage; }
    bool IsRunning() const { return m_running; }

    void ShowStage(int stage);
    void OnServoEnable();
    void OnRunStop();
    void OnDownload();
    void OnWriteRatio();

protected:
    std::vector<platform::gui::ControlDef> ControlTable() override;
    BOOL OnInitDialog() override;
    void OnCommand(int id, int code) override;
    void OnTimer(int id) override;
    LRESULT OnUserMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void OnClose() override;
    // Escape runs the close sequence: the page never just hides with test mode on.
    void OnCancel() override;
    void OnOK() override {}
    bool PreTranslateKey(const QKeyEvent& key) override { return SwallowEnterKey(key); }
    void paintEvent(QPaintEvent* e) override;
    void OnLinkLost() override { m_controls.ShowServoUnknown(m_running); }
    void OnLinkRegained() override { RefreshState(); }

private:
    // The parameters and positions from the drive, the servo state as the status word `status`
    // shows it (none: not read).
    void RefreshFromDrive(const std::optional<std::uint16_t>& status);
    void EnableJogControls(bool on);
    // The drive answers again: its test mode, the positions and what follows from them, read anew.
    void RefreshState();
    bool WriteRunParameters();
    // The stop sequence whatever the drive makes of TEST_RUN_STOP (an alarm).
    void StopRun();
    // The stop the user asked for: only a stop the drive took ends the run shown; false otherwise.
    bool StopRunTaken();
    // The run shown as ended: jog controls back, the oscilloscope stopped, the caption Run.
    void EndRun();
    void RefreshLiveRatio();
    void OnAlarmWatch();
    void ClearPositions();

    CTestControls m_controls{100};
    CPageFields m_fields{*this};
    int m_stage = 0;
    bool m_running = false;

public:
    // False while the page does not know the drive's servo state (the link was lost).
    bool IsStateKnown() const { return m_controls.StateKnown(); }
};
