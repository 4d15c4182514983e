/*
 * Starts and stops the drive's test runs and plots the samples they record. A start checks the
 * input, writes the channel codes, and copies the trigger settings into the page of the current
 * mode, which starts the sampling; results come back as WM_SAMPLES_READY and are either drawn or
 * end the run. A stop by the button, after a failed start or after a failed recording goes through
 * StopTest, which writes 0 to the mode's run register and remembers a stop the drive did not take,
 * by drive code and station. m_nMode and m_bRunning tie these steps together, and the mode cannot
 * be changed while a run is on.
 */
#include "brellix/RunTest.h"

#include "brellix/Globals.h"
#include "brellix/LinkResult.h"
#include "brellix/MainDlg.h"
#include "brellix/PlatformInfo.h"
#include "brellix/ZelChannels.h"
#include "brellix/ZelRegisters.h"
#include "core/Ini.h"
#include "core/LanguageManager.h"
#include "core/TextFormat.h"
#include "platform/Dialogs.h"
#include "platform/Time.h"

#include <QComboBox>
#include <QResizeEvent>

#include <algorithm>
#include <climits>
#include <vector>

namespace brellix {

using platform::gui::ControlDef;
using platform::gui::ControlKind;

namespace {
constexpr int TEXT_START_NOT_TAKEN = 40580;     // the drive did not take these settings, not started:%s
constexpr int TEXT_RECORDING_TIMED_OUT = 40581; // the recording did not end in time
constexpr int TEXT_NOT_STARTED = 40582;         // the test was not started
constexpr int TEXT_STOP_SENT_AGAIN = 40583;     // the stop goes out again once the drive answers
constexpr int TEXT_START_NOT_CONFIRMED = 40584; // the drive did not confirm these settings:%s
constexpr int TEXT_TEST_STOPPED = 40585;        // the test was stopped
constexpr int TEXT_STOP_NOT_TAKEN = 40586;      // the drive did not take the stop
constexpr int TEXT_READ_FAILED = 39160;         // the samples could not be read
constexpr int TEXT_STOP_NOT_SENT = 40619;       // %s: the stop did not reach that drive
constexpr int TEXT_CHOOSE_SETTING = 40801;      // %s: a setting that shows no choice

// The names of settings, one a line.
std::string NameLines(const std::vector<std::string>& names) {
    // Each name brings its own line break in front, so the result can follow a text ending in a
    // colon directly; an empty list gives an empty string.
    std::string lines;
    for (const std::string& name : names)
        lines += "\n  " + name;
    return lines;
}
} // namespace

// These times serve as the length of the plot's x axis, in ms, when the protocol is too old for
// the length to be computed from the sampling interval.
CRunTest::CRunTest() : CDialogBase(kDialogId, 510, 283) {
    m_TWaveMode.m_nTrackingTime = 1000;
    m_ScopeMode.m_nTrackingTime = 1000;
    m_TorqueMode.m_nTrackingTime = 200;
}

CRunTest::~CRunTest() {
    hide(); // while whole: the focus leaves its fields and its mode pages' before they go
    // Sampling is told to stop before the join, which could otherwise wait for a recording still
    // under way. Both must happen here, while the pages still exist as members.
    for (CModePage* page : {static_cast<CModePage*>(&m_TWaveMode), static_cast<CModePage*>(&m_TorqueMode),
                            static_cast<CModePage*>(&m_ScopeMode)}) {
        page->StopSampling();
        page->JoinWorker();
    }
}

std::vector<ControlDef> CRunTest::ControlTable() {
    // m_Scope is set only when the dialog builds control 1019, so code that touches the plot needs
    // the dialog to have been created.
    auto plot = [this](QWidget* parent) -> QWidget* {
        m_Scope = new Cscope(parent);
        return m_Scope;
    };
    std::vector<ControlDef> table = {{1019, ControlKind::Custom, "", 5, 5, 330, 190, plot}};
    for (int k = 0; k < 4; ++k) {
        table.push_back({kChannelBoxes[k], ControlKind::CheckBox, "", 340, 8 + 18 * k, 58, 10});
        table.push_back({kChannelLists[k], ControlKind::ComboBox, "", 400, 6 + 18 * k, 105, 150});
    }
    const std::vector<ControlDef> rest = {
        {1065, ControlKind::RadioButton, "", 345, 80, 80, 10},
        {1064, ControlKind::RadioButton, "", 345, 94, 80, 10},
        {1057, ControlKind::GroupBox, "", 360, 100, 145, 70},
        {1052, ControlKind::Static, "", 365, 113, 62, 10},
        {1028, ControlKind::ComboBox, "", 430, 111, 70, 150},
        {1053, ControlKind::Static, "", 365, 131, 62, 10},
        {1029, ControlKind::ComboBox, "", 430, 129, 70, 60},
        {1054, ControlKind::Static, "", 365, 149, 62, 10},
        {1058, ControlKind::Edit, "", 430, 147, 70, 13},
        {1047, ControlKind::GroupBox, "", 5, 182, 308, 98},
        {1023, ControlKind::PushButton, "", 320, 180, 72, 16},
        {1024, ControlKind::PushButton, "", 320, 200, 72, 16},
        {1025, ControlKind::PushButton, "", 320, 220, 72, 16},
        {1022, ControlKind::DefPushButton, "", 325, 245, 62, 20},
    };
    table.insert(table.end(), rest.begin(), rest.end());
    return table;
}

BOOL CRunTest::OnInitDialog() {
    for (int k = 0; k < 4; ++k)
        SetDlgItemText(kChannelBoxes[k], GetLangText(40700) + std::to_string(k + 1));
    const std::pair<int, int> texts[] = {{1065, 41125}, {1064, 41114}, {1052, 41116},
                                         {1053, 41117}, {1054, 41118}, {1023, 40702},
                                         {1024, 40704}, {1025, 40703}, {1022, 40705}};
    for (const auto& [id, text] : texts)
        SetDlgItemText(id, GetLangText(text));
    CIni ini;
    ini.SetPathName(CIni::DefaultPath().c_str());
    ShowDlgItem(1024, ini.GetBool("RunTest", "TorqueMode"));

    // The pages are members and also get this dialog as their Qt parent. Members are destroyed
    // before the QWidget base deletes its children, and a destroyed child leaves its parent's
    // list, so no page is deleted twice.
    for (CModePage* page : {static_cast<CModePage*>(&m_TWaveMode), static_cast<CModePage*>(&m_TorqueMode),
                            static_cast<CModePage*>(&m_ScopeMode)}) {
        page->setParent(this, Qt::Widget);
        page->Create(this);
        page->hide();
    }
    PlaceModePages();
    FillChannelLists();
    FillTriggerModes();
    // The lists must be filled by now, because selecting a mode can set their current entries.
    // This call also reads settings and sample limits over the link, so creating the page already
    // talks to the drive.
    SelectMode(RUN_MODE_TRAPEZOID);

    Cscope& plot = *m_Scope;
    plot.SetYAxisTitle(GetLangText(40900) + " mA");
    plot.SetXAxisTitle("ms");
    plot.m_FramePoints = 200;
    // These limits count sample points, while SetXRange below takes the axis in ms. They start out
    // equal at 200 and differ once a frame with another time base is drawn.
    plot.m_XMin[plot.m_ZoomLevel] = 0;
    plot.m_XMax[plot.m_ZoomLevel] = 200;
    plot.SetXRange(0, 200);
    for (int k = 1; k <= 4; ++k)
        plot.SetYRange(k, -5.0, 5.0);
    plot.ResetCurves();
    plot.ClearCurves();
    return TRUE;
}

bool CRunTest::PreTranslateKey(const QKeyEvent& key) {
    return platform::gui::SwallowEnterKey(key);
}

void CRunTest::OnCommand(int id, int code) {
    if (code == platform::gui::BN_CLICKED) {
        switch (id) {
        case 1022:
            return OnStartStop();
        case 1023:
            return OnTrapezoidMode();
        case 1024:
            return OnCurrentLoopMode();
        case 1025:
            return OnWaveformMode();
        case 1065:
            return OnCyclicSampling();
        case 1064:
            return OnTriggerSampling();
        default:
            break;
        }
        // Channels are numbered from 1 here: the box at index 0 reports channel 1, and
        // OnChannelCheck takes the 1 off again for the arrays.
        for (int k = 0; k < 4; ++k)
            if (id == kChannelBoxes[k])
                return OnChannelCheck(k + 1);
    }
    CMainDlg::IgnoreCommand(); // list changes of 1020, 1021, 1028; clicks on 1047 and 1019
}

LRESULT CRunTest::OnUserMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_SAMPLES_READY)
        return OnSamplesReady(wParam, lParam);
    return CDialogBase::OnUserMessage(msg, wParam, lParam);
}

