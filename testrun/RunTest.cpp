/*
 * Builds a window with a tab page for jogging a motor and running it between two stored positions,
 * plus a gain panel that slides over the page. The window creates the page, has it load from the
 * drive and ends its motion on closing. The page offers clicks, ticks and messages to m_controls
 * before acting itself, and takes its parameter set from the drive type. m_running is its view of
 * the run: StartRun sets it, EndRun clears it, and the button, servo and alarm handlers go by it.
 * The panel's edits are written when the panel is closed.
 */
#include "testrun/RunTest.h"

#include "core/AppMessages.h"
#include "core/DriveState.h"
#include "core/LanguageManager.h"
#include "core/MultiConnect.h"
#include "params/ParamAddress.h"
#include "params/TuningListFill.h"
#include "params/TuningLists.h"
#include "platform/Dialogs.h"
#include "platform/Messages.h"
#include "platform/Time.h"

#include <QComboBox>
#include <QPainter>
#include <QTabWidget>

using platform::gui::ControlDef;
using platform::gui::ControlKind;

namespace {

constexpr int TEXT_RUN_TEST_TITLE = 40402, TEXT_POSITION_MODE_TAB = 44067;
constexpr int IDC_TAB = 1172;
// Some of these numbers recur in kPanelEdits, for example 1172 (the tab) and 1175 (the more
// button). They belong to different dialogs, so an id has to be looked up through the dialog that
// holds it.
constexpr int IDC_MORE = 1175, IDC_GROUP = 1492, IDC_POSITION_LABEL = 1493, IDC_RATIO_LABEL = 1251;
constexpr int IDC_SPEED_LABEL = 1252, IDC_ACCEL_LABEL = 1253, IDC_WAIT_LABEL = 1254, IDC_RUNS_LABEL = 1255;
constexpr int TIMER_SLIDE_IN = 1, TIMER_SLIDE_OUT = 2;
// In pixels per tick: with the 50 ms slide timers the panel moves about 400 pixels a second.
constexpr int kSlideStep = 20;

// The panel's edits and the parameter each shows, in the order they are written.
struct PanelEdit {
    // The group and number yield both the caption's text id and the parameter address, so a label
    // and the value beside it come from one entry. An empty unit means that no unit label is made.
    int label, edit, group, number;
    const char* unit;
};
constexpr PanelEdit kPanelEdits[] = {
    {1488, 1163, 0, 6, ""},       {1491, 1107, 3, 3, ""},      {1444, 1136, 1, 0, "0.1/s"},
    {1441, 1166, 1, 1, "0.1Hz"},  {1442, 1167, 1, 2, "0.1ms"}, {1422, 1168, 1, 4, "0.01ms"},
    {1445, 1157, 1, 5, "0.1/s"},  {1450, 1170, 1, 6, "0.1Hz"}, {1451, 1171, 1, 7, "0.1ms"},
    {1489, 1172, 1, 9, "0.01ms"}, {1446, 1137, 1, 10, "0.1%"}, {1440, 1182, 1, 12, "0.01%"},
    {1490, 1175, 1, 15, ""},
};
constexpr int IDC_MODE = 1155, IDC_STIFFNESS = 1156, IDC_MODE_LABEL = 1276, IDC_STIFFNESS_LABEL = 1438;

} // namespace

// ---------------------------------------------------------------------------------------------
// The gain panel

CPositionModeMore::CPositionModeMore() : CChildPage(kDialogId, 388, 114) {}

