#pragma once
// Page 3 of the main dialog: the test page. A four-channel plot, the channel and trigger choice,
// and three test modes (trapezoid run, current-loop test, waveform sampling) as child pages in its
// lower-left group. Start writes the channel codes and starts the mode page's test and sampling;
// each finished frame arrives with WM_SAMPLES_READY and is plotted. While a test runs the mode and
// the main dialog's page stay as they are.
#include "platform/gui/Dialog.h"
#include "brellix/ModePages.h"
#include "brellix/ZelScope.h"

#include <array>
#include <cstdint>

namespace brellix {

// Test modes.
constexpr std::uint16_t RUN_MODE_CURRENT_LOOP = 100;
constexpr std::uint16_t RUN_MODE_TRAPEZOID = 101;
constexpr std::uint16_t RUN_MODE_WAVEFORM = 102;

class CRunTest : public platform::gui::CDialogBase {
public:
    static constexpr int kDialogId = 134;
    static constexpr int kChannelLists[4] = {1020, 1021, 1026, 1027};
    static constexpr int kChannelBoxes[4] = {1060, 1061, 1062, 1063};

    CRunTest();
    ~CRunTest() override;

    void FillChannelLists();
    void FillTriggerModes();
    void SelectMode(std::uint16_t mode);
    // Each showing of the page: base period, sample limits, trigger settings, the mode's settings.
    void RefreshSettings();
    void ReadSampleLimits();
    void ApplyChannelCount(std::int16_t count);
    void LoadTriggerSettings();
    void ReadChannelCodes();
    void SelectChannels();
    void StartTest(std::uint16_t mode);
    void StopTest(std::uint16_t mode);
    void OnStartStop();
    void OnTrapezoidMode() { SelectMode(RUN_MODE_TRAPEZOID); }
    void OnCurrentLoopMode() { SelectMode(RUN_MODE_CURRENT_LOOP); }
    void OnWaveformMode() { SelectMode(RUN_MODE_WAVEFORM); }
    void OnChannelCheck(int k);
    void OnCyclicSampling();
    void OnTriggerSampling();
    LRESULT OnSamplesReady(WPARAM wParam, LPARAM lParam);
    void LayoutControls();
    void PlaceModePages();

    // The mode page of a mode number (null for any other).
    CModePage* ModePage(std::uint16_t mode);
    Cscope& Scope() { return *m_Scope; }

    CTWaveMode m_TWaveMode;
    CTorqueMode m_TorqueMode;
    CScopeMode m_ScopeMode;
    std::array<std::uint16_t, 4> m_nChannelCode{};
    std::uint16_t m_nMode = RUN_MODE_CURRENT_LOOP;
    std::int32_t m_bRunning = 0; // 0 idle, all bits set while a test runs
    std::int16_t m_nChannelCount = 0;
    const int m_nMarginV = 10; // a
    const int m_nMarginH = 10; // b
    const int m_nGap = 5;      // g
    const int m_nRowGap = 10;  // r
    // Frames shown so far (tests and the benchmark count them).
    int m_nFramesShown = 0;

protected:
    std::vector<platform::gui::ControlDef> ControlTable() override;
    BOOL OnInitDialog() override;
    void OnCommand(int id, int code) override;
    LRESULT OnUserMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void resizeEvent(QResizeEvent* e) override;
    bool PreTranslateKey(const QKeyEvent& key) override;
    void OnOK() override {}
    void OnCancel() override {}

private:
    // Whether every value a start writes fits its register.
    bool StartValuesFit();
    Cscope* m_Scope = nullptr;
};

} // namespace brellix