// A mode without a page gives null. The callers test for it, so such a mode neither starts a test
// nor draws a frame.
CModePage* CRunTest::ModePage(std::uint16_t mode) {
    switch (mode) {
    case RUN_MODE_CURRENT_LOOP:
        return &m_TorqueMode;
    case RUN_MODE_TRAPEZOID:
        return &m_TWaveMode;
    case RUN_MODE_WAVEFORM:
        return &m_ScopeMode;
    default:
        return nullptr;
    }
}

// The four channel lists and the trigger source list 1028 get the same entries. Empty texts are
// left out, so an entry's index is not its distance from kFirstChannelText; this is why channel
// codes are worked out from the entry's text and not from its index.
void CRunTest::FillChannelLists() {
    std::vector<QComboBox*> lists;
    for (int id : {1020, 1021, 1026, 1027, 1028})
        if (auto* list = Item<QComboBox>(id)) {
            list->clear();
            lists.push_back(list);
        }
    for (int id = kFirstChannelText; id <= kLastChannelText; ++id) {
        const std::string text = GetLangText(id);
        if (text.empty())
            continue;
        for (QComboBox* list : lists)
            list->addItem(QString::fromStdString(text));
    }
    // The wanted entry is limited to the last one there is: with three entries, a wanted 4 becomes
    // 2. An empty list gives -1, which is no selection.
    const std::pair<int, int> selections[] = {{1020, 4}, {1021, 2}, {1026, 0}, {1027, 0}, {1028, 0}};
    for (const auto& [id, entry] : selections)
        if (auto* list = Item<QComboBox>(id))
            list->setCurrentIndex(std::min(entry, list->count() - 1));
}