std::vector<ControlDef> CPositionModeMore::ControlTable() {
    std::vector<ControlDef> t;
    // Left column: the tuning mode, the stiffness and six edits; right column: seven edits.
    t.push_back({IDC_MODE_LABEL, ControlKind::Static, "", 4, 6, 112, 9});
    t.push_back({IDC_MODE, ControlKind::ComboBox, "", 118, 4, 70, 60});
    t.push_back({IDC_STIFFNESS_LABEL, ControlKind::Static, "", 4, 20, 112, 9});
    t.push_back({IDC_STIFFNESS, ControlKind::ComboBox, "", 118, 18, 40, 80});
    // Rows 0 and 1 are taken by the two lists above, so the first edit gets row 2 and the sixth
    // row 7, the last on the left, at y = 6 + 14 * 7 = 104. The seventh has row 8 and opens the
    // right column at x = 196, y = 6. Reordering kPanelEdits therefore moves controls as well as
    // changing the write order.
    int row = 2;
    for (const PanelEdit& e : kPanelEdits) {
        const bool left = row < 8;
        const int x = left ? 4 : 196, y = 6 + 14 * (left ? row : row - 8);
        t.push_back({e.label, ControlKind::Static, "", x, y, 112, 9});
        t.push_back({e.edit, ControlKind::Edit, "", x + 114, y - 2, 38, 12});
        // The unit label's id is derived from its edit, so 1136 gives 3136.
        if (*e.unit)
            t.push_back({2000 + e.edit, ControlKind::Static, e.unit, x + 154, y, 34, 9});
        ++row;
    }
    return t;
}

BOOL CPositionModeMore::OnInitDialog() {
    // A Qt child widget does not fill its background by default, so without this the page's
    // controls could show through the panel lying over them.
    setAutoFillBackground(true);
    SetDlgItemText(IDC_MODE_LABEL, GetLangText(PARAM_TEXT_ID_RULE(0, 2)));
    SetDlgItemText(IDC_STIFFNESS_LABEL, GetLangText(PARAM_TEXT_ID_RULE(0, 3)));
    for (const PanelEdit& e : kPanelEdits) {
        SetDlgItemText(e.label, GetLangText(PARAM_TEXT_ID_RULE(e.group, e.number)));
        m_fields.AddEdit(e.edit, PARAM_ADDRESS_RULE(e.group, e.number));
    }
    m_fields.AddList(IDC_MODE, PARAM_TUNING_MODE);
    FillTuningModeList(Item<QComboBox>(IDC_MODE));
    FillStiffnessList(Item<QComboBox>(IDC_STIFFNESS));
    m_stiffness.Bind(Item<QComboBox>(IDC_STIFFNESS));
    return TRUE;
}

// Mode 0 opens the edits and closes the stiffness list; any other mode does the reverse. With mode
// 1, for example, the stiffness can be picked and the gains can only be looked at.
void CPositionModeMore::EnableByMode(int mode) {
    EnableDlgItem(IDC_STIFFNESS, mode != 0);
    for (const PanelEdit& e : kPanelEdits)
        if (e.edit != 1163 && e.edit != 1107)
            EnableDlgItem(e.edit, mode == 0);
    EnableDlgItem(1163, mode == 0);
    EnableDlgItem(1107, mode == 0);
}

// A mode that could not be read counts as 0 here, which leaves the edits open and the stiffness
// closed. The stiffness is read apart from m_fields because m_stiffness keeps it, and ok goes
// along so that a failed read can be told from a value.
void CPositionModeMore::LoadFromDrive() {
    const bool modeRead = m_fields.Load(IDC_MODE);
    EnableByMode(modeRead ? m_fields.Value(IDC_MODE).Shown() : 0);
    CSettingValue stiffness;
    const bool ok = ReadSettingValue(stiffness, PARAM_STIFFNESS);
    m_stiffness.ShowRead(ok, stiffness.Shown());
    for (const PanelEdit& e : kPanelEdits)
        m_fields.Load(e.edit);
}

FieldWriteResult CPositionModeMore::WriteToDrive() {
    // The tuning mode, the stiffness, then the edits: only what the drive reported or the user
    // entered; a stiffness the list has no item for stays unwritten until the user picks one.
    FieldWriteResult result = m_fields.Write(IDC_MODE);
    if (const std::optional<int> stiffness = m_stiffness.ToWrite()) {
        int echoed = 0;
        if (g_MultiConnect.WriteAddressValue32Bit(REQUEST_PRIORITY_NORMAL, PARAM_STIFFNESS, *stiffness,
                                                  echoed)) {
            // Called only after the drive took the value, so a failed write is counted as failed
            // and the user's choice is not marked as written.
            m_stiffness.Written();
            ++result.written;
        } else {
            CountFailedWrite(result, PARAM_STIFFNESS);
        }
    } else {
        CountUnsent(m_stiffness.Value(), PARAM_STIFFNESS, result);
    }
    for (const PanelEdit& e : kPanelEdits)
        result += m_fields.Write(e.edit);
    return result;
}

