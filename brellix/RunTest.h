#pragma once
// Page 3 of the main dialog: the test page. A four-channel plot, the channel and trigger choice,
// and three test modes (trapezoid run, current-loop test, waveform sampling) as child pages in its
// lower-left group. Start writes the channel codes and starts the mode page's test and sampling;
// each finished frame arrives with WM_SAMPLES_READY and is plotted. While a test runs the mode and
// the main dialog's page stay as they are.
#include "brellix/ModePages.h"
#include "brellix/ZelScope.h"
#include "platform/gui/Dialog.h"

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace brellix {

// How a stop went: taken, or not (then sent again once the drive answers), and why when asked.
enum class StopOutcome { Taken, Refused, NoAnswer };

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
    // Writes the channel codes: the channels the drive did not take, or that it does not answer.
    StartResult SelectChannels();
    // Starts the mode's test (see CModePage::StartSampling).
    StartResult StartTest(std::uint16_t mode);
    // Stops the mode's test on the connected drive. A stop the drive did not take is sent again
    // once it answers (RetryPendingStop); with `tell`, whether the drive refused it or does not
    // answer at all is told apart, else a stop not taken counts as refused. Once the program
    // ends, each stop is written once, and none after one the drive did not answer.
    StopOutcome StopTest(std::uint16_t mode, bool tell = false);
    void OnStartStop();
    // The connected drive answers again: a stop it did not take is sent now. A stop meant for
    // another drive (another drive code or station) is never sent to this one.
    void RetryPendingStop();
    // The connected drive answers again: the live positions its silence held are read again.
    void ResumeLivePositions();
    // The link is about to close (the program ends, or the user disconnects): a running test is
    // stopped as Stop stops it, and a stop the drive missed is sent again. A stop that does not
    // reach the drive stays pending until it answers again.
    void StopBeforeLinkCloses();
    // A stop the drive did not take, kept for that drive only: its drive code and station, and
    // its type for the messages.
    struct PendingStopOf {
        std::uint16_t mode = 0;
        std::int16_t code = 0;
        unsigned char station = 0;
        std::string type;
        bool told = false; // the user was told that it could not be sent
    };
    // The mode whose stop the connected drive has not taken yet (0: none).
    std::uint16_t PendingStop() const;
    const std::vector<PendingStopOf>& PendingStops() const { return m_PendingStops; }
    // The stops still pending for drives other than the one of drive code `code` at `station`,
    // which is behind the link now: none of them is sent to it, and each drive's motor may still
    // run. A text for a box about those not told yet (empty: none), which counts them as told.
    std::string TellStopsNotSent(std::int16_t code, unsigned char station);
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
    // The number fields a start writes, each with its page: the trigger level (with a trigger)
    // and the mode page's.
    std::vector<std::pair<platform::gui::CDialogBase*, NamedField>> StartFields();
    // Refuses a start without a link or with a field whose text is no number of its kind or lies
    // outside its range: the field is named, and nothing is written.
    bool RefuseStart();
    // The run ended by itself on a failure: the test ends as Stop ends it; `cause` (a text, or
    // empty for none) and what became of the stop are told, unless the program is ending.
    void EndRunByItself(const std::string& cause = {}, bool causeIsSilence = false);
    // A start that did not come about: the page stays idle; a run command that went out is
    // taken back as Stop takes a test back. The box says what happened.
    void EndFailedStart(const StartResult& result);
    // What became of a stop, for a box: stopped, or sent again once the drive answers (after
    // `silenceTold`, the box has said already that the drive does not answer).
    static std::string StopOutcomeText(StopOutcome outcome, bool silenceTold);
    // A box of the page, unless the program is ending.
    void Warn(const std::string& text, const std::string& caption);
    // The pending stop of the connected drive (g_ZelDriverCode, g_StationAddress), or none.
    const PendingStopOf* ConnectedDrivePendingStop() const;
    void SetPendingStop(std::uint16_t mode);
    Cscope* m_Scope = nullptr;
    std::vector<PendingStopOf> m_PendingStops;
    bool m_bSilentAtEnd = false; // a stop the program's end wrote met a silent drive
};

} // namespace brellix
