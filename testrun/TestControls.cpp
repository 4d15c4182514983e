/*
 * Drives the motor's test mode from a dialog: held jog buttons, two stored positions, the servo
 * state and a periodic position readout. The owning dialog forwards its timers, user messages,
 * commands and painting here, and each handler returns whether it consumed the event. Long-press
 * messages start and stop the jog repeats, whose timer ticks send the jog commands. The servo
 * switches read the drive's status back and show that, so buttons and pictures follow the drive's
 * answer rather than the click. A lost link or a jog command that was not taken ends both holds.
 */
#include "testrun/TestControls.h"

#include "app/PageBase.h"
#include "app/widgets/LongPressButton.h"
#include "core/AppMessages.h"
#include "core/DriveState.h"
#include "core/Helpers.h"
#include "core/LanguageManager.h"
#include "core/MultiConnect.h"
#include "core/SettingField.h"
#include "platform/Dialogs.h"
#include "platform/gui/Dialog.h"
#include "testrun/TestModeCore.h"

#include <QLabel>
#include <QPainter>

namespace {
constexpr int TEXT_NOT_A_NUMBER = 39141, TEXT_INVALID_INPUT = 39128;
constexpr int TEXT_TEST_MODE_CAPTION = 39117;

// The 12-pixel circle starts at (1, 1) in a 14-pixel transparent pixmap, which leaves a one-pixel
// margin so that the outline is not cut off. The label belongs to the parent passed in.
QWidget* MakeServoPicture(QWidget* parent, bool on) {
    auto* label = new QLabel(parent);
    QPixmap disc(14, 14);
    disc.fill(Qt::transparent);
    QPainter p(&disc);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(on ? QColor(0x2E, 0xB8, 0x4C) : QColor(0x9A, 0xA4, 0xAE));
    p.setPen(QColor(0x55, 0x5F, 0x69));
    p.drawEllipse(1, 1, 12, 12);
    label->setPixmap(disc);
    return label;
}
} // namespace

QWidget* MakeJogButton(QWidget* parent) {
    return new CLongPressButton(parent);
}

QWidget* MakeServoOnPicture(QWidget* parent) {
    return MakeServoPicture(parent, true);
}

QWidget* MakeServoOffPicture(QWidget* parent) {
    return MakeServoPicture(parent, false);
}

// afterRefresh may be empty; it is tested before each call.
CTestControls::CTestControls(int jogPeriodMs, std::function<void()> afterRefresh)
    : m_ccw(IDC_TEST_JOG_CCW, TIMER_JOG_CCW, jogPeriodMs), m_cw(IDC_TEST_JOG_CW, TIMER_JOG_CW, jogPeriodMs),
      m_afterRefresh(std::move(afterRefresh)) {}

// Must run before timers, commands or painting are forwarded, because those handlers use m_dialog
// without a check.
void CTestControls::Bind(platform::gui::CDialogBase& dialog) {
    m_dialog = &dialog;
    m_ccw.Bind(dialog);
    m_cw.Bind(dialog);
}

// Returns false for timers it does not handle, TIMER_ALARM among them, although the servo switches
// start and stop that one; the dialog has to deal with it. A counterclockwise tick only sends its
// command and leaves the readout to TIMER_REFRESH, while a clockwise tick whose command was taken
// also refreshes.
bool CTestControls::OnTimer(int id) {
    switch (id) {
    case TIMER_JOG_CCW:
        if (JogTick(m_ccw))
            SendJog(TEST_JOG_CCW);
        return true;
    case TIMER_JOG_CW:
        if (JogTick(m_cw) && SendJog(TEST_JOG_CW))
            RefreshTick();
        return true;
    case TIMER_REFRESH:
        // While the clockwise jog repeats, its ticks refresh more often: this one would only
        // delay the next jog command by a read.
        if (!m_dialog->HasTimer(TIMER_JOG_CW))
            RefreshTick();
        return true;
    default:
        return false;
    }
}