// The position in the list is itself sent as the mode, so the items must stand in the order of the
// mode numbers. Load follows whether or not the write succeeded, to bring the panel back in line
// with the drive.
void CPositionModeMore::OnModeChanged() {
    const int mode = Item<QComboBox>(IDC_MODE)->currentIndex();
    FieldWriteResult result;
    WriteTuningMode(mode, result);
    Load();
}

void CPositionModeMore::OnStiffnessChanged() {
    FieldWriteResult result;
    if (WriteStiffness(GetDlgItemText(IDC_STIFFNESS), result))
        m_stiffness.Written();
    // The pause gives the drive time to act on the new stiffness before the panel is read again.
    // It blocks the calling thread, so the window does not respond meanwhile.
    Sleep(TUNING_RELOAD_DELAY_MS);
    Load();
}

void CPositionModeMore::OnCommand(int id, int code) {
    if (id == IDC_MODE && code == platform::gui::CBN_SELCHANGE)
        OnModeChanged();
    else if (id == IDC_STIFFNESS && code == platform::gui::CBN_SELCHANGE)
        OnStiffnessChanged();
    else
        CChildPage::OnCommand(id, code);
}

// ---------------------------------------------------------------------------------------------
// The tab page

CTestPositionMode::CTestPositionMode() : CDialogBase(kDialogId, 404, 246) {}

std::vector<ControlDef> CTestPositionMode::ControlTable() {
    // Left: the parameters, download and more; right: servo, position, jog, the two positions, run.
    // The gain panel slides in below the more button.
    return {
        {IDC_GROUP, ControlKind::GroupBox, "", 4, 2, 396, 240},
        {IDC_SPEED_LABEL, ControlKind::Static, "", 12, 16, 126, 9},
        {IDC_TEST_JOG_SPEED, ControlKind::Edit, "", 140, 14, 40, 12},
        {2001, ControlKind::Static, "rpm", 183, 16, 20, 9},
        {IDC_ACCEL_LABEL, ControlKind::Static, "", 12, 32, 126, 9},
        {IDC_TEST_ACCELERATION, ControlKind::Edit, "", 140, 30, 40, 12},
        {2002, ControlKind::Static, "ms/1000rpm", 183, 32, 50, 9},
        {IDC_RATIO_LABEL, ControlKind::Static, "", 12, 48, 126, 9},
        {IDC_TEST_INERTIA_RATIO, ControlKind::Edit, "", 140, 46, 40, 12},
        {IDC_WAIT_LABEL, ControlKind::Static, "", 12, 64, 126, 9},
        {IDC_TEST_WAIT, ControlKind::Edit, "", 140, 62, 40, 12},
        {2003, ControlKind::Static, "ms", 183, 64, 20, 9},
        {IDC_RUNS_LABEL, ControlKind::Static, "", 12, 80, 126, 9},
        {IDC_TEST_RUNS, ControlKind::Edit, "", 140, 78, 40, 12},
        {IDC_TEST_DOWNLOAD, ControlKind::PushButton, "", 12, 96, 64, 14},
        {IDC_MORE, ControlKind::PushButton, "", 82, 96, 98, 14},
        {IDC_TEST_SERVO, ControlKind::PushButton, "", 238, 14, 70, 14},
        {IDC_TEST_SERVO_ON_PIC, ControlKind::Custom, "", 312, 16, 10, 10, MakeServoOnPicture},
        {IDC_TEST_SERVO_OFF_PIC, ControlKind::Custom, "", 312, 16, 10, 10, MakeServoOffPicture},
        {IDC_TEST_MOTOR_AREA, ControlKind::Static, "", 356, 10, 36, 32, nullptr, false},
        {IDC_TEST_MASK_ENABLE, ControlKind::CheckBox, "", 238, 46, 158, 10},
        {IDC_POSITION_LABEL, ControlKind::Static, "", 238, 64, 74, 9},
        {IDC_TEST_POSITION, ControlKind::Edit, "", 316, 62, 60, 12},
        {2004, ControlKind::Static, "r", 379, 64, 8, 9},
        {IDC_TEST_JOG_CCW, ControlKind::Custom, "", 238, 80, 74, 16, MakeJogButton},
        {IDC_TEST_JOG_CW, ControlKind::Custom, "", 316, 80, 74, 16, MakeJogButton},
        {IDC_TEST_SET_POSITION1, ControlKind::PushButton, "", 238, 118, 74, 14},
        {IDC_TEST_POSITION1, ControlKind::Edit, "", 316, 119, 60, 12},
        {IDC_TEST_SET_POSITION2, ControlKind::PushButton, "", 238, 136, 74, 14},
        {IDC_TEST_POSITION2, ControlKind::Edit, "", 316, 137, 60, 12},
        {IDC_TEST_RUN_STOP, ControlKind::PushButton, "", 238, 158, 152, 18},
    };
}

