#pragma once
// The three mode pages of the test page, shown one at a time in its lower-left group: waveform
// sampling (CScopeMode), the trapezoid run (CTWaveMode) and the current-loop test (CTorqueMode).
// Each page owns its settings, the registers it writes and one sampling worker: its run flag is set
// before the worker starts, Stop clears it and ends the worker's wait, and a new start, a mode
// change or the end of the program joins the worker first. The worker hands each finished frame
// over through the page's mailbox; the test page takes it on WM_SAMPLES_READY and shows only frames
// of the page's latest run.
#include "brellix/FieldRules.h"
#include "brellix/Workers.h"
#include "brellix/ZelSampling.h"
#include "platform/gui/Dialog.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace brellix {

constexpr int TIMER_LIVE_POSITION = 1;
constexpr int kLivePositionMs = 200;

// What the writes of a start came to. Once the drive does not answer, nothing more is sent.
struct StartResult {
    std::vector<std::string> notTaken; // the settings the drive did not take (or did not confirm)
    bool silent = false;               // the drive stopped answering
    // A command that starts the drive's test (a motion) went out: the drive may be running it
    // whatever came back, so a start that failed afterwards ends as Stop ends a test.
    bool runSent = false;
    bool Started() const { return notTaken.empty() && !silent; }
};

class CModePage : public platform::gui::CDialogBase {
public:
    CModePage(int dialogId, int widthDu, int heightDu) : CDialogBase(dialogId, widthDu, heightDu) {}
    ~CModePage() override;

    virtual void ReadSettings() = 0;
    // The number fields the next start writes, with the names their refusals give them.
    virtual std::vector<NamedField> StartFields() const;
    // Writes the settings and starts the drive's test and the page's worker. The settings are
    // written first; a setting the drive does not take keeps the test from being started, but a
    // run command that went out may have started it (StartResult::runSent) however its answer
    // came back. Call it only once every field of StartFields is taken.
    virtual StartResult StartSampling() = 0;
    // The name of a setting of the next start that shows no choice (its drive value could not be
    // read, and the user has chosen none): the start is refused naming it. Empty when all are set.
    virtual std::string UnchosenSetting() const { return {}; }
    // The points per channel a frame of this page shows on its time axis below protocol 300.
    int TrackingTime() const { return m_nTrackingTime; }

    // Stop: no more acquisitions; the worker's wait ends and it posts nothing more.
    void StopSampling();
    // Waits for the worker (after StopSampling, before a start, a mode change or the end).
    void JoinWorker() { m_Worker.Stop(); }
    bool WorkerBusy() const { return m_Worker.IsBusy(); }

    // The frame waiting for the test page, when it belongs to the latest run.
    std::optional<SampleFrame> TakeFrame();
    std::uint32_t Run() const { return m_nRun; }

    // The entry of the sampling interval is done (Enter, or the focus leaves it): an interval that
    // is no whole number of at least 1 goes back to 1, with a box that names the field.
    void OnSamplingIntervalChange();
    void FillTrackingTimeList();
    // Live position command and feedback (trapezoid and waveform pages). A tick whose read met a
    // silent drive holds the following ticks: each would wait out the link's retries on the UI
    // thread. They read again once the drive answers (ResumeLivePositions) or the page is shown
    // anew.
    void OnLivePositionTimer(int id);
    void ResumeLivePositions() { m_bLiveHeld = false; }
    bool LivePositionsHeld() const { return m_bLiveHeld; }

    // Writes one setting of a start unless the drive has stopped answering; the setting's name
    // joins the result's list when the drive did not take it, or the result turns silent when the
    // drive does not answer at all.
    static void WriteSetting(std::uint16_t reg, std::int64_t value, const std::string& name,
                             StartResult& result);