// The order of the two entries matters: StartTest passes the index on as the trigger mode, and
// LoadTriggerSettings turns the register's value back into an index.
void CRunTest::FillTriggerModes() {
    auto* list = Item<QComboBox>(1029);
    list->clear();
    list->addItem(QString::fromStdString(GetLangText(44078)));
    list->addItem(QString::fromStdString(GetLangText(44079)));
    list->setCurrentIndex(0);
    SetDlgItemText(1058, "0");
}

// Choosing the current mode again is allowed even during a run, which lets RefreshSettings call
// this at any time. Another mode is refused then, since StopTest and OnSamplesReady go by m_nMode
// to find the page that is recording.
void CRunTest::SelectMode(std::uint16_t mode) {
    if (mode != m_nMode && m_bRunning != 0) {
        MessageBoxExW(GetSafeHwnd(), Format(GetLangText(39155), GetLangText(40402)), GetLangText(39154),
                      MB_ICONWARNING, GetLangId());
        return;
    }
    CModePage* page = ModePage(mode);
    if (!page)
        return;
    if (mode != m_nMode)
        if (CModePage* previous = ModePage(m_nMode))
            previous->JoinWorker(); // the previous mode's last acquisition has ended
    page->ReadSettings();
    for (CModePage* p : {static_cast<CModePage*>(&m_TWaveMode), static_cast<CModePage*>(&m_TorqueMode),
                         static_cast<CModePage*>(&m_ScopeMode)})
        p->setVisible(p == page);
    EnableDlgItem(1023, mode != RUN_MODE_TRAPEZOID);
    EnableDlgItem(1024, mode != RUN_MODE_CURRENT_LOOP);
    EnableDlgItem(1025, mode != RUN_MODE_WAVEFORM);
    // The current loop test has its channels fixed: list 1 shows the entry
    // kCurrentLoopChannelEntry, the others entry 0, and all four are locked. In the other modes
    // ReadSampleLimits enables the lists again to suit the drive's channel count.
    if (mode == RUN_MODE_CURRENT_LOOP) {
        for (int k = 0; k < 4; ++k) {
            auto* list = Item<QComboBox>(kChannelLists[k]);
            list->setCurrentIndex(k == 0 ? std::min(kCurrentLoopChannelEntry, list->count() - 1) : 0);
            list->setEnabled(false);
        }
    } else {
        ReadSampleLimits();
    }
    // Set last, because the checks above compare the new mode with the previous one and need the
    // previous page for the join.
    m_nMode = mode;
}

// SelectMode comes last: in the current loop mode it locks the channel lists that ReadSampleLimits
// may just have enabled.
void CRunTest::RefreshSettings() {
    ReadSampleLimits();
    LoadTriggerSettings();
    SelectMode(m_nMode);
}

// Only 201 to 2048 points are accepted as read: 1024 stays, while -1, 0 and 4096 all become 200.
// The channel count is stored as it was read, and ApplyChannelCount sorts out the odd values.
void CRunTest::ReadSampleLimits() {
    const short points = g_Link.ReadAddressValue(g_StationAddress, ZEL_REG_SAMPLE_POINTS);
    g_SamplePoints = (points <= 200 || points > 2048) ? std::int16_t{200} : points;
    m_nChannelCount = g_Link.ReadAddressValue(g_StationAddress, ZEL_REG_CHANNEL_COUNT);
    ApplyChannelCount(m_nChannelCount);
}

// For 2 to 4 channels both limits are the count itself: a count of 3 enables lists 1 to 3 and
// ticks boxes 1 to 3. A count above 4 or below -1 leaves lists and boxes as they are.
void CRunTest::ApplyChannelCount(std::int16_t count) {
    int enabled = 0, checked = 0;
    switch (count) {
    case -1:
    case 0:
        enabled = 2, checked = 1;
        break;
    case 1:
        enabled = 1, checked = 2;
        break;
    case 2:
    case 3:
    case 4:
        enabled = checked = count;
        break;
    default:
        return;
    }
    for (int k = 0; k < 4; ++k) {
        EnableDlgItem(kChannelLists[k], k < enabled);
        CheckDlgButton(kChannelBoxes[k],
                       k < checked ? platform::gui::BST_CHECKED : platform::gui::BST_UNCHECKED);
    }
}