void CTestPositionMode::SetTexts() {
    SetDlgItemText(IDC_GROUP, GetLangText(39049));
    SetDlgItemText(IDC_MORE, "<< " + GetLangText(44706));
    SetDlgItemText(IDC_TEST_DOWNLOAD, GetLangText(39029));
    SetDlgItemText(IDC_TEST_SERVO, GetLangText(45033));
    SetDlgItemText(IDC_TEST_MASK_ENABLE, GetLangText(44730));
    SetDlgItemText(IDC_POSITION_LABEL, GetLangText(45032));
    SetDlgItemText(IDC_TEST_JOG_CCW, GetLangText(39041));
    SetDlgItemText(IDC_TEST_JOG_CW, GetLangText(39040));
    SetDlgItemText(IDC_TEST_SET_POSITION1, GetLangText(45034));
    SetDlgItemText(IDC_TEST_SET_POSITION2, GetLangText(45035));
    SetDlgItemText(IDC_TEST_RUN_STOP, GetLangText(TEXT_RUN));
    SetDlgItemText(IDC_SPEED_LABEL, GetLangText(m_params.speedText));
    SetDlgItemText(IDC_ACCEL_LABEL, GetLangText(m_params.accelerationText));
    SetDlgItemText(IDC_WAIT_LABEL, GetLangText(m_params.waitText));
    SetDlgItemText(IDC_RUNS_LABEL, GetLangText(m_params.runsText));
    if (!m_ownParameters)
        SetDlgItemText(IDC_RATIO_LABEL, GetLangText(m_params.inertiaRatioText));
    ShowDlgItem(IDC_RATIO_LABEL, !m_ownParameters);
    ShowDlgItem(IDC_TEST_INERTIA_RATIO, !m_ownParameters);
    ShowDlgItem(IDC_MORE, !m_ownParameters);
    if (m_ownParameters)
        EnableDlgItem(IDC_MORE, false);
}

// The drive type is settled first, because the addresses registered below and the label texts in
// SetTexts both come from m_params. SetTexts called any earlier would look up the wrong captions.
BOOL CTestPositionMode::OnInitDialog() {
    m_ownParameters = HasOwnJogParameters(g_DriveType);
    m_params = JogParametersFor(g_DriveType);
    m_fields.AddEdit(IDC_TEST_JOG_SPEED, m_params.speed);
    m_fields.AddEdit(IDC_TEST_ACCELERATION, m_params.acceleration);
    // With its own jog parameters a drive gets no ratio field. Code that writes this edit must
    // test the same flag, as OnDownload does, and RefreshFromDrive puts a plain 0 there instead.
    if (!m_ownParameters)
        m_fields.AddEdit(IDC_TEST_INERTIA_RATIO, m_params.inertiaRatio);
    m_fields.AddEdit(IDC_TEST_WAIT, m_params.wait);
    m_fields.AddEdit(IDC_TEST_RUNS, m_params.runs);
    m_controls.Bind(*this);
    SetTexts();
    m_more.setParent(this, Qt::Widget);
    m_more.Create(this);
    m_more.hide();
    return TRUE; // the window fills it from the drive (RefreshFromDrive) once it is made
}

void CTestPositionMode::RefreshFromDrive() {
    m_fields.LoadAll();
    if (m_ownParameters)
        SetDlgItemText(IDC_TEST_INERTIA_RATIO, "0");
    m_controls.RefreshPositions();
    m_controls.ShowServoStatus(ReadTestStatus(), m_running);
    SetTimer(TIMER_REFRESH, 200);
}