bool CTestControls::OnUserMessage(UINT msg, WPARAM wParam) {
    const int id = static_cast<int>(wParam);
    if (msg == WM_LONG_PRESS_DOWN) {
        OnLongPressDown(id);
        return true;
    }
    if (msg == WM_LONG_PRESS_UP) {
        OnLongPressUp(id);
        return true;
    }
    return false;
}

bool CTestControls::OnCommand(int id) {
    switch (id) {
    case IDC_TEST_SET_POSITION1:
        OnSetPosition1();
        return true;
    case IDC_TEST_SET_POSITION2:
        OnSetPosition2();
        return true;
    case IDC_TEST_MASK_ENABLE:
        OnMaskExternalEnable();
        return true;
    default:
        return false;
    }
}

void CTestControls::OnLongPressDown(int id) {
    if (id == IDC_TEST_JOG_CCW)
        m_ccw.Press();
    else if (id == IDC_TEST_JOG_CW)
        m_cw.Press();
}

void CTestControls::OnLongPressUp(int id) {
    // No command on release: the jog command stops repeating and the drive stops by itself.
    if (id == IDC_TEST_JOG_CCW)
        m_ccw.Release();
    else if (id == IDC_TEST_JOG_CW)
        m_cw.Release();
}

void CTestControls::OnSetPosition1() {
    SetPosition(IDC_TEST_POSITION1, REG_TEST_POSITION1);
}

void CTestControls::OnSetPosition2() {
    SetPosition(IDC_TEST_POSITION2, REG_TEST_POSITION2);
}

void CTestControls::OnMaskExternalEnable() {
    SendEnableMask(m_dialog->IsDlgButtonChecked(IDC_TEST_MASK_ENABLE) == platform::gui::BST_CHECKED);
}

// The link is checked before the repeat advances, so no jog command goes out on a dead link. False
// means there is nothing to send on this tick.
bool CTestControls::JogTick(CHeldRepeat& repeat) {
    if (!TestLinkUp()) {
        EndJogNotTaken();
        return false;
    }
    return repeat.Tick();
}

bool CTestControls::SendJog(std::uint16_t code) {
    if (SendTestCommand(code))
        return true;
    EndJogNotTaken();
    return false;
}

void CTestControls::EndJogNotTaken() {
    // Read before the release, which ends the hold. Releasing before the box opens matters too:
    // timers keep firing while a message box is up, and a jog still held would go on sending. With
    // nothing held, the jog ends without a message.
    const bool held = m_ccw.Held() || m_cw.Held();
    ReleaseJog();
    if (held)
        TestModeBox(*m_dialog, GetLangText(TEXT_JOG_NOT_TAKEN));
}

void CTestControls::RefreshTick() {
    // Starts as true so that a hidden page, or a poll that does not run the read, is not mistaken
    // for a lost link.
    bool linkUp = true;
    if (m_dialog->isVisible())
        m_poll.Poll([&] { linkUp = RefreshPosition(); });
    if (!linkUp) {
        // Link down: no refresh, and no jog goes on.
        m_dialog->KillTimer(TIMER_REFRESH);
        EndJogNotTaken();
    }
    // The alarm watch keeps its pace, also while the page is hidden.
    if (m_afterRefresh)
        m_afterRefresh();
}

void CTestControls::ReleaseJog() {
    m_ccw.Release();
    m_cw.Release();
}

