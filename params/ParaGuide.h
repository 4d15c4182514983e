#pragma once
// The set-up wizard (page 154): leads the user through the basic set-up of the drive in seven
// steps (motor, control mode, command input, electronic gear, pulse output, I/O functions, save to
// EEPROM) after a summary of the drive's present set-up (step 0).
//
// Each step is a page of its own, all of them child pages laid over one area of the wizard and
// shown one at a time. Entering step n writes the page of step n-1 and reads the page of step n;
// the page left by Prev is not written. A page writes only what it read or what the user entered
// (nothing before its first load), and a stage whose writes the drive did not take says so once and
// goes on. Nothing is saved to EEPROM before the save page's picture is clicked or the wizard is
// finished; both saves run on the page's worker and wait for the drive.
#include "app/PageBase.h"
#include "app/SettingPage.h"
#include "params/GuideCmdPosSetting.h"
#include "params/GuideCmdSpeedSetting.h"
#include "params/GuideCmdTorqueSetting.h"
#include "params/GuideComSetting.h"
#include "params/GuideControlMode.h"
#include "params/GuideElectGearSel.h"
#include "params/GuideFreqDivOutput.h"
#include "params/GuideIoSetting.h"
#include "params/GuideMotorSel.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The save page (dialog 165): a click on its picture saves all parameters to EEPROM. The page that
// hosts it runs the save.
class CGuideSaveSetting : public platform::gui::CDialogBase {
public:
    static constexpr int kDialogId = 165;
    static constexpr int IDC_SAVE_TEXT = 1313;
    static constexpr int IDC_SAVE_PICTURE = 1080;

    CGuideSaveSetting();

    // What a click on the picture starts.
    void SetSaveHandler(std::function<void()> save) { m_save = std::move(save); }
    void OnSaveClicked();

protected:
    std::vector<platform::gui::ControlDef> ControlTable() override;
    BOOL OnInitDialog() override;
    void OnCommand(int id, int code) override;

private:
    std::function<void()> m_save;
};

class CParaGuide : public CMyDialogEx {
public:
    static constexpr int kPageId = 154;
    static constexpr int IDC_STEP_FIRST = 1023; // step buttons 1 .. 7: 1023 .. 1029
    static constexpr int IDC_STEP_LAST = 1029;
    static constexpr int IDC_PAGE_AREA = 1212;
    static constexpr int IDC_PREV = 1081;
    static constexpr int IDC_NEXT = 1082;
    static constexpr int IDC_MARK_FIRST = 1084; // step marks 1084 .. 1089
    static constexpr int IDC_MARK_LAST = 1089;
    // Summary: captions 1314 .. 1318 and their values 1032 .. 1036 (motor model, control mode,
    // command mode, pulses per revolution, pulse output), the groups, the pin lists.
    static constexpr int IDC_CAPTION_FIRST = 1314;
    static constexpr int IDC_MOTOR_MODEL = 1032;
    static constexpr int IDC_CONTROL_MODE = 1033;
    static constexpr int IDC_COMMAND_MODE = 1034;
    static constexpr int IDC_PULSES_PER_REV = 1035;
    static constexpr int IDC_PULSE_OUTPUT = 1036;
    static constexpr int IDC_BASIC_GROUP = 1319;
    static constexpr int IDC_INPUT_GROUP = 1320;
    static constexpr int IDC_OUTPUT_GROUP = 1321;
    static constexpr int IDC_INPUT_LIST = 1229;
    static constexpr int IDC_OUTPUT_LIST = 1230;
    // Work of the page's worker.
    static constexpr int kSaveWork = 1;   // the save page's picture: reports the outcome
    static constexpr int kFinishWork = 2; // Next on step 7: closes when saved

    CParaGuide();
    ~CParaGuide() override;
    int GetPageId() const override { return kPageId; }

    // Creates the eleven pages over the page area, hidden (once; a stage asked for earlier makes
    // them first).
    void CreatePages();
    bool PagesCreated() const { return m_bPagesCreated; }
    // Runs the stage of a step: 0 the summary, 1 .. 7 the pages, anything else the finish.
    void GoToStep(int step);
    // The step buttons (1 .. 7), Prev and Next: the step is set, then its stage runs.
    void OnStepButton(int step);
    void OnPrev();
    void OnNext();
    int Step() const { return m_nStep; }

    // The summary read anew from the drive.
    void RefreshSummary();
    // The pin lists of the summary for a pin count (a count above 16 or below 0 stands for 8
    // inputs, 6 outputs; never more rows than the drive type has pins).
    void FillInputSummary(std::int16_t count);
    void FillOutputSummary(std::int16_t count);
    static std::string GetControlModeName(int mode);
    static std::string GetInputFunctionText(int value);
    static std::string GetOutputFunctionText(int value);

    // Saves all parameters to EEPROM on the page's worker: `finishing` closes the wizard once the
    // drive reports the save done, and says only when it did not.
    void SaveParameters(bool finishing);

    // The pages, in the order they are created.
    CGuideMotorSel m_MotorPage;
    CGuideControlMode m_ControlModePage;
    CGuideCmdInputPosSetting m_PositionPage;
    CGuideCmdInputSpeedSetting m_SpeedPage;
    CGuideCmdInputTorqueSetting m_TorquePage;
    CGuideComEtherCATSetting m_EtherCATPage;
    CGuideComCanOpenSetting m_CanOpenPage;
    CGuideElectGearSel m_ElectGearPage;
    CGuideFreqDivOutput m_FreqDivPage;
    CGuideIOSetting m_IoPage;
    CGuideSaveSetting m_SavePage;

    // The pause between the save command and the wait for its end.
    int m_nSaveSettleMs = 1000;

    // The page shown in the page area; null at step 0.
    platform::gui::CDialogBase* ShownPage() const { return m_pages.Shown(); }
    // The command page of the mode selected on the control mode page.
    CChildPage& CommandPage();

protected:
    std::vector<platform::gui::ControlDef> ControlTable() override;
    BOOL OnInitDialog() override;
    void OnCommand(int id, int code) override;
    void OnTimer(int id) override;
    void OnWorkDone(int kind, const WorkOutcome& outcome) override;
    bool PreTranslateKey(const QKeyEvent& key) override;

private:
    // Prev, Next, the marks and the step button of a step (0 .. 7).
    void SetNavigation(int step);
    // Writes the page of a step (1 .. 6) as a stage that leaves it forward does; the page written,
    // null for a step whose page writes nothing.
    platform::gui::CDialogBase* WriteStepPage(int step, FieldWriteResult& written);
    // The summary's captions, groups and lists, shown at step 0 only.
    void ShowSummary(bool show);
    void FillPinSummary(int listId, std::int16_t count, bool outputs);

    CChildPageHost m_pages{*this};
    bool m_bPagesCreated = false;
    int m_nStep = 0;
};