// Download and more are locked along with the jog buttons, so neither the page's parameters nor
// the gains can be written from here during a run. Switching off also releases a jog that is being
// held.
void CTestPositionMode::EnableJogControls(bool on) {
    for (int id : {IDC_TEST_DOWNLOAD, IDC_TEST_JOG_CCW, IDC_TEST_JOG_CW, IDC_TEST_SET_POSITION1,
                   IDC_TEST_SET_POSITION2})
        EnableDlgItem(id, on);
    EnableDlgItem(IDC_MORE, on && !m_ownParameters);
    if (!on)
        m_controls.ReleaseJog();
}

void CTestPositionMode::RefreshState() {
    const std::optional<bool> read = m_controls.ShowServoAgain(m_running);
    if (!read)
        return;
    const bool on = *read;
    // Without test mode no run goes on: the drive ended it while it could not be reached.
    if (m_running && !on)
        EndRun();
    // Still true here means that the drive reported test mode on, since EndRun above has cleared
    // the flag otherwise. The run goes on, so its controls are locked again.
    if (m_running)
        EnableJogControls(false);
    m_controls.RefreshPositions();
    SetTimer(TIMER_REFRESH, 200);
    if (on)
        SetTimer(TIMER_ALARM, 500);
    else
        KillTimer(TIMER_ALARM);
}

void CTestPositionMode::OnServoEnable() {
    const std::optional<std::uint16_t> status = m_controls.ServoButtonStatus(m_running);
    if (!status)
        return;
    if (*status & STATUS_TEST_MODE) {
        // Servo off: a run under way is stopped first, so that none is left without its stop button.
        if (m_running && !StopRunTaken())
            return;
        m_controls.SwitchServoOff(m_running);
        return;
    }
    if (m_controls.SwitchServoOn(m_running)) {
        m_controls.RefreshTestPositions();
    } else {
        KillTimer(TIMER_ALARM);
        TestModeBox(*this, GetLangText(TEXT_SERVO_NOT_ON));
    }
}

bool CTestPositionMode::WriteRunParameters() {
    FieldWriteResult result = m_fields.Write(IDC_TEST_WAIT);
    result += m_fields.Write(IDC_TEST_RUNS);
    return ReportWrite(*this, result, TEXT_RUN_TEST_TITLE);
}

void CTestPositionMode::StartRun() {
    EnableJogControls(false);
    // A run whose parameters the drive did not take (or that are no numbers) does not start.
    if (!WriteRunParameters()) {
        EnableJogControls(m_controls.ServoOn());
        return;
    }
    StartScopeForRun();
    // Set before the start is sent: StopRunTaken below sends a stop only while this flag is true,
    // and a start that got no answer must still be followed by one.
    m_running = true;
    SetDlgItemText(IDC_TEST_RUN_STOP, GetLangText(TEXT_STOP));
    if (SendTestRun(TEST_RUN_START))
        return;
    // The drive may have started all the same: the start ends as Stop ends it.
    std::string text = GetLangText(TEXT_RUN_NOT_TAKEN);
    if (!StopRunTaken())
        text += "\n\n" + GetLangText(TEXT_STOP_NOT_TAKEN);
    TestModeBox(*this, text);
}

void CTestPositionMode::StopRun() {
    StopRunCommand();
    EndRun();
}

bool CTestPositionMode::StopRunTaken() {
    if (m_running && !SendTestRun(TEST_RUN_STOP))
        return false;
    EndRun();
    return true;
}

void CTestPositionMode::EndRun() {
    // The jog controls come back (download and more among them), yet the motion controls only
    // while the servo is on (an alarm switched it off before).
    EnableJogControls(true);
    // Everything was enabled in one go above, so the motion part has to be taken back afterwards;
    // in the reverse order the buttons would end up enabled with the servo off.
    if (!m_controls.ServoOn())
        m_controls.EnableMotionControls(false);
    StopScopeForRun();
    m_running = false;
    SetDlgItemText(IDC_TEST_RUN_STOP, GetLangText(TEXT_RUN));
}

