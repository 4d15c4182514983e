#pragma once
// The gain adjustment page (page 221): the control mode (Pr0.01) and the load inertia ratio
// (Pr0.04) over four sub-pages in two frames: the gains with the real-time auto-tuning (dialog
// 229) or the command filters (223) above, the notch filters (226) or the vibration suppression
// (227) below. Four buttons switch the frames and read the sub-page they show afresh.
//
// Opening reads every value on the page's worker, so the page shows at once; confirm writes every
// value of every sub-page on the worker and, once the drive has taken them, offers to save the
// parameters to the drive's EEPROM (or says that it did not take them all). The worker only
// exchanges values with the drive; the page takes them from its controls before and shows them
// after, on the UI thread. While it runs a confirm is refused and the frame buttons only switch;
// closing the page stops a load and waits for a save to end.
//
// The tuning mode and the stiffness go to the drive as soon as they are picked, and the gain
// sub-page is read again to show what the drive's tuning derived. Values are written only as read
// or entered: never the -1 of a failed read, a list without a selection, or a stiffness or control
// mode that the list shows only because no item stands for the drive's value.
#include "app/PageBase.h"
#include "app/SettingPage.h"
#include "core/SettingExchange.h"
#include "params/GuideControlMode.h"
#include "params/StiffnessField.h"

#include <functional>
#include <memory>
#include <vector>

// A sub-page of the gain page. Its values are read either by the page's worker (ShowLoaded) or on
// the UI thread (LoadFromDrive, when its frame button shows it), and written through the worker.
class CGainSubPage : public CChildPage {
public:
    using CChildPage::CChildPage;

    // The parameters the sub-page shows, in the order it reads them.
    virtual std::vector<unsigned short> ReadOrder() const;
    // Shows values the page's worker read in ReadOrder; from then on the sub-page may write.
    void ShowLoaded(const std::vector<ParamRead>& reads);
    // Appends the writes the sub-page may send, in its order (nothing before its first load).
    void PrepareWrites(std::vector<FieldWrite>& writes, FieldWriteResult& result);
    // Takes the writes the drive took as what it holds.
    virtual void FinishWrites(const std::vector<FieldWrite>& writes);

    bool PreTranslateKey(const QKeyEvent& key) override;

protected:
    // Reads ReadOrder now (or takes what the worker read) and shows it.
    void LoadFromDrive() override;
    virtual void Show(const std::vector<ParamRead>& reads);
    virtual void Prepare(std::vector<FieldWrite>& writes, FieldWriteResult& result);
    // Binds the rows' fields (edits, and lists whose item index is the value) in their order.
    void BindRows();

    // {control, parameter} of each field, in the order the sub-page reads and writes them.
    std::vector<std::pair<int, unsigned short>> m_rows;
    CPageFields m_fields{*this};

private:
    const std::vector<ParamRead>* m_loaded = nullptr;
};

class CGainSetting : public CGainSubPage {
public:
    static constexpr int kDialogId = 229;
    static constexpr int IDC_TUNING_MODE = 1155;
    static constexpr int IDC_STIFFNESS = 1156;
    static constexpr int IDC_STIFFNESS_LABEL = 1195;

    CGainSetting();

    std::vector<unsigned short> ReadOrder() const override;
    void FinishWrites(const std::vector<FieldWrite>& writes) override;

    // Enables, disables, shows and hides the controls for a tuning mode (GainControlsForMode).
    void EnableByTuningMode(int mode);
    // The tuning mode picked: written at once, the controls set for it, the sub-page read again.
    void OnTuningModeChanged();
    // A stiffness picked: written at once and, after a short pause, the sub-page read again.
    void OnStiffnessChanged();

    // Asked before a pick goes to the drive; false refuses it (the page is busy).
    std::function<bool()> m_canChange;
    // The edits of the first and the second gain set, with their labels and units.
    static const std::vector<int>& GainSetControls(bool second);

protected:
    std::vector<platform::gui::ControlDef> ControlTable() override;
    BOOL OnInitDialog() override;
    void OnCommand(int id, int code) override;
    void Show(const std::vector<ParamRead>& reads) override;
    void Prepare(std::vector<FieldWrite>& writes, FieldWriteResult& result) override;

private:
    // Puts the lists back as the last load showed them after a refused pick.
    void RestoreLists();