    // Settings the test page fills before a start.
    std::int16_t m_nTrackingTime = 1000;
    std::uint16_t m_nTriggerMode = 0;
    std::int16_t m_nTriggerLevel = 0;
    std::uint16_t m_nCyclic = 0;
    std::int16_t m_nTriggerSource = 0;
    std::atomic<int> m_bSampling{0};
    std::array<std::uint16_t, kSampleChannels> m_nChannelCode{};
    std::int16_t m_nBasePeriod = 100;
    std::int16_t m_nInterval = 1;

protected:
    void OnCommand(int id, int code) override;
    void OnOK() override {}
    void OnCancel() override {}
    bool PreTranslateKey(const QKeyEvent& key) override;
    // Only the trapezoid and waveform pages start the live-position timer.
    void OnTimer(int id) override { OnLivePositionTimer(id); }
    // The base period and interval of a drive from protocol 300 on, into label 1056 and edit 1054.
    void ReadSamplingPeriod();
    void ShowPeriodControls(bool interval, bool trackingList);
    // Below protocol 300: the tracking time the drive's period register gives, or no entry of
    // list 1042 when it could not be read; UnchosenTrackingTime names the list while none is chosen.
    void ShowTrackingTime(const std::optional<short>& period);
    std::string UnchosenTrackingTime() const;
    // A number field's value (its text is taken, StartFields).
    std::int64_t FieldNumber(int id) const;
    // Shows a register read into an edit: its value ("%d", or divided by `divisor` with `places`
    // decimals), or nothing when the read failed.
    void ShowRead(int id, const std::optional<short>& value, double divisor = 0, int places = 0);
    void WriteTrigger(bool clearWhenNone, StartResult& result);
    // A request with what every run of this page shares.
    SamplingRequest BaseRequest();
    void StartWorker(const SamplingRequest& request, bool clearFlagAtEnd);
    // Starts the worker on the run of the waveform and trapezoid pages: after a trigger (and the
    // drive's motion where it reports one) or, with no trigger source, at once, cyclic when chosen.
    // `clearFlagAtEnd`: the worker clears the run flag after its last frame (otherwise only Stop).
    void StartTriggeredOrCyclic(bool clearFlagAtEnd);

private:
    SampleMailbox m_Mailbox;
    std::uint32_t m_nRun = 0;
    bool m_bLiveHeld = false; // the drive was silent at a live tick
    CLinkWorker m_Worker;     // last: it goes first, before what it uses
};

class CScopeMode : public CModePage {
public:
    static constexpr int kDialogId = 151;
    CScopeMode() : CModePage(kDialogId, 301, 101) {}
    void ReadSettings() override;
    std::string UnchosenSetting() const override { return UnchosenTrackingTime(); }
    StartResult WriteSettings();
    StartResult StartSampling() override;

protected:
    std::vector<platform::gui::ControlDef> ControlTable() override;
    BOOL OnInitDialog() override;
};

class CTWaveMode : public CModePage {
public:
    static constexpr int kDialogId = 149;
    CTWaveMode() : CModePage(kDialogId, 257, 85) {}
    void ReadSettings() override;
    std::vector<NamedField> StartFields() const override;
    std::string UnchosenSetting() const override;
    StartResult WriteSettings();
    StartResult StartSampling() override;

protected:
    std::vector<platform::gui::ControlDef> ControlTable() override;
    BOOL OnInitDialog() override;

private:
    // Shows the drive's choice of a pair of radios (`first` for 0), or none when it was not read.
    void ShowChoice(int first, int second, const std::optional<short>& value);
};

class CTorqueMode : public CModePage {
public:
    static constexpr int kDialogId = 150;
    CTorqueMode() : CModePage(kDialogId, 302, 101) { m_nTrackingTime = 200; }
    void ReadSettings() override;
    std::vector<NamedField> StartFields() const override;
    // Writes the settings and, when the drive took them all, starts its test.
    StartResult WriteSettings();
    StartResult StartSampling() override;
    void OnAutoTune();
    // The test current's field, as its label names it.
    static std::string CurrentName();

protected:
    std::vector<platform::gui::ControlDef> ControlTable() override;
    BOOL OnInitDialog() override;
    void OnCommand(int id, int code) override;
};

} // namespace brellix