// Only sends the command and leaves m_running, the caption and the controls alone. StopRun adds
// EndRun for those, while the closing window uses this alone because the page is going anyway.
void CTestPositionMode::StopRunCommand() {
    if (m_running)
        SendTestRun(TEST_RUN_STOP);
}

void CTestPositionMode::OnRunStop() {
    if (!m_running)
        StartRun();
    else if (!StopRunTaken())
        TestModeBox(*this, GetLangText(TEXT_STOP_NOT_TAKEN)); // the run is still shown under way
}

void CTestPositionMode::OnDownload() {
    FieldWriteResult result = m_fields.Write(IDC_TEST_JOG_SPEED);
    result += m_fields.Write(IDC_TEST_ACCELERATION);
    if (!m_ownParameters)
        result += m_fields.Write(IDC_TEST_INERTIA_RATIO);
    ReportWrite(*this, result, TEXT_RUN_TEST_TITLE);
}

void CTestPositionMode::OnAlarmWatch() {
    if (!m_controls.LeaveOnAlarm())
        return;
    if (m_running)
        StopRun();
    KillTimer(TIMER_ALARM);
}

// QRect::bottom() is the last row inside the button, so + 1 gives the first row below it and + 3
// the gap. A button at y = 100 with height 20 has bottom 119, and the panel starts at 123.
int CTestPositionMode::PanelTop() const {
    const QWidget* more = GetDlgItem(IDC_MORE);
    return more->geometry().bottom() + 1 + 3;
}

void CTestPositionMode::ShowCoveredControls(bool show) {
    // The acceleration and the inertia ratio go with their labels and unit, so that no label
    // stands beside an empty place while the panel is open.
    for (int id : {int{IDC_TEST_ACCELERATION}, IDC_ACCEL_LABEL, 2002, int{IDC_TEST_DOWNLOAD}})
        ShowDlgItem(id, show);
    for (int id : {int{IDC_TEST_INERTIA_RATIO}, IDC_RATIO_LABEL})
        ShowDlgItem(id, show && !m_ownParameters);
}

void CTestPositionMode::OnMore() {
    // The panel's visibility tells which way to go. It starts at x = width(), just outside the
    // right edge, and is loaded before the timer is set, so it slides in with its values already
    // there.
    if (!m_more.isVisible()) {
        ShowCoveredControls(false);
        m_more.move(width(), PanelTop());
        m_more.show();
        m_more.raise();
        m_more.ReadFromDrive();
        SetTimer(TIMER_SLIDE_IN, 50);
        SetDlgItemText(IDC_MORE, GetLangText(44705) + " >>");
    } else {
        // Closing is what writes the panel's edits to the drive. The panel slides away whatever
        // the report says, so a failed write does not keep it open.
        ReportWrite(*this, m_more.Write(), TEXT_RUN_TEST_TITLE);
        ShowCoveredControls(true);
        // Without this both timers could pull the panel in opposite directions. Opening needs no
        // such step, since SlideOutTick stops its own timer in the same tick that hides the panel.
        KillTimer(TIMER_SLIDE_IN);
        SetTimer(TIMER_SLIDE_OUT, 50);
        SetDlgItemText(IDC_MORE, "<< " + GetLangText(44706));
    }
}

// Moves the panel left until its right edge lies inside the page. With a page 800 wide and a panel
// 770 wide, x falls from 800 in steps of 20; at 40 the right edge is 809, still not below 799, so
// one more step gives x = 20 and right = 789, and the next tick ends the slide. The more button
// stays disabled meanwhile, so the slide cannot be reversed halfway, and the run button is hidden
// while the panel is open.
void CTestPositionMode::SlideInTick() {
    ShowDlgItem(IDC_TEST_RUN_STOP, false);
    if (m_more.geometry().right() >= width() - 1) {
        m_more.move(m_more.x() - kSlideStep, PanelTop());
        EnableDlgItem(IDC_MORE, false);
        return;
    }
    EnableDlgItem(IDC_MORE, true);
    ShowCoveredControls(false);
    KillTimer(TIMER_SLIDE_IN);
}