    CStiffnessField m_stiffness;
    int m_nShownMode = -1;
    int m_nShownStiffness = -1;
};

class CFilterSetting : public CGainSubPage {
public:
    static constexpr int kDialogId = 223;
    CFilterSetting();

protected:
    std::vector<platform::gui::ControlDef> ControlTable() override;
    BOOL OnInitDialog() override;
};

class CTrapFilter : public CGainSubPage {
public:
    static constexpr int kDialogId = 226;
    static constexpr int IDC_ADAPTIVE_MODE = 1182;
    CTrapFilter();

protected:
    std::vector<platform::gui::ControlDef> ControlTable() override;
    BOOL OnInitDialog() override;
};

class CShockFilter : public CGainSubPage {
public:
    static constexpr int kDialogId = 227;
    CShockFilter();

protected:
    std::vector<platform::gui::ControlDef> ControlTable() override;
    BOOL OnInitDialog() override;
};

class CGainAdjust : public CMyDialogEx {
public:
    static constexpr int kPageId = 221;
    static constexpr int IDC_GAIN_BUTTON = 1209;
    static constexpr int IDC_FILTER_BUTTON = 1181;
    static constexpr int IDC_TRAP_BUTTON = 1175;
    static constexpr int IDC_SHOCK_BUTTON = 1176;
    static constexpr int IDC_UPPER_FRAME = 1184;
    static constexpr int IDC_LOWER_FRAME = 1185;
    static constexpr int IDC_CONTROL_MODE = 1046;
    static constexpr int IDC_INERTIA = 1132;
    static constexpr int IDC_CONFIRM = 1202;

    enum Work { kLoadWork = 1, kSaveWork = 2 };

    CGainAdjust();
    ~CGainAdjust() override;
    int GetPageId() const override { return kPageId; }

    // Starts the worker reading every value of the page and its sub-pages (LoadThread); the values
    // are shown when it is done.
    void LoadFromDrive();
    // Takes every value to write from the controls and starts the worker writing them
    // (SaveThread); false, starting nothing, while the page's worker runs.
    bool WriteToDrive();

    void OnGainSetting();
    void OnFilterSetting();
    void OnTrapFilter();
    void OnShockFilter();
    // WriteToDrive; the save question follows once the writes are done. Refused while the worker runs.
    void OnConfirm();

    CGainSetting m_GainPage;
    CFilterSetting m_FilterPage;
    CTrapFilter m_TrapPage;
    CShockFilter m_ShockPage;

protected:
    std::vector<platform::gui::ControlDef> ControlTable() override;
    BOOL OnInitDialog() override;
    void OnCommand(int id, int code) override;
    bool PreTranslateKey(const QKeyEvent& key) override;
    void OnWorkDone(int kind, const WorkOutcome& outcome) override;

private:
    // What the load worker reads: the mode mask, Pr0.01, Pr0.04, then each sub-page's ReadOrder.
    struct Load {
        std::vector<ParamRead> reads;
    };
    // The writes the save worker sends, in order, and what came of them.
    struct Save {
        std::vector<FieldWrite> writes;
        FieldWriteResult result;
    };
    static WorkOutcome LoadThread(Load& load, const std::atomic<bool>& stop);
    static WorkOutcome SaveThread(Save& save);

    void CreateUpperPages();
    void CreateLowerPages();
    std::vector<CGainSubPage*> SubPages();
    void ShowLoad(const Load& load);
    void FinishSave(const Save& save);
    // Shows the control mode read; the first item stands in when none names it.
    void ShowControlMode(bool ok, int mode);
    // A frame button: shows `page` in place of `other` and reads it, unless the worker runs.
    void SwitchTo(CGainSubPage& page, CGainSubPage& other);
    bool CanChangeTuning();

    CPageFields m_fields{*this}; // Pr0.04
    CControlModeValue m_controlMode;
    std::shared_ptr<Load> m_load;
    std::shared_ptr<Save> m_save;
    CChildPageHost m_upper{*this};
    CChildPageHost m_lower{*this};
};