// The drive's feature mask decides. With the sampling feature the trigger button is checked and
// the three fields show the drive's registers; without it the fields are disabled, the cyclic
// button is checked and the defaults are shown, with no read.
void CRunTest::LoadTriggerSettings() {
    const bool offered = (g_FeatureMask & ZEL_FEATURE_SAMPLING) != 0;
    for (int id : {1028, 1029, 1058})
        EnableDlgItem(id, offered);
    auto* source = Item<QComboBox>(1028);
    auto* mode = Item<QComboBox>(1029);
    if (offered) {
        CheckRadioButton(1064, 1065, 1064);
        // A source the connected drive did not answer is no choice: a start would write the one
        // shown before.
        const std::optional<short> code = ReadTaken(ZEL_REG_TRIGGER_SOURCE);
        const std::string text = code ? ChannelCodeToText(static_cast<std::uint16_t>(*code)) : std::string();
        // The entry is -1 both for a code without a text and for a text that is not in the list.
        // If the drive did answer, the list then keeps what it shows; it is cleared only when the
        // read failed over an open link.
        const int entry =
            text.empty() ? -1 : source->findText(QString::fromStdString(text), Qt::MatchExactly);
        if (entry >= 0)
            source->setCurrentIndex(entry);
        else if (!code && !LinkClosed())
            source->setCurrentIndex(-1);
        // A mode that could not be read is no choice: a start would write the other edge.
        const std::optional<short> edge = ReadTaken(ZEL_REG_TRIGGER_MODE);
        // Any value other than 0 selects entry 1, so a register holding 3 shows the same as one
        // holding 1.
        mode->setCurrentIndex(!edge ? -1 : *edge == 0 ? 0 : 1);
        // A level that could not be read shows none, so that a start cannot write it back.
        const std::optional<short> level = ReadTaken(ZEL_REG_TRIGGER_LEVEL);
        SetDlgItemText(1058, level ? std::to_string(*level) : std::string());
    } else {
        CheckRadioButton(1064, 1065, 1065);
        source->setCurrentIndex(0);
        mode->setCurrentIndex(0);
        SetDlgItemText(1058, "0");
    }
}

// Mode and level keep what they show while disabled. Going back to trigger sampling reads all
// three fields from the drive again.
void CRunTest::OnCyclicSampling() {
    Item<QComboBox>(1028)->setCurrentIndex(0);
    for (int id : {1028, 1029, 1058})
        EnableDlgItem(id, false);
}

// The full reload also covers a drive without the sampling feature: it puts the check mark back on
// the cyclic button and leaves the fields disabled.
void CRunTest::OnTriggerSampling() {
    LoadTriggerSettings();
}

// Only the curve's visibility changes; nothing is sent to the drive. The next frame reads the
// boxes again.
void CRunTest::OnChannelCheck(int k) {
    m_Scope->m_ChannelShown[k - 1] = IsDlgButtonChecked(kChannelBoxes[k - 1]) == platform::gui::BST_CHECKED;
    m_Scope->Redraw();
}

// Each field comes with the dialog that holds it, because RefuseStart has to read its text, and
// set the focus, in this dialog or in the mode page. The trigger level comes first, so it is also
// checked first.
std::vector<std::pair<platform::gui::CDialogBase*, NamedField>> CRunTest::StartFields() {
    std::vector<std::pair<platform::gui::CDialogBase*, NamedField>> fields;
    // The trigger level is written only with a trigger source; cyclic sampling leaves its field
    // disabled with whatever it held.
    if (ChannelTextToCode(Item<QComboBox>(1028)->currentText().toStdString()) > 0)
        fields.push_back({this, {1058, kInt16Field, GetLangText(41118)}});
    if (CModePage* page = ModePage(m_nMode))
        for (const NamedField& f : page->StartFields())
            fields.push_back({page, f});
    return fields;
}

// Returns true when the start must not go on, with the user already told why. The checks run in
// order (link, typed values, open choices) and only the first problem is reported. StartTest
// relies on this call: it converts the trigger level without testing it again.
bool CRunTest::RefuseStart() {
    if (LinkClosed()) {
        MessageBoxExW(GetSafeHwnd(), GetLangText(40573), GetLangText(40574), MB_ICONEXCLAMATION, GetLangId());
        return true;
    }
    for (const auto& [dialog, f] : StartFields()) {
        const FieldValue value = ReadField(dialog->GetDlgItemText(f.id), f.rule);
        if (value.Taken())
            continue;
        // Nothing is written and the page stays idle; the field says what is wrong.
        if (QWidget* edit = dialog->GetDlgItem(f.id))
            edit->setFocus(Qt::OtherFocusReason);
        MessageBoxExW(GetSafeHwnd(), FieldRefusal(f.name, f.rule, value.outcome),
                      GetLangText(FieldRefusalCaption(value.outcome)), MB_ICONEXCLAMATION, GetLangId());
        return true;
    }
    // A choice the drive's value could not be read for, and the user has not made.
    std::string unchosen;
    // The order follows the dependencies: trigger sampling needs a source, and a trigger mode is
    // asked for only when the source has a code above 0. The mode page's own choices are looked at
    // only when both trigger choices are in order.
    if (IsDlgButtonChecked(1064) == platform::gui::BST_CHECKED && Item<QComboBox>(1028)->currentIndex() < 0)
        unchosen = GetLangText(41116);
    else if (ChannelTextToCode(Item<QComboBox>(1028)->currentText().toStdString()) > 0 &&
             Item<QComboBox>(1029)->currentIndex() < 0)
        unchosen = GetLangText(41117);
    else if (const CModePage* page = ModePage(m_nMode))
        unchosen = page->UnchosenSetting();
    if (!unchosen.empty()) {
        MessageBoxExW(GetSafeHwnd(), Format(GetLangText(TEXT_CHOOSE_SETTING), unchosen), GetLangText(39128),
                      MB_ICONEXCLAMATION, GetLangId());
        return true;
    }
    return false;
}

