/*
 * Walks the user through finding a load's inertia ratio on a servo drive. Clicks, timer ticks and
 * messages are offered to m_controls first, and what it declines reaches the handlers here.
 * m_fields ties the edits to drive parameters. m_running says whether a run is shown as under way,
 * which decides what the Run/Stop button does, whether the servo button must stop something first
 * and what closing has to send. A started run turns on a live ratio poll, and EndRun undoes what
 * the start set up.
 */
#include "testrun/InertiaTest.h"

#include "app/MainWindow.h"
#include "core/AppMessages.h"
#include "core/LanguageManager.h"
#include "core/MultiConnect.h"
#include "params/ParamAddress.h"
#include "platform/Dialogs.h"
#include "platform/Messages.h"
#include "platform/Time.h"
#include "testrun/TestModeCore.h"

#include <QPainter>

#include <algorithm>

using platform::gui::ControlDef;
using platform::gui::ControlKind;

namespace {
constexpr int TEXT_TITLE = 39601;
constexpr int IDC_STAGE1 = 1204, IDC_STAGE2 = 1205, IDC_STAGE3 = 1206;
constexpr int IDC_PRESET_RATIO = 1133, IDC_WRITE_RATIO = 1184;
constexpr int TIMER_RATIO = 7;
constexpr unsigned short PR_JOG_SPEED = PARAM_ADDRESS_RULE(6, 4), PR_ACCELERATION = PARAM_ADDRESS_RULE(6, 25),
                         PR_INERTIA_RATIO = PARAM_ADDRESS_RULE(0, 4), PR_WAIT = PARAM_ADDRESS_RULE(6, 21),
                         PR_RUNS = PARAM_ADDRESS_RULE(6, 22);

} // namespace

CInertiaTest::CInertiaTest() : CMyDialogEx(kPageId, 300, 262) {}

std::vector<ControlDef> CInertiaTest::ControlTable() {
    return {
        // Stage 1
        {IDC_STAGE1, ControlKind::GroupBox, "1", 4, 2, 292, 80},
        {1431, ControlKind::Static, "", 12, 16, 100, 9},
        {IDC_TEST_JOG_SPEED, ControlKind::Edit, "", 114, 14, 44, 12},
        {2001, ControlKind::Static, "rpm", 161, 16, 20, 9},
        {1432, ControlKind::Static, "", 12, 32, 100, 9},
        {IDC_TEST_ACCELERATION, ControlKind::Edit, "", 114, 30, 44, 12},
        {2002, ControlKind::Static, "ms/1000rpm", 161, 32, 50, 9},
        {1436, ControlKind::Static, "", 12, 48, 100, 9},
        {IDC_PRESET_RATIO, ControlKind::Edit, "", 114, 46, 44, 12},
        {IDC_TEST_DOWNLOAD, ControlKind::PushButton, "", 214, 13, 74, 14},
        {IDC_TEST_SERVO, ControlKind::PushButton, "", 214, 31, 58, 14},
        {IDC_TEST_SERVO_ON_PIC, ControlKind::Custom, "", 276, 33, 10, 10, MakeServoOnPicture},
        {IDC_TEST_SERVO_OFF_PIC, ControlKind::Custom, "", 276, 33, 10, 10, MakeServoOffPicture},
        {IDC_TEST_MASK_ENABLE, ControlKind::CheckBox, "", 12, 64, 200, 10},
        // Stage 2
        {IDC_STAGE2, ControlKind::GroupBox, "2", 4, 86, 292, 116},
        {1437, ControlKind::Static, "", 12, 100, 76, 9},
        {IDC_TEST_POSITION, ControlKind::Edit, "", 90, 98, 56, 12},
        {2003, ControlKind::Static, "r", 149, 100, 8, 9},
        {IDC_TEST_MOTOR_AREA, ControlKind::Static, "", 250, 96, 36, 32, nullptr, false},
        {IDC_TEST_JOG_CCW, ControlKind::Custom, "", 12, 116, 72, 16, MakeJogButton},
        {IDC_TEST_JOG_CW, ControlKind::Custom, "", 90, 116, 72, 16, MakeJogButton},
        {IDC_TEST_SET_POSITION1, ControlKind::PushButton, "", 12, 138, 72, 14},
        {IDC_TEST_POSITION1, ControlKind::Edit, "", 90, 139, 56, 12},
        {IDC_TEST_SET_POSITION2, ControlKind::PushButton, "", 12, 156, 72, 14},
        {IDC_TEST_POSITION2, ControlKind::Edit, "", 90, 157, 56, 12},
        {1433, ControlKind::Static, "", 160, 140, 78, 9},
        {IDC_TEST_WAIT, ControlKind::Edit, "", 240, 138, 36, 12},
        {2004, ControlKind::Static, "ms", 279, 140, 12, 9},
        {1434, ControlKind::Static, "", 160, 158, 78, 9},
        {IDC_TEST_RUNS, ControlKind::Edit, "", 240, 156, 36, 12},
        {IDC_TEST_RUN_STOP, ControlKind::PushButton, "", 12, 178, 276, 18},
        // Stage 3
        {IDC_STAGE3, ControlKind::GroupBox, "3", 4, 206, 292, 34},
        {1435, ControlKind::Static, "", 12, 221, 100, 9},
        {IDC_TEST_INERTIA_RATIO, ControlKind::Edit, "", 114, 219, 44, 12},
        {IDC_WRITE_RATIO, ControlKind::PushButton, "", 214, 218, 74, 14},
    };
}

