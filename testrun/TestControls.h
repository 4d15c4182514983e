#pragma once
// The controls the test-run page and the inertia page have in common (the same ids on both), with
// the handlers that have one body for both: the jog buttons' hold (each repeating with its own
// timer while held), setting the two test positions from the current one, the enable mask, the
// motor picture, the servo pictures and the position refresh.
#include "app/DrivePoll.h"
#include "app/HeldRepeat.h"
#include "core/SettingField.h"
#include "platform/Types.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class QPainter;
class QWidget;
namespace platform::gui {
class CDialogBase;
}

// Control ids shared by both pages.
enum TestControlId {
    IDC_TEST_POSITION1 = 1167,
    IDC_TEST_POSITION2 = 1169,
    IDC_TEST_POSITION = 1170,
    IDC_TEST_JOG_CCW = 1176,
    IDC_TEST_JOG_CW = 1178,
    IDC_TEST_SET_POSITION1 = 1182,
    IDC_TEST_SET_POSITION2 = 1183,
    IDC_TEST_RUN_STOP = 1126,
    IDC_TEST_DOWNLOAD = 1177,
    IDC_TEST_SERVO = 1208,
    IDC_TEST_SERVO_ON_PIC = 1207,
    IDC_TEST_SERVO_OFF_PIC = 1209,
    IDC_TEST_MASK_ENABLE = 1114,
    IDC_TEST_MOTOR_AREA = 1180,
    IDC_TEST_JOG_SPEED = 1163,
    IDC_TEST_ACCELERATION = 1164,
    IDC_TEST_INERTIA_RATIO = 1132,
    IDC_TEST_WAIT = 1179,
    IDC_TEST_RUNS = 1181,
};

// Run button captions: idle, running.
constexpr int TEXT_RUN = 39035;
constexpr int TEXT_STOP = 40706;

// Timers of the jog buttons, the position refresh and the alarm watch.
constexpr int TIMER_JOG_CCW = 3;
constexpr int TIMER_JOG_CW = 4;
constexpr int TIMER_REFRESH = 5;
constexpr int TIMER_ALARM = 6;

// The controls of the table that both pages make alike: a jog button (it posts
// WM_LONG_PRESS_DOWN / WM_LONG_PRESS_UP), the servo pictures (a green disc while on, a grey one
// while off).
QWidget* MakeJogButton(QWidget* parent);
QWidget* MakeServoOnPicture(QWidget* parent);
QWidget* MakeServoOffPicture(QWidget* parent);

class CTestControls {
public:
    // `jogPeriodMs`: how often a held jog button repeats its command. `afterRefresh`, when given,
    // runs after each position refresh tick, whether the page is shown or not (the test run's
    // alarm watch).
    explicit CTestControls(int jogPeriodMs, std::function<void()> afterRefresh = {});
    void Bind(platform::gui::CDialogBase& dialog);

    // The page's events that these controls answer; true when the event was theirs.
    // Timers 3 and 4 send the held jog button's command (the clockwise one refreshes the position
    // too), timer 5 refreshes the position.
    bool OnTimer(int id);
    // WM_LONG_PRESS_DOWN / WM_LONG_PRESS_UP of a jog button: OnLongPressDown / OnLongPressUp.
    bool OnUserMessage(UINT msg, WPARAM wParam);
    // The clicks of the set-position buttons and the mask check box: OnSetPosition1,
    // OnSetPosition2, OnMaskExternalEnable.
    bool OnCommand(int id);

    // The press of jog button `id` starts its repeat, its release ends it (no command is sent on
    // release); other ids nothing.
    void OnLongPressDown(int id);
    void OnLongPressUp(int id);
    // The current position as position 1 / 2 (see SetPosition).
    void OnSetPosition1();
    void OnSetPosition2();
    // The external servo-enable input is ignored while box 1114 is ticked, obeyed again when not.
    void OnMaskExternalEnable();

    // Both holds end at once (servo off, alarm, a run starts, test mode left, link lost).
    void ReleaseJog();
    // The motor picture at the top left of the hidden static 1180.
    void OnPaint(QPainter& painter);