void CRunTest::OnStartStop() {
    m_Scope->Redraw();
    if (m_bRunning == 0) {
        if (RefuseStart())
            return;
        // The codes are fixed before anything is written, so the drive, the mode page and the
        // later drawing all work with the same four.
        ReadChannelCodes();
        StartResult result = SelectChannels();
        // The test is started only when the drive took all channel settings; otherwise the channel
        // result goes to EndFailedStart as it is.
        if (result.Started())
            result = StartTest(m_nMode);
        if (!result.Started())
            return EndFailedStart(result);
        SetPendingStop(0);     // the drive runs the test just started
        ResumeLivePositions(); // it answers
        SetDlgItemText(1022, GetLangText(40706));
        // The flag switches between 0 and all bits set, and the complement of the latter is 0
        // again. The other code therefore compares it with 0 only, not with 1 or TRUE.
        m_bRunning = ~m_bRunning;
        return;
    }
    // The page becomes idle whatever the drive answered. A stop it did not take lives on in
    // m_PendingStops, not in the running flag.
    const StopOutcome stop = StopTest(m_nMode, true);
    SetDlgItemText(1022, GetLangText(40705));
    m_bRunning = ~m_bRunning;
    if (stop == StopOutcome::Taken)
        Sleep(1000); // the drive winds the test down
    else
        Warn(StopOutcomeText(stop, false), GetLangText(40402)); // the page is free meanwhile
}

// m_bRunning is still 0 and the button still offers the start, so only the drive and the message
// need attention here.
void CRunTest::EndFailedStart(const StartResult& result) {
    std::string text;
    if (!result.runSent) {
        // Nothing that moves the motor went out: the test was not started.
        text = result.silent ? DriveSilentText() + "\n" + GetLangText(TEXT_NOT_STARTED)
                             : Format(GetLangText(TEXT_START_NOT_TAKEN), NameLines(result.notTaken));
    } else {
        // The run command went out, and the drive may run the test whatever its answer said: the
        // start is taken back as Stop takes a test back, and the page stays idle.
        const StopOutcome stop = StopTest(m_nMode, true);
        text = result.silent ? DriveSilentText()
                             : Format(GetLangText(TEXT_START_NOT_CONFIRMED), NameLines(result.notTaken));
        // Whether the silence was already told is passed on, so that the message does not say
        // twice that the drive does not answer.
        text += "\n" + StopOutcomeText(stop, result.silent);
    }
    Warn(text, GetLangText(40402));
}

std::string CRunTest::StopOutcomeText(StopOutcome outcome, bool silenceTold) {
    // A stop that was taken needs one sentence. Otherwise the reason comes first, unless it is a
    // silence already told, and then the promise to send the stop again.
    if (outcome == StopOutcome::Taken)
        return GetLangText(TEXT_TEST_STOPPED);
    std::string text;
    if (outcome == StopOutcome::Refused)
        text = GetLangText(TEXT_STOP_NOT_TAKEN) + " ";
    else if (!silenceTold)
        text = DriveSilentText() + " ";
    return text + GetLangText(TEXT_STOP_SENT_AGAIN);
}

void CRunTest::Warn(const std::string& text, const std::string& caption) {
    // Once the program ends, a box would outlive the main window.
    if (g_ProgramEnding)
        return;
    MessageBoxExW(GetSafeHwnd(), text, caption, MB_ICONEXCLAMATION, GetLangId());
}

// Ends a run without the button, for a failed recording or before the link closes. An empty cause
// means there is nothing to explain, and then only a stop that was not taken is reported.
void CRunTest::EndRunByItself(const std::string& cause, bool causeIsSilence) {
    const StopOutcome stop = StopTest(m_nMode, !g_ProgramEnding);
    SetDlgItemText(1022, GetLangText(40705));
    // Cleared before the message box opens: messages can still arrive while it is up, and a
    // failure arriving then finds the page idle and does not end the run a second time.
    m_bRunning = 0;
    // A run that only had nothing to record, stopped as asked, is no news.
    if (cause.empty() && stop == StopOutcome::Taken)
        return;
    const std::string outcome = StopOutcomeText(stop, causeIsSilence);
    Warn(cause.empty() ? outcome : cause + "\n" + outcome, "");
}

// Must be called while the link is still open, since both branches send the stop over it.
void CRunTest::StopBeforeLinkCloses() {
    if (m_bRunning != 0)
        EndRunByItself();
    else
        RetryPendingStop();
}

void CRunTest::RetryPendingStop() {
    // The mode is passed by value, which matters: StopTest ends in SetPendingStop, which erases
    // the entry this pointer refers to. The result is not needed, because that same call has
    // removed or renewed the entry.
    if (const PendingStopOf* pending = ConnectedDrivePendingStop(); pending && !LinkClosed())
        StopTest(pending->mode);
}