// The edits are registered and m_controls is bound before RefreshFromDrive, which loads through
// both. One status read serves the alarm timer, the first stage and the servo display, so these
// three cannot disagree.
BOOL CInertiaTest::OnInitDialog() {
    setWindowTitle(QString::fromStdString(GetLangText(TEXT_TITLE)));
    SetDlgItemText(1431, GetLangText(60604));
    SetDlgItemText(1432, GetLangText(60625));
    SetDlgItemText(1436, GetLangText(45030));
    SetDlgItemText(1433, GetLangText(60621));
    SetDlgItemText(1434, GetLangText(60622));
    SetDlgItemText(1435, GetLangText(45031));
    SetDlgItemText(1437, GetLangText(45032));
    SetDlgItemText(IDC_TEST_DOWNLOAD, GetLangText(39029));
    SetDlgItemText(IDC_TEST_SERVO, GetLangText(45033));
    SetDlgItemText(IDC_TEST_MASK_ENABLE, GetLangText(44730));
    SetDlgItemText(IDC_TEST_JOG_CCW, GetLangText(39041));
    SetDlgItemText(IDC_TEST_JOG_CW, GetLangText(39040));
    SetDlgItemText(IDC_TEST_SET_POSITION1, GetLangText(45034));
    SetDlgItemText(IDC_TEST_SET_POSITION2, GetLangText(45035));
    SetDlgItemText(IDC_WRITE_RATIO, GetLangText(39027));
    SetDlgItemText(IDC_TEST_RUN_STOP, GetLangText(TEXT_RUN));
    m_fields.AddEdit(IDC_TEST_JOG_SPEED, PR_JOG_SPEED);
    m_fields.AddEdit(IDC_TEST_ACCELERATION, PR_ACCELERATION);
    // The preset and the measured edit stand for the same parameter, so loading fills both from
    // one address. They part later: the live poll overwrites the measured one, Download writes the
    // preset one and OnWriteRatio the measured one.
    m_fields.AddEdit(IDC_PRESET_RATIO, PR_INERTIA_RATIO);
    m_fields.AddEdit(IDC_TEST_INERTIA_RATIO, PR_INERTIA_RATIO);
    m_fields.AddEdit(IDC_TEST_WAIT, PR_WAIT);
    m_fields.AddEdit(IDC_TEST_RUNS, PR_RUNS);
    m_controls.Bind(*this);
    // Motion only when a status read shows test mode on; found on, its alarm watch runs too.
    const std::optional<std::uint16_t> status = ReadTestStatus();
    const bool on = IsTestModeOn(status);
    if (on)
        SetTimer(TIMER_ALARM, 500);
    PlaceOnPageArea();
    ShowStage(on ? 2 : 1);
    RefreshFromDrive(status);
    return TRUE;
}

void CInertiaTest::RefreshFromDrive(const std::optional<std::uint16_t>& status) {
    m_fields.LoadAll();
    m_controls.RefreshPositions();
    m_controls.ShowServoStatus(status, m_running);
    SetTimer(TIMER_REFRESH, 200);
}

void CInertiaTest::ShowStage(int stage) {
    // The page keeps its whole size: a page cut below its first stage hides the jog, position,
    // run and write controls from a user who does not think of enlarging it.
    m_stage = std::max(m_stage, stage);
}

