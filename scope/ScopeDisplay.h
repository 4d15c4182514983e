#pragma once
// The oscilloscope page (page 152): up to four channels of the drive's monitor items (the channel
// table of the drive's series), 16 or 32 bits each, sampled as one triggered frame that the drive
// records (single frame) or as live values read at an interval and scrolled through the plot
// (multi frame, the mode of the settings dialog); scope files are saved and loaded.
//
// Sampling runs on the page's worker and touches no widget: a frame comes over by
// WM_SCOPE_FRAME_READY, live values by WM_SCOPE_LIVE_SAMPLES; the page plots them. The start
// button shows "stop" exactly while a sampling worker runs; the channel controls, loading, saving
// and the settings are disabled meanwhile. Closing only hides the page (and stops the sampling);
// the test pages start and stop it through g_hScopeWnd with WM_SCOPE_START and WM_SCOPE_STOP.
#include "app/PageBase.h"
#include "app/widgets/ColorRef.h"
#include "scope/ScopeFile.h"
#include "scope/ScopeSampling.h"
#include "scope/ScopeScale.h"
#include "scope/ScopeSetting.h"

#include <array>
#include <atomic>
#include <memory>
#include <string>
#include <vector>

class Cscope;
class CToolTipCtrl;
class MyComboBoxEx;

class CScopeDisplay : public CMyDialogEx {
public:
    static constexpr int kPageId = 152;
    static constexpr int IDC_PLOT = 1018;
    static constexpr int IDC_CHANNEL1 = 1164; // ..1167
    static constexpr int IDC_SHOW1 = 1114;    // ..1117
    static constexpr int IDC_32BIT1 = 1118;   // ..1121
    static constexpr int IDC_READ_FILE = 1207;
    static constexpr int IDC_SAVE_FILE = 1168;
    static constexpr int IDC_SETTINGS = 1170;
    static constexpr int IDC_START_STOP = 1171;
    static constexpr int IDC_PROGRESS = 1234;
    static constexpr int IDC_CHANNEL_LIST = 1343;

    CScopeDisplay();
    ~CScopeDisplay() override;
    int GetPageId() const override { return kPageId; }

    // Re-reads the channel registers, the trigger, the interval, the buffer size and the [Sample]
    // settings.
    void OnPageShown() override;
    // Fills the channel lists from the channel table of the drive's series.
    void LoadChannelTable();
    // The start / stop button.
    void OnStartStop();
    // Show box k: the plot's channel k shown or not.
    void OnShowChannel1() { OnShowChannel(0); }
    void OnShowChannel2() { OnShowChannel(1); }
    void OnShowChannel3() { OnShowChannel(2); }
    void OnShowChannel4() { OnShowChannel(3); }
    // Channel list k: channel register k written, the selections saved.
    void OnChannelSelChange1() { OnChannelSelChange(0); }
    void OnChannelSelChange2() { OnChannelSelChange(1); }
    void OnChannelSelChange3() { OnChannelSelChange(2); }
    void OnChannelSelChange4() { OnChannelSelChange(3); }
    // 32-bit box k: channel register k written.
    void On32BitCheck1() { WriteChannel(0); }
    void On32BitCheck2() { WriteChannel(1); }
    void On32BitCheck3() { WriteChannel(2); }
    void On32BitCheck4() { WriteChannel(3); }
    // WM_SCOPE_START of a test page: sampling starts while the page is shown (a live sampling
    // being stopped carries on).
    void OnScopeStart();
    // WM_SCOPE_STOP of a test page: sampling stops while the page is shown.
    void OnScopeStop();
    // WM_SCOPE_SETTINGS_APPLIED: the trigger, the interval and the [Sample] settings read again
    // (not during a sampling, whose frame keeps what it was started with).
    void OnSettingsApplied();
    // WM_SCOPE_RESEND_CHANNELS: the four channel registers written again.
    void OnResendChannels();
    // The first entry of the channel lists (all four hold the same) whose number is bits 0-11 of
    // `value`; entry 0 when none is.
    int FindChannelEntry(std::uint16_t value) const;
    // Writes the channels (and arms a single frame) and starts the sampling worker of the mode;
    // false when nothing was started (a worker runs, or the drive did not take the channels).
    bool StartSampling();
    // Plots the frame the worker handed over.
    void OnFrameReady();
    // Plots the live values the worker queued.
    void OnLiveSamples();
    void OnSaveCsv();
    void ReadCsvFile();
    // Writes the scope file of what the plot shows; false when it was not written (said so): a
    // frame with blocks that could not be read is not saved.
    bool WriteCsvFile(const std::string& path);
    // Loads a scope file into the plot; false when it was not loaded (said so).
    bool LoadCsvFile(const std::string& path);