void CRunTest::ResumeLivePositions() {
    for (CModePage* page : {static_cast<CModePage*>(&m_TWaveMode), static_cast<CModePage*>(&m_TorqueMode),
                            static_cast<CModePage*>(&m_ScopeMode)})
        page->ResumeLivePositions();
}

// Code and station must both match, so two drives of one type at different stations keep separate
// stops. The pointer goes into m_PendingStops and is valid only until SetPendingStop changes that
// list.
const CRunTest::PendingStopOf* CRunTest::ConnectedDrivePendingStop() const {
    for (const PendingStopOf& p : m_PendingStops)
        if (p.code == g_ZelDriverCode && p.station == g_StationAddress)
            return &p;
    return nullptr;
}

// 0 stands for no pending stop, just as SetPendingStop(0) clears it, so no run mode may have the
// value 0.
std::uint16_t CRunTest::PendingStop() const {
    const PendingStopOf* pending = ConnectedDrivePendingStop();
    return pending ? pending->mode : std::uint16_t{0};
}

// The old entry of the connected drive is erased before a new one is added, so a drive has at most
// one, holding its latest mode. A renewed entry starts as not told, and TellStopsNotSent can
// report it again.
void CRunTest::SetPendingStop(std::uint16_t mode) {
    std::erase_if(m_PendingStops, [](const PendingStopOf& p) {
        return p.code == g_ZelDriverCode && p.station == g_StationAddress;
    });
    if (mode != 0)
        m_PendingStops.push_back({mode, g_ZelDriverCode, g_StationAddress, g_DriverTypeName, false});
}

// Lists the drives other than the given one that still miss their stop, each entry once. Told
// entries stay in the list, so their stop is still sent when that drive is connected again. The
// text is empty when there is nothing to tell.
std::string CRunTest::TellStopsNotSent(std::int16_t code, unsigned char station) {
    std::string text;
    for (PendingStopOf& p : m_PendingStops) {
        if (p.told || (p.code == code && p.station == station))
            continue;
        p.told = true;
        text +=
            (text.empty() ? "" : "\n") + Format(GetLangText(TEXT_STOP_NOT_SENT), DriveText(p.type, p.code));
    }
    return text;
}

// Samples are drawn by these stored codes, so changing a list during a run does not affect the
// curves until the next start.
void CRunTest::ReadChannelCodes() {
    for (int k = 0; k < 4; ++k)
        m_nChannelCode[k] = ChannelTextToCode(Item<QComboBox>(kChannelLists[k])->currentText().toStdString());
}

StartResult CRunTest::SelectChannels() {
    // One result goes through all four writes and collects the names of the settings that were not
    // taken, for one common message.
    StartResult result;
    for (int k = 0; k < 4; ++k)
        CModePage::WriteSetting(static_cast<std::uint16_t>(ZEL_REG_SCOPE_CHANNEL + k), m_nChannelCode[k],
                                GetLangText(40700) + std::to_string(k + 1), result);
    return result;
}

// Copies the page-wide choices into the mode page, which then starts on its own copy. RefuseStart
// must have passed before.
StartResult CRunTest::StartTest(std::uint16_t mode) {
    CModePage* page = ModePage(mode);
    if (!page)
        return {};
    const bool triggered = ChannelTextToCode(Item<QComboBox>(1028)->currentText().toStdString()) > 0;
    page->m_nTriggerSource =
        static_cast<std::int16_t>(ChannelTextToCode(Item<QComboBox>(1028)->currentText().toStdString()));
    // RefuseStart lets an unselected trigger mode through only when no source needs one. Its index
    // -1 is raised to 0 here; the cast alone would make it 65535.
    page->m_nTriggerMode = static_cast<std::uint16_t>(std::max(Item<QComboBox>(1029)->currentIndex(), 0));
    // Without a trigger source the level is 0 and its field is not read, since it may hold any
    // text then.
    page->m_nTriggerLevel =
        triggered ? static_cast<std::int16_t>(ReadField(GetDlgItemText(1058), kInt16Field).value)
                  : std::int16_t{0};
    page->m_nCyclic = IsDlgButtonChecked(1065) == platform::gui::BST_CHECKED ? 1 : 0;
    page->m_nChannelCode = m_nChannelCode;
    if (mode == RUN_MODE_CURRENT_LOOP)
        page->m_nChannelCode[2] = page->m_nChannelCode[3] = 0; // two channels only
    return page->StartSampling();
}