// Stores the position now on display, not a fresh reading: the text of the readout is parsed,
// copied to the edit and written to reg. Text that does not parse leaves both the edit and the
// drive unchanged.
void CTestControls::SetPosition(int editId, unsigned short reg) {
    const std::string text = m_dialog->GetDlgItemText(IDC_TEST_POSITION);
    const std::optional<int> value = ParsePosition(text);
    if (!value) {
        MessageBoxExW(m_dialog->GetSafeHwnd(), GetLangText(TEXT_NOT_A_NUMBER),
                      GetLangText(TEXT_INVALID_INPUT), MB_ICONWARNING, GetLangId());
        return;
    }
    m_dialog->SetDlgItemText(editId, text);
    int echoed = 0;
    if (g_MultiConnect.WriteAddressValue32Bit(REQUEST_PRIORITY_NORMAL, reg, *value, echoed))
        return;
    // A single failed write is put in a FieldWriteResult so that the warning text is chosen the
    // same way as for other parameter writes.
    FieldWriteResult result;
    CountFailedWrite(result, reg);
    // Not taken: the edit shows what the drive holds, not the position that did not arrive.
    ShowPosition(editId, reg);
    MessageBoxExW(m_dialog->GetSafeHwnd(), ConfirmWarningText(ConfirmWarningFor(result)),
                  m_dialog->window()->windowTitle().toStdString(), MB_ICONWARNING, GetLangId());
}

void CTestControls::OnPaint(QPainter& painter) {
    if (QWidget* area = m_dialog->GetDlgItem(IDC_TEST_MOTOR_AREA)) {
        // The painter works in dialog coordinates, so the area's own origin is mapped to the
        // dialog first.
        const QPoint at = area->mapTo(m_dialog, QPoint(0, 0));
        DrawPng(&painter, GetPicDir() + "/RunMotor.PNG", at.x(), at.y());
    }
}

void CTestControls::ShowServo(bool on) {
    m_servoOn = on;
    m_stateKnown = true;
    EnableMotionControls(on);
    m_dialog->ShowDlgItem(IDC_TEST_SERVO_ON_PIC, on);
    m_dialog->ShowDlgItem(IDC_TEST_SERVO_OFF_PIC, !on);
}

// Neither picture is shown, since both on and off would be a claim about the drive.
void CTestControls::ShowServoUnknown(bool running) {
    m_servoOn = false;
    m_stateKnown = false;
    EnableMotionControls(false);
    // Has to follow EnableMotionControls(false), which disables this button as well. During a run
    // it stays usable so that the user can still ask for a stop.
    if (running)
        m_dialog->EnableDlgItem(IDC_TEST_RUN_STOP, true);
    m_dialog->ShowDlgItem(IDC_TEST_SERVO_ON_PIC, false);
    m_dialog->ShowDlgItem(IDC_TEST_SERVO_OFF_PIC, false);
}

void CTestControls::ShowServoStatus(const std::optional<std::uint16_t>& status, bool running) {
    if (status)
        ShowServo(IsTestModeOn(status));
    else
        ShowServoUnknown(running);
}

// Disabling also releases both jogs, so a button held at that moment does not keep repeating its
// command.
void CTestControls::EnableMotionControls(bool on) {
    for (int id : {IDC_TEST_JOG_CCW, IDC_TEST_JOG_CW, IDC_TEST_SET_POSITION1, IDC_TEST_SET_POSITION2,
                   IDC_TEST_RUN_STOP})
        m_dialog->EnableDlgItem(id, on);
    if (!on)
        ReleaseJog();
}

// Run before a servo switch: a status comes back only if it was read and ServoRefusalText has no
// objection. On nullopt the user has already been told why, and the caller should send nothing.
std::optional<std::uint16_t> CTestControls::ServoButtonStatus(bool running) {
    const std::optional<std::uint16_t> status = ReadTestStatus();
    if (!status) {
        // Nothing is sent on a guess: the page shows the state as not known, and says why.
        ShowServoUnknown(running);
        TestModeBox(*m_dialog, GetLangText(TEXT_STATE_UNREAD));
        return std::nullopt;
    }
    if (const int text = ServoRefusalText(*status)) {
        TestModeBox(*m_dialog, GetLangText(text));
        return std::nullopt;
    }
    return status;
}