void CInertiaTest::EnableJogControls(bool on) {
    for (int id : {IDC_TEST_JOG_CCW, IDC_TEST_JOG_CW, IDC_TEST_SET_POSITION1, IDC_TEST_SET_POSITION2})
        EnableDlgItem(id, on);
    if (!on)
        m_controls.ReleaseJog();
}

// Runs when the link comes back. An empty result means there is still no status to go by, and then
// the stage, the timers set here and m_running stay as they are.
void CInertiaTest::RefreshState() {
    const std::optional<bool> read = m_controls.ShowServoAgain(m_running);
    if (!read)
        return;
    const bool on = *read;
    // Without test mode no run goes on: the drive ended it while it could not be reached.
    if (m_running && !on)
        EndRun();
    if (on)
        ShowStage(2);
    m_controls.RefreshPositions();
    SetTimer(TIMER_REFRESH, 200);
    if (on) {
        SetTimer(TIMER_ALARM, 500);
        // A run that outlived the lost link keeps its jog controls locked. Its ratio timer is set
        // again because RefreshLiveRatio kills it when it finds the link down.
        if (m_running) {
            EnableJogControls(false);
            SetTimer(TIMER_RATIO, 300);
        }
    } else {
        KillTimer(TIMER_ALARM);
    }
}

void CInertiaTest::ClearPositions() {
    SetDlgItemText(IDC_TEST_POSITION1, "0");
    SetDlgItemText(IDC_TEST_POSITION2, "0");
}

// The drive's status word, not the caption or a remembered flag, decides whether this press means
// off or on. With no status nothing further happens here.
void CInertiaTest::OnServoEnable() {
    const std::optional<std::uint16_t> status = m_controls.ServoButtonStatus(m_running);
    if (!status)
        return;
    if (*status & STATUS_TEST_MODE) {
        if (m_running && !StopRunTaken())
            return; // a run is never left without its stop button
        if (m_controls.SwitchServoOff(m_running))
            ClearPositions();
        return;
    }
    if (m_controls.SwitchServoOn(m_running)) {
        ShowStage(2);
    } else {
        ClearPositions();
        TestModeBox(*this, GetLangText(TEXT_SERVO_NOT_ON));
    }
}

bool CInertiaTest::WriteRunParameters() {
    FieldWriteResult result = m_fields.Write(IDC_TEST_WAIT);
    result += m_fields.Write(IDC_TEST_RUNS);
    return ConfirmWritten(result, TEXT_TITLE);
}

void CInertiaTest::StopRun() {
    SendTestRun(TEST_RUN_STOP);
    EndRun();
}

// With no run under way nothing is sent, yet EndRun still resets the page and the result is true.
// On a refused stop m_running stays true, so the button goes on offering Stop and the user can try
// again.
bool CInertiaTest::StopRunTaken() {
    if (m_running && !SendTestRun(TEST_RUN_STOP))
        return false;
    EndRun();
    return true;
}

// ServoOn() decides whether the jog controls return: with the servo off this call disables them
// and releases the jog as well. Killing TIMER_RATIO ends the live reads, so the last ratio shown
// stays in its edit for OnWriteRatio.
void CInertiaTest::EndRun() {
    EnableJogControls(m_controls.ServoOn());
    StopScopeForRun();
    m_running = false;
    SetDlgItemText(IDC_TEST_RUN_STOP, GetLangText(TEXT_RUN));
    KillTimer(TIMER_RATIO);
}

void CInertiaTest::OnRunStop() {
    if (!m_running) {
        EnableJogControls(false);
        if (WriteRunParameters()) {
            StartScopeForRun();
            // Set before the start command goes out, because StopRunTaken sends a stop only while
            // m_running is true. Set after a successful start instead, it would leave an
            // unanswered start with no stop following it.
            m_running = true;
            SetDlgItemText(IDC_TEST_RUN_STOP, GetLangText(TEXT_STOP));
            KillTimer(TIMER_RATIO);
            // The poll is shared with the position refresh and may be resting after unanswered
            // reads; resuming it lets the ratio be read from the beginning of the run.
            m_controls.DrivePoll().Resume();
            SetTimer(TIMER_RATIO, 300);
            if (!SendTestRun(TEST_RUN_START)) {
                // The drive may have started all the same: the start ends as Stop ends it.
                std::string text = GetLangText(TEXT_RUN_NOT_TAKEN);
                if (!StopRunTaken())
                    text += "\n\n" + GetLangText(TEXT_STOP_NOT_TAKEN);
                TestModeBox(*this, text);
            }
        } else {
            EnableJogControls(m_controls.ServoOn());
        }
    } else if (!StopRunTaken()) {
        TestModeBox(*this, GetLangText(TEXT_STOP_NOT_TAKEN)); // the run is still shown under way
    }
    ShowStage(3);
}