// The way back: x grows by 20 a tick until it reaches the page width, and the panel is hidden once
// it is wholly outside.
void CTestPositionMode::SlideOutTick() {
    ShowDlgItem(IDC_TEST_RUN_STOP, true);
    if (m_more.x() < width()) {
        m_more.move(m_more.x() + kSlideStep, PanelTop());
        EnableDlgItem(IDC_MORE, false);
        return;
    }
    // The run button is back from the first tick of this slide, so a run may have been started
    // before the panel was gone. In that case more stays locked, and EndRun enables it later.
    EnableDlgItem(IDC_MORE, !m_running);
    m_more.hide();
    KillTimer(TIMER_SLIDE_OUT);
}

void CTestPositionMode::OnTimer(int id) {
    // m_controls sees the tick first, so the slide timers' ids must not be among those it accepts,
    // or the panel would never move.
    if (m_controls.OnTimer(id))
        return;
    switch (id) {
    case TIMER_SLIDE_IN:
        SlideInTick();
        return;
    case TIMER_SLIDE_OUT:
        SlideOutTick();
        return;
    case TIMER_ALARM:
        OnAlarmWatch();
        return;
    default:
        return;
    }
}

LRESULT CTestPositionMode::OnUserMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (m_controls.OnUserMessage(msg, wParam))
        return 0;
    return CDialogBase::OnUserMessage(msg, wParam, lParam);
}

void CTestPositionMode::OnCommand(int id, int code) {
    if (code != platform::gui::BN_CLICKED || m_controls.OnCommand(id))
        return;
    switch (id) {
    case IDC_MORE:
        OnMore();
        break;
    case IDC_TEST_SERVO:
        OnServoEnable();
        break;
    case IDC_TEST_RUN_STOP:
        OnRunStop();
        break;
    case IDC_TEST_DOWNLOAD:
        OnDownload();
        break;
    default:
        break; // the jog buttons' clicks do nothing
    }
}

void CTestPositionMode::paintEvent(QPaintEvent* e) {
    // The base class paints first, so what m_controls draws lies on top, and its painting is over
    // before another painter opens on the same widget.
    CDialogBase::paintEvent(e);
    QPainter painter(this);
    m_controls.OnPaint(painter);
}

// ---------------------------------------------------------------------------------------------
// The window

CRunTest::CRunTest() : CMyDialogEx(kPageId, 414, 272), m_page(new CTestPositionMode) {
    // As a child of the window the page is deleted along with it, so no delete is needed for
    // m_page.
    m_page->setParent(this, Qt::Widget);
}

std::vector<ControlDef> CRunTest::ControlTable() {
    return {{IDC_TAB, ControlKind::Tab, "", 2, 2, 410, 268}};
}

BOOL CRunTest::OnInitDialog() {
    setWindowTitle(QString::fromStdString(GetLangText(TEXT_RUN_TEST_TITLE)));
    InitTab();
    PlaceOnPageArea();
    return TRUE;
}

void CRunTest::InitTab() {
    auto* tab = Item<QTabWidget>(IDC_TAB);
    m_page->setParent(this, Qt::Widget);
    m_page->Create(this);
    tab->addTab(m_page, QString::fromStdString(GetLangText(TEXT_POSITION_MODE_TAB)));
    // Connected after addTab, because adding the first tab already emits currentChanged. That
    // signal would otherwise load the page once through OnTabChanged and again through the call
    // below.
    connect(tab, &QTabWidget::currentChanged, this, [this] { OnTabChanged(); });
    m_page->RefreshFromDrive();
}

void CRunTest::OnTabChanged() {
    m_page->show();
    m_page->RefreshFromDrive();
}

void CRunTest::OnCancel() {
    // The message is posted, not sent, so OnClose runs after the current handler has returned.
    PostMessage(GetSafeHwnd(), platform::gui::WM_CLOSE, 0, 0);
}

// The jog is released first, and the status is read before the stop is sent, so
// LeaveTestModeOnClose gets the state as it was before the stop command. StopRunCommand sends
// nothing when no run is under way. The base class comes last because the steps above still need
// the page.
void CRunTest::OnClose() {
    m_page->ReleaseJog();
    const std::optional<std::uint16_t> status = ReadTestStatus();
    m_page->StopRunCommand();
    LeaveTestModeOnClose(status);
    CMyDialogEx::OnClose();
}