    // The servo state the page shows, as the drive reported it: the pictures (1207 while on, 1209
    // while off) and the motion controls, usable only while on.
    void ShowServo(bool on);
    // The state is not known (the link was lost, the status word could not be read): neither
    // picture, no motion. A run shown under way (`running`) keeps its stop button: the user may
    // still try to stop it.
    void ShowServoUnknown(bool running);
    // The state as the status word `status` shows it (IsTestModeOn); not known when it was not read.
    void ShowServoStatus(const std::optional<std::uint16_t>& status, bool running);
    // The jog, set-position and run buttons; switched off, every hold ends.
    void EnableMotionControls(bool on);
    // The servo shown on; the state known (false from a lost link until the drive answers again).
    bool ServoOn() const { return m_servoOn; }
    bool StateKnown() const { return m_stateKnown; }

    // The status word for the servo button, or none when the button is to send nothing: a status
    // that cannot be read shows the state as not known and says why; a state in which test mode
    // may not be entered gets its message (ServoRefusalText).
    std::optional<std::uint16_t> ServoButtonStatus(bool running);
    // The servo button's switch (SwitchTestMode), the state shown as the drive then reports it.
    // Off: true when the drive reports test mode left (the alarm watch ends, the position refresh
    // starts again); otherwise the user is told. On: true when the drive reports it on (the
    // position refresh and the alarm watch start); otherwise the command is withdrawn, so that a
    // drive that switches on late does not stay on while the page shows it off, and the position
    // refresh ends (the page tells the user).
    bool SwitchServoOff(bool running);
    bool SwitchServoOn(bool running);
    // The drive answers again: the timed reads back at their pace and the state shown as the status
    // word read anew shows it. Whether test mode is on; none when the status could not be read.
    std::optional<bool> ShowServoAgain(bool running);
    // The alarm watch's tick: on an alarm the drive reports, test mode is left, the servo shown off
    // and the position refresh started again; true then (the page ends its run and its watch).
    bool LeaveOnAlarm();
    // 1170 from the drive (blank after a failed read); false when the link is down (nothing read).
    bool RefreshPosition();
    // 1167 and 1169 from the drive.
    void RefreshTestPositions();
    // All three: 1170, 1167 and 1169.
    void RefreshPositions();
    // The pace of the page's timed reads (the position refresh, and what else the page reads on a
    // timer): one for the page, so that its reads rest together while the drive is silent.
    CDrivePoll& DrivePoll() { return m_poll; }

private:
    // A jog timer's tick: true when its command is to go out (the button is still held and the
    // link open); otherwise the hold has ended and its timer is stopped.
    bool JogTick(CHeldRepeat& repeat);
    // Sends a held button's jog command; one the drive does not take ends the hold, and the user
    // is told.
    bool SendJog(std::uint16_t code);
    // A hold under way ends because its commands cannot reach the drive: the user is told.
    void EndJogNotTaken();
    // The position refresh of a visible page, at a slower pace while the drive leaves it
    // unanswered; the link down stops it and any jog. Then the after-refresh, shown or not.
    void RefreshTick();
    // The current position's text as position 1 / 2: copied into its edit and written. A text that
    // is no number is refused with a message and nothing is written.
    void SetPosition(int editId, unsigned short reg);
    void ShowPosition(int editId, unsigned short reg);

    platform::gui::CDialogBase* m_dialog = nullptr;
    CHeldRepeat m_ccw, m_cw;
    CDrivePoll m_poll;
    std::function<void()> m_afterRefresh;
    bool m_servoOn = false;
    bool m_stateKnown = true;
};

// A box of the test pages about the drive's test mode (caption text 39117), owned by `dialog`.
void TestModeBox(platform::gui::CDialogBase& dialog, const std::string& text);

// Texts of the test pages: a press the drive did not take.
constexpr int TEXT_STATE_UNREAD = 97170;  // the status could not be read: nothing sent
constexpr int TEXT_SERVO_NOT_ON = 97171;  // test mode was not entered
constexpr int TEXT_SERVO_NOT_OFF = 97172; // test mode was not left (or the drive did not answer)
constexpr int TEXT_STOP_NOT_TAKEN = 97173;
constexpr int TEXT_RUN_NOT_TAKEN = 97174;
constexpr int TEXT_JOG_NOT_TAKEN = 97175;

// The texts of a write's outcome that a page must not pass over in silence ("no number", "the
// drive did not take every value"); true when everything there was to write went to the drive.
bool ReportWrite(platform::gui::CDialogBase& dialog, const FieldWriteResult& result, int captionTextId);