void CInertiaTest::OnDownload() {
    FieldWriteResult result = m_fields.Write(IDC_TEST_JOG_SPEED);
    result += m_fields.Write(IDC_TEST_ACCELERATION);
    result += m_fields.Write(IDC_PRESET_RATIO);
    // The save question only when the drive took everything there was to write.
    if (ConfirmWritten(result, TEXT_TITLE))
        PromptSaveParameters();
}

void CInertiaTest::OnWriteRatio() {
    // The measured ratio, only when its last live read succeeded (or the user entered one).
    ConfirmWritten(m_fields.Write(IDC_TEST_INERTIA_RATIO), TEXT_TITLE);
}

// Stopping the timer on a lost link spares useless ticks; RefreshState sets it again if the run is
// still on when the link returns.
void CInertiaTest::RefreshLiveRatio() {
    if (!TestLinkUp()) {
        KillTimer(TIMER_RATIO);
        return;
    }
    // The live ratio rests with the position refresh while the drive is silent.
    m_controls.DrivePoll().Poll([this] {
        // The starting 0 is no measurement: ok goes to ShowRead along with the value, so that a
        // failed read can be told from a ratio of 0.
        int ratio = 0;
        const bool ok =
            g_MultiConnect.ReadAddressValue32Bit(REQUEST_PRIORITY_NORMAL, REG_LIVE_INERTIA_RATIO, ratio);
        m_fields.ShowRead(IDC_TEST_INERTIA_RATIO, ok, ratio);
    });
}

// A false from LeaveOnAlarm means there is nothing to do on this tick. Otherwise the run ends
// through StopRun, not StopRunTaken, because a refused stop would leave the page showing a run
// while its alarm timer is killed below.
void CInertiaTest::OnAlarmWatch() {
    if (!m_controls.LeaveOnAlarm())
        return;
    if (m_running)
        StopRun();
    KillTimer(TIMER_ALARM);
    KillTimer(TIMER_RATIO);
}

void CInertiaTest::OnTimer(int id) {
    if (m_controls.OnTimer(id))
        return;
    switch (id) {
    case TIMER_ALARM:
        OnAlarmWatch();
        return;
    case TIMER_RATIO:
        // The timer goes on while the page is hidden and merely skips the read, so polling resumes
        // by itself when the page is shown again.
        if (isVisible())
            RefreshLiveRatio();
        return;
    default:
        return;
    }
}

LRESULT CInertiaTest::OnUserMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (m_controls.OnUserMessage(msg, wParam))
        return 0;
    return CMyDialogEx::OnUserMessage(msg, wParam, lParam);
}

void CInertiaTest::OnCommand(int id, int code) {
    if (code != platform::gui::BN_CLICKED || m_controls.OnCommand(id))
        return;
    switch (id) {
    case IDC_TEST_SERVO:
        OnServoEnable();
        break;
    case IDC_TEST_RUN_STOP:
        OnRunStop();
        break;
    case IDC_TEST_DOWNLOAD:
        OnDownload();
        break;
    case IDC_WRITE_RATIO:
        OnWriteRatio();
        break;
    default:
        break;
    }
}

void CInertiaTest::paintEvent(QPaintEvent* e) {
    CMyDialogEx::paintEvent(e);
    QPainter painter(this);
    m_controls.OnPaint(painter);
}

void CInertiaTest::OnCancel() {
    PostMessage(GetSafeHwnd(), platform::gui::WM_CLOSE, 0, 0);
}

// Jog and run are stopped before the status is read, so LeaveTestModeOnClose works from a status
// read after the stop was sent. The flag is cleared even if the stop is refused, since the page is
// going. The base class closes last, when nothing here needs the page any more.
void CInertiaTest::OnClose() {
    m_controls.ReleaseJog();
    if (m_running) {
        SendTestRun(TEST_RUN_STOP);
        m_running = false;
    }
    KillTimer(TIMER_RATIO);
    LeaveTestModeOnClose(ReadTestStatus());
    KillTimer(TIMER_ALARM);
    CMyDialogEx::OnClose();
}