// Ends the page's sampling first, whether or not the drive can be reached, and then writes 0 to
// the run register of that mode. A mode without a run register counts as taken, as there is
// nothing to stop.
StopOutcome CRunTest::StopTest(std::uint16_t mode, bool tell) {
    std::uint16_t reg = 0;
    switch (mode) {
    case RUN_MODE_CURRENT_LOOP:
        m_TorqueMode.StopSampling();
        reg = ZEL_REG_CURRENT_RUN;
        break;
    case RUN_MODE_TRAPEZOID:
        m_TWaveMode.StopSampling();
        reg = ZEL_REG_TRAPEZOID_RUN;
        break;
    case RUN_MODE_WAVEFORM:
        m_ScopeMode.StopSampling();
        reg = ZEL_REG_SAMPLING;
        break;
    default:
        return StopOutcome::Taken;
    }
    // A drive that does not answer now gets the stop again as soon as it answers: its test must
    // not go on because the link was down at the moment of the stop.
    // Once the program ends, the window goes without waiting out the link's retries on a silent
    // drive: the stop is written once, and after one that met silence no other is sent. A drive
    // that answered (its answer spoiled, or a refusal) gets the retries.
    const bool ending = g_ProgramEnding;
    // These start values describe a write that is skipped: not taken, and silent. After one silent
    // stop while the program ends, m_bSilentAtEnd makes the next call skip its write and keep its
    // stop as pending.
    bool taken = false, silent = true;
    if (!ending || !m_bSilentAtEnd) {
        taken = WriteTaken(reg, 0, ending);
        silent = !taken && DriveSilent();
        if (ending && !taken && !silent) {
            taken = WriteTaken(reg, 0);
            silent = !taken && DriveSilent();
        }
    }
    if (ending && silent)
        m_bSilentAtEnd = true;
    // This is the one place where the outcome of a stop is recorded: 0 removes the connected
    // drive's entry, a mode adds or renews it.
    SetPendingStop(taken ? 0 : mode);
    if (taken)
        return StopOutcome::Taken;
    // Silence is reported as such only to a caller that passed tell; for the others every stop
    // that was not taken comes back as Refused.
    return tell && silent ? StopOutcome::NoAnswer : StopOutcome::Refused;
}

// A zero lParam announces a frame to be fetched from the page; any other value is the reason why
// the run numbered in wParam ended.
LRESULT CRunTest::OnSamplesReady(WPARAM wParam, LPARAM lParam) {
    CModePage* page = ModePage(m_nMode);
    if (!page)
        return 0;
    if (lParam != 0) {
        // The run ended by itself on a failure: the test ends as Stop ends it.
        if (m_bRunning == 0 || static_cast<std::uint32_t>(wParam) != page->Run())
            return 0;
        switch (lParam) {
        case kSamplesReadFailed:
            EndRunByItself(GetLangText(TEXT_READ_FAILED));
            break;
        case kSamplesTimedOut:
            EndRunByItself(GetLangText(TEXT_RECORDING_TIMED_OUT));
            break;
        case kSamplesNoAnswer:
            EndRunByItself(DriveSilentText(), true);
            break;
        default:
            EndRunByItself();
            break;
        }
        return 0;
    }
    const std::optional<SampleFrame> frame = page->TakeFrame();
    if (!frame)
        return 0; // an earlier run's frame, or none
    const int n = frame->points;
    // Below the buffer protocol the drive records channels 1 and 2 only: channels 3 and 4 have no
    // samples to draw, whatever their codes.
    std::array<std::uint16_t, 4> codes = m_nChannelCode;
    if (g_ProtocolVersion < kBufferProtocol)
        codes[2] = codes[3] = 0;
    // A frame is shown only when every channel it draws lies whole within its words.
    if (n < 2)
        return 0;
    // The words lie channel after channel, n for each: with n = 200, channel 3 takes words 400 to
    // 599 and needs 3 * 200 words to be there. One channel that does not fit drops the whole
    // frame. At least two points are needed because the last one is overwritten with the one
    // before it.
    for (int k = 1; k <= 4; ++k)
        if (codes[k - 1] != 0 && k * n > kSampleWords)
            return 0;

    Cscope& plot = *m_Scope;
    plot.ClearPoints();
    for (int k = 0; k < 4; ++k) {
        plot.m_ChannelNumber[k] = m_nChannelCode[k];
        plot.SetYRange(k + 1, -5.0, 5.0);
    }
    plot.m_XMin[plot.m_ZoomLevel] = 0;
    plot.m_XMax[plot.m_ZoomLevel] = n;
    plot.m_FramePoints = static_cast<std::uint16_t>(n);
    // With the buffer protocol the length is interval times base period times points, divided by
    // 1000 to give ms: 2 * 100 * 200 / 1000 = 40. The first factor is widened so that the product
    // cannot overflow an int, and the result is clamped to what SetXRange takes.
    long long t = page->TrackingTime();
    // The interval the frame was recorded with, written at the start (the field may hold another
    // text by now).
    if (g_ProtocolVersion >= kBufferProtocol)
        t = static_cast<long long>(page->m_nInterval) * page->m_nBasePeriod * n / 1000;
    plot.SetXRange(0, static_cast<int>(std::clamp<long long>(t, INT_MIN, INT_MAX)));
    for (int k = 0; k < 4; ++k)
        plot.m_ChannelShown[k] = IsDlgButtonChecked(kChannelBoxes[k]) == platform::gui::BST_CHECKED;
    if (codes[0] == 0)
        plot.m_ChannelShown[0] = false;
    // For channels 3 and 4 the recording outweighs the box: a recorded one is shown even if its
    // box is not ticked, one chosen but not recorded is hidden, and with code 0 the box decides.
    // Channel 2 follows its box alone.
    for (int k = 2; k < 4; ++k)
        if (codes[k] != 0)
            plot.m_ChannelShown[k] = true;
        else if (m_nChannelCode[k] != 0)
            plot.m_ChannelShown[k] = false; // not recorded
    std::vector<float> points(static_cast<std::size_t>(n));
    // A return added between here and the reset below would leave the plot holding back its
    // drawing.
    plot.m_bHoldRedraw = true; // one drawing for the whole frame
    for (int k = 0; k < 4; ++k) {
        if (codes[k] == 0)
            continue;
        for (int i = 0; i < n; ++i)
            points[i] = frame->words[static_cast<std::size_t>(k * n + i)];
        points[n - 1] = points[n - 2]; // the last point repeats the one before it
        for (int i = 0; i < n; ++i)
            plot.AppendFramePoint(k + 1, i, points[i]);
    }
    plot.m_bHoldRedraw = false;
    plot.Redraw();
    // Counts the frames that were drawn; stale, short or oversized ones have returned before this.
    ++m_nFramesShown;
    page->ResumeLivePositions(); // the drive answers
    return 0;
}