    bool IsSampling() const { return IsWorking(); }
    Cscope* Plot() const { return m_pScope; }
    CScopeSetting& Settings() { return m_Setting; }
    // The channel number of channel combo k (0..3).
    std::uint16_t SelectedChannel(int k) const;

    // What the page shows and keeps (read by tests).
    std::array<std::vector<std::int32_t>, SCOPE_CHANNELS> m_Samples;
    int m_FramePoints = 1000;
    int m_ReceivePoints = 0;
    float m_IntervalMs = 0.125f;
    int m_MultiFrameInterval = 100;
    // The intervals of what the plot shows (a frame, a live run or a file), which the scope file
    // records: the settings may change after the frame was taken.
    float m_ShownIntervalMs = 0.125f;
    int m_ShownMultiFrameInterval = 100;
    bool m_SingleFrame = true;      // the sampling mode of the settings
    bool m_ShownSingleFrame = true; // what the plot shows: a frame (or a single-frame file)
    // Blocks of the shown frame that could not be read (their samples show 0), of all its blocks:
    // such a frame is not saved.
    int m_ShownFailedBlocks = 0;
    int m_ShownBlocks = 0;
    // Rows of the shown single frame: all its points, or those a file that ended early held. A
    // saved file holds these rows only.
    int m_ShownRows = 0;
    std::uint16_t m_TriggerWord = 0;
    int m_BufferWords = SCOPE_MIN_BUFFER_WORDS;
    std::array<COLORREF, SCOPE_CHANNELS> m_ChannelColor{0x0000FF, 0xFF8000, 0x0080FF, 0x00FF00};
    std::array<int, SCOPE_CHANNELS> m_FileChannel{};
    CScopeClassScale m_Scale;
    std::atomic<int> m_StopFlag{1};

protected:
    std::vector<platform::gui::ControlDef> ControlTable() override;
    BOOL OnInitDialog() override;
    void OnCommand(int id, int code) override;
    LRESULT OnUserMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void OnWorkDone(int kind, const WorkOutcome& outcome) override;
    void OnClose() override;
    void OnCancel() override;
    void OnOK() override;
    bool CanClose() override { return true; }
    void resizeEvent(QResizeEvent* e) override;
    void moveEvent(QMoveEvent* e) override;

private:
    enum Work { kSingleFrame = 1, kMultiFrame = 2 };

    MyComboBoxEx* Combo(int k) const;
    void OnShowChannel(int k);
    void OnChannelSelChange(int k);
    // Reads the trigger word and the single-frame interval; the [Sample] settings.
    void ReadSampleSettings();
    void InitAxes();
    void ApplyChannelsToPlot();
    // Writes channel register k (0..3); true when the drive took it.
    bool WriteChannel(int k);
    void SaveChannelSelections();
    void LoadChannelSelections();
    void EnableScopeControls(bool enable);
    void LayoutControls();
    void PlaceSettings();
    void ShowSampling(bool sampling);
    // Stops the sampling: the worker ends at its next step.
    void RequestStop();
    // Y ranges of the drawn channels from their classes.
    void ScaleChannels(const std::array<int, SCOPE_CHANNELS>& numbers);
    void HideAll();
    // The shown frame has blocks that could not be read: says it is not saved (true).
    bool RefuseIncompleteFrame();

    Cscope* m_pScope = nullptr;
    CScopeSetting m_Setting;
    std::unique_ptr<CToolTipCtrl> m_ToolTip;
    ScopeFrameMailbox m_Mailbox;
    LiveSampleQueue m_LiveQueue;
    std::array<int, SCOPE_CHANNELS> m_LiveChannels{};
    std::atomic<int> m_LiveEnd{0};
    bool m_bStopping = false;
    float m_FrameIntervalMs = 0.125f; // the interval of the frame being sampled
};