// Success needs a status that was read and shows test mode off; an unread status counts as
// failure. On failure the timers stay as they were, so an alarm watch in progress goes on.
bool CTestControls::SwitchServoOff(bool running) {
    const std::optional<std::uint16_t> after = SwitchTestMode(false);
    if (!after || IsTestModeOn(after)) {
        ShowServoStatus(after, running);
        TestModeBox(*m_dialog, GetLangText(TEXT_SERVO_NOT_OFF));
        return false;
    }
    ShowServo(false);
    // The alarm watch ends with test mode, while the position readout starts again at 200 ms.
    m_dialog->KillTimer(TIMER_REFRESH);
    m_dialog->KillTimer(TIMER_ALARM);
    m_dialog->SetTimer(TIMER_REFRESH, 200);
    return true;
}

// Anything but a confirmed on state counts as failure: TEST_LEAVE is sent so that the drive is not
// left halfway in test mode, and the refresh stops. Unlike SwitchServoOff it shows no message of
// its own.
bool CTestControls::SwitchServoOn(bool running) {
    const std::optional<std::uint16_t> after = SwitchTestMode(true);
    if (IsTestModeOn(after)) {
        ShowServo(true);
        m_dialog->SetTimer(TIMER_REFRESH, 200);
        m_dialog->SetTimer(TIMER_ALARM, 500);
        return true;
    }
    SendTestCommand(TEST_LEAVE);
    ShowServoStatus(after, running);
    m_dialog->KillTimer(TIMER_REFRESH);
    return false;
}

// Has three results: true or false for the test mode just read, nullopt if the status could not be
// read. Callers must not take nullopt for off.
std::optional<bool> CTestControls::ShowServoAgain(bool running) {
    m_poll.Resume();
    const std::optional<std::uint16_t> status = ReadTestStatus();
    ShowServoStatus(status, running);
    if (!status)
        return std::nullopt;
    return IsTestModeOn(status);
}

// Does nothing while the alarm code is zero or negative. True tells the caller that TEST_LEAVE was
// sent and the page now shows the servo as off, which also releases any jog.
bool CTestControls::LeaveOnAlarm() {
    if (g_AlarmCode.load() <= 0)
        return false;
    SendTestCommand(TEST_LEAVE);
    ShowServo(false);
    m_dialog->SetTimer(TIMER_REFRESH, 200);
    return true;
}

void TestModeBox(platform::gui::CDialogBase& dialog, const std::string& text) {
    MessageBoxExW(dialog.GetSafeHwnd(), text, GetLangText(TEXT_TEST_MODE_CAPTION), MB_ICONWARNING,
                  GetLangId());
}

// A failed read empties the edit, so an old number is not taken for the current position.
void CTestControls::ShowPosition(int editId, unsigned short reg) {
    int value = 0;
    const bool ok = g_MultiConnect.ReadAddressValue32Bit(REQUEST_PRIORITY_NORMAL, reg, value);
    m_dialog->SetDlgItemText(editId, ok ? PositionText(value) : std::string());
}

// False means only that the link is down; a read that fails on a live link blanks the readout and
// still returns true.
bool CTestControls::RefreshPosition() {
    if (!TestLinkUp())
        return false;
    ShowPosition(IDC_TEST_POSITION, REG_TEST_POSITION);
    return true;
}

void CTestControls::RefreshTestPositions() {
    ShowPosition(IDC_TEST_POSITION1, REG_TEST_POSITION1);
    ShowPosition(IDC_TEST_POSITION2, REG_TEST_POSITION2);
}

void CTestControls::RefreshPositions() {
    RefreshPosition();
    RefreshTestPositions();
}

// Returns true without a box if the result gives no warning text. The warning's own caption wins
// over captionTextId: with caption 0 and captionTextId 39117, the box is titled with text 39117.
bool ReportWrite(platform::gui::CDialogBase& dialog, const FieldWriteResult& result, int captionTextId) {
    const ConfirmWarning warning = ConfirmWarningFor(result);
    if (!warning.text)
        return true;
    MessageBoxExW(dialog.GetSafeHwnd(), ConfirmWarningText(warning),
                  GetLangText(warning.caption ? warning.caption : captionTextId), MB_ICONWARNING,
                  GetLangId());
    return false;
}