void CRunTest::resizeEvent(QResizeEvent* e) {
    CDialogBase::resizeEvent(e);
    if (e->size().width() > 0 && e->size().height() > 0) {
        // The mode pages are placed inside group 1047, which LayoutControls moves, so they have to
        // follow it.
        LayoutControls();
        PlaceModePages();
    }
}

// Builds the layout from the right edge inwards and from the top down, with the mode group and its
// buttons tied to the bottom. Positions are read back from controls already moved, so reordering
// the steps would use old coordinates. If one of the listed controls is missing, nothing is moved.
void CRunTest::LayoutControls() {
    for (int id : {1019, 1020, 1021, 1026, 1027, 1023, 1047, 1024, 1025, 1022})
        if (!GetDlgItem(id))
            return;
    const int W = width(), H = height();
    const int a = m_nMarginV, b = m_nMarginH, g = m_nGap, r = m_nRowGap;
    auto w = [this](int id) { return GetDlgItem(id); };
    const QWidget* list1 = w(1020);
    const int listX = W - b - list1->width();
    // With a row gap of 5 and lists 20 high, the four lists start at 5, 30, 55 and 80.
    for (int k = 0; k < 4; ++k)
        w(kChannelLists[k])->move(listX, r + k * (list1->height() + r));
    const int boxX = listX - g - w(1060)->width();
    for (int k = 0; k < 4; ++k)
        w(kChannelBoxes[k])->move(boxX, w(kChannelLists[k])->y());
    const int radioX = boxX + g;
    w(1065)->move(radioX, w(1063)->geometry().bottom() + 1 + 2 * r);
    w(1064)->move(radioX, w(1065)->geometry().bottom() + 1 + r);
    QWidget* group = w(1057);
    const int h = w(1064)->height();
    // The group's top edge lies about a third of the radio button's height below the button's top:
    // for a height of 12 that is 12 - 8 = 4 pixels.
    group->move(W - b - group->width(), w(1064)->y() + (h - 2 * h / 3));
    int y = group->y() + 2 * r;
    for (int id : {1052, 1053, 1054}) {
        w(id)->move(group->x() + g, y);
        y = w(id)->geometry().bottom() + 1 + 2 * r;
    }
    const int fieldX = w(1052)->geometry().right() + 1 + g;
    w(1028)->move(fieldX, w(1052)->y());
    w(1029)->move(fieldX, w(1028)->geometry().bottom() + 1 + r);
    w(1058)->setGeometry(fieldX, w(1029)->geometry().bottom() + 1 + r, w(1029)->width(), w(1029)->height());
    QWidget* modes = w(1047);
    modes->move(g, H - a - modes->height());
    const int buttonX = modes->geometry().right() + 1 + 2 * g;
    w(1023)->move(buttonX, modes->y() + r);
    w(1024)->move(buttonX, w(1023)->geometry().bottom() + 1 + r);
    w(1025)->move(buttonX, w(1024)->geometry().bottom() + 1 + r);
    w(1022)->move(buttonX + g, w(1025)->geometry().bottom() + 1 + r);
    // A QRect made from two points includes both, hence the 1 taken off: the plot ends just before
    // the gap left of the check boxes and just above modes->y() + r.
    w(1019)->setGeometry(QRect(QPoint(b, a), QPoint(boxX - g - 1, modes->y() + r - 1)));
}

void CRunTest::PlaceModePages() {
    const QWidget* group = GetDlgItem(1047);
    if (!group)
        return;
    const QRect rc = group->geometry();
    // QRect's right() and bottom() name the last pixel inside, so 1 is added to get the outer
    // edges. A group of 300 by 100 at (5, 200) gives pages of 298 by 89 at (6, 210), clear of the
    // frame and of the title at the top. The three pages share this place, as SelectMode shows one
    // at a time.
    const int L = rc.left(), T = rc.top(), R = rc.right() + 1, B = rc.bottom() + 1;
    for (CModePage* page : {static_cast<CModePage*>(&m_TWaveMode), static_cast<CModePage*>(&m_TorqueMode),
                            static_cast<CModePage*>(&m_ScopeMode)})
        page->setGeometry(L + 1, T + 10, (R - 1) - (L + 1), (B - 1) - (T + 10));
}

} // namespace brellix
