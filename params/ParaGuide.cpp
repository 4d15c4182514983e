/*
 * Leads the user through the drive's basic setup in steps: 0 is a summary read from the drive, 1
 * to 6 are parameter pages, 7 is the save page, and going past 7 saves and closes. The buttons
 * change m_nStep and call GoToStep, which writes the page of the preceding step, stays there if a
 * value was invalid or refused, and otherwise shows the new one. Saving runs as background work
 * started by SaveParameters and reports to OnWorkDone; while it runs, the navigation buttons show
 * a busy message instead.
 */
#include "params/ParaGuide.h"

#include "app/DriveIdentity.h"
#include "app/lists/ListSupport.h"
#include "app/widgets/ButtonExt.h"
#include "core/DriveRegisters.h"
#include "core/DriveState.h"
#include "core/DriveWaits.h"
#include "core/Helpers.h"
#include "core/LanguageManager.h"
#include "core/MultiConnect.h"
#include "core/TextFormat.h"
#include "params/ControlModeList.h"
#include "params/GuideSummary.h"
#include "params/IoFunctions.h"
#include "platform/Dialogs.h"
#include "platform/Messages.h"
#include "platform/Time.h"

#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTableWidget>

#include <algorithm>
#include <array>
#include <cstdlib>

using platform::gui::BN_CLICKED;
using platform::gui::CDialogBase;
using platform::gui::ControlDef;
using platform::gui::ControlKind;

namespace {

constexpr int kCreateTimer = 1;

constexpr int TEXT_CAPTION = 43736;
constexpr int TEXT_PREV = 43730, TEXT_NEXT = 43731, TEXT_START = 43732, TEXT_FINISH = 43733;
constexpr int TEXT_STEP_FIRST = 42200; // steps 1 .. 6; step 7 is "Save"
constexpr int TEXT_SAVE = 39030;
constexpr int TEXT_CAPTION_FIRST = 43740; // motor model .. pulse output
constexpr int TEXT_BASIC = 43737, TEXT_INPUTS = 43738, TEXT_OUTPUTS = 43739;
constexpr int TEXT_SAVE_INSTRUCTION = 43600;
constexpr int TEXT_SAVE_CAPTION = 40526, TEXT_SAVED = 40524, TEXT_NOT_SAVED = 40525;

constexpr unsigned short PR_MOTOR_NUMBER = PARAM_ADDRESS_RULE(7, 15);
constexpr unsigned short PR_ENCODER_SELECTION = PARAM_ADDRESS_RULE(7, 16);
constexpr unsigned short PR_PULSES_PER_REV = PARAM_ADDRESS_RULE(0, 8);
constexpr unsigned short PR_PULSE_OUTPUT = PARAM_ADDRESS_RULE(0, 11);

// The last step with a page of its own. Step 0, the summary, and step 8, the finish, have no step
// button.
constexpr int kSteps = 7;
constexpr int kInputDefault = 8, kOutputDefault = 6;
constexpr std::array<int, 4> kSummaryHeadings = {43000, 43001, 43002, 43004};
// Width 0 keeps the address column out of view though FillPinSummary fills it. The last width is a
// minimum that OnInitDialog raises for long polarity texts.
constexpr std::array<int, 4> kSummaryWidths = {0, 100, 270, 70};

// Layout, in dialog units: the step buttons down the left, the page area beside them, Prev and
// Next below it.
constexpr int kStepX = 6, kStepWidth = 92, kStepHeight = 16, kStepPitch = 26, kStepY = 8;
constexpr int kAreaX = 104, kAreaY = 4, kAreaWidth = 320, kAreaHeight = 288;
constexpr int kWidth = 430, kHeight = 318;

// One 32-bit parameter (priority 10); -1 when the read failed.
int ReadValue(unsigned short address) {
    int value = -1;
    if (!g_MultiConnect.ReadAddressValue32Bit(REQUEST_PRIORITY_NORMAL, address, value))
        value = -1;
    return value;
}

// Sleeps in short steps; false when the stop flag was set meanwhile.
bool PauseUnlessStopped(int ms, const std::atomic<bool>& stop) {
    // The unsigned difference stays right when the tick counter wraps: from 0xFFFFFFF0 to
    // 0x00000010 is 32 ms. A stop is noticed after about 20 ms, and a wait of 0 returns without
    // sleeping.
    const std::uint32_t start = GetTickCount();
    while (!stop && GetTickCount() - start < static_cast<std::uint32_t>(ms))
        Sleep(20);
    return !stop;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Save page

CGuideSaveSetting::CGuideSaveSetting() : CDialogBase(kDialogId, 316, 200) {}

std::vector<ControlDef> CGuideSaveSetting::ControlTable() {
    auto picture = [](QWidget* parent) -> QWidget* { return new CButtonExt(parent); };
    return {{IDC_SAVE_TEXT, ControlKind::Static, "", 20, 30, 276, 20},
            {IDC_SAVE_PICTURE, ControlKind::Custom, "", 118, 70, 80, 80, picture}};
}

BOOL CGuideSaveSetting::OnInitDialog() {
    SetDlgItemText(IDC_SAVE_TEXT, GetLangText(TEXT_SAVE_INSTRUCTION));
    auto* text = Item<QLabel>(IDC_SAVE_TEXT);
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignCenter);
    auto* button = Item<CButtonExt>(IDC_SAVE_PICTURE);
    SetButtonPictures(button, "GuideSave");
    // The button takes the size of its picture, centred where the layout put it.
    const QImage picture(QString::fromStdString(button->m_strNormalImage));
    if (!picture.isNull()) {
        // The centre is taken before the resize, which would shift it. A picture of 100 by 60
        // around the centre (200, 150) puts the corner at (150, 120). Without a readable picture
        // the button keeps its layout size.
        const QPoint centre = button->geometry().center();
        button->setFixedSize(picture.size());
        button->move(centre - QPoint(picture.width() / 2, picture.height() / 2));
    }
    button->setCursor(Qt::PointingHandCursor);
    return TRUE;
}

void CGuideSaveSetting::OnCommand(int id, int code) {
    if (id == IDC_SAVE_PICTURE && code == BN_CLICKED)
        OnSaveClicked();
}

void CGuideSaveSetting::OnSaveClicked() {
    // CParaGuide::CreatePages sets the handler; until then a click does nothing.
    if (m_save)
        m_save();
}

// ---------------------------------------------------------------------------------------------
// Wizard

CParaGuide::CParaGuide() : CMyDialogEx(kPageId, kWidth, kHeight) {}

// A save under way ends before the pages go.
CParaGuide::~CParaGuide() {
    StopWork();
}

std::vector<ControlDef> CParaGuide::ControlTable() {
    std::vector<ControlDef> controls;
    for (int k = 0; k < kSteps; ++k) {
        controls.push_back({IDC_STEP_FIRST + k, ControlKind::PushButton, "", kStepX, kStepY + k * kStepPitch,
                            kStepWidth, kStepHeight});
        if (k + 1 < kSteps)
            controls.push_back({IDC_MARK_FIRST + k, ControlKind::Static, "", kStepX,
                                kStepY + k * kStepPitch + kStepHeight, kStepWidth, kStepPitch - kStepHeight});
    }
    ControlDef area{IDC_PAGE_AREA, ControlKind::GroupBox, "", kAreaX, kAreaY, kAreaWidth, kAreaHeight};
    area.visible = false;
    controls.push_back(area);

    // The summary controls lie in the same area as the step pages, so ShowSummary has to hide them
    // before a page is shown. The five values use consecutive ids from IDC_MOTOR_MODEL, in the
    // order of their captions.
    const int groupX = kAreaX + 4, groupWidth = kAreaWidth - 8;
    controls.push_back({IDC_BASIC_GROUP, ControlKind::GroupBox, "", groupX, 6, groupWidth, 80});
    for (int k = 0; k < 5; ++k) {
        controls.push_back(
            {IDC_CAPTION_FIRST + k, ControlKind::Static, "", groupX + 8, 19 + 12 * k, 120, 10});
        controls.push_back(
            {IDC_MOTOR_MODEL + k, ControlKind::Static, "", groupX + 132, 19 + 12 * k, 170, 10});
    }
    controls.push_back({IDC_INPUT_GROUP, ControlKind::GroupBox, "", groupX, 90, groupWidth, 104});
    controls.push_back({IDC_INPUT_LIST, ControlKind::ListView, "", groupX + 6, 101, groupWidth - 12, 88});
    controls.push_back({IDC_OUTPUT_GROUP, ControlKind::GroupBox, "", groupX, 198, groupWidth, 92});
    controls.push_back({IDC_OUTPUT_LIST, ControlKind::ListView, "", groupX + 6, 209, groupWidth - 12, 76});

    ControlDef prev{IDC_PREV, ControlKind::PushButton, "", kAreaX + kAreaWidth - 122, 298, 58, 14};
    prev.visible = false;
    controls.push_back(prev);
    controls.push_back({IDC_NEXT, ControlKind::PushButton, "", kAreaX + kAreaWidth - 60, 298, 58, 14});
    return controls;
}

BOOL CParaGuide::OnInitDialog() {
    // The pages are made on the first tick, once the wizard has appeared.
    SetTimer(kCreateTimer, 100);
    setWindowTitle(QString::fromStdString(GetLangText(TEXT_CAPTION)));
    SetDlgItemText(IDC_PREV, GetLangText(TEXT_PREV));
    SetDlgItemText(IDC_NEXT, GetLangText(TEXT_START));
    SetDlgItemText(IDC_BASIC_GROUP, GetLangText(TEXT_BASIC));
    SetDlgItemText(IDC_INPUT_GROUP, GetLangText(TEXT_INPUTS));
    SetDlgItemText(IDC_OUTPUT_GROUP, GetLangText(TEXT_OUTPUTS));
    for (int k = 0; k < 5; ++k)
        SetDlgItemText(IDC_CAPTION_FIRST + k, GetLangText(TEXT_CAPTION_FIRST + k) + ":");
    for (int k = 0; k < kSteps; ++k) {
        SetDlgItemText(IDC_STEP_FIRST + k, GetLangText(k + 1 < kSteps ? TEXT_STEP_FIRST + k : TEXT_SAVE));
        EnableDlgItem(IDC_STEP_FIRST + k, false);
    }
    const QPixmap mark(QString::fromStdString(GetPicDir() + "/GuideStepMark.PNG"));
    for (int id = IDC_MARK_FIRST; id <= IDC_MARK_LAST; ++id) {
        auto* label = Item<QLabel>(id);
        label->setPixmap(mark);
        label->setAlignment(Qt::AlignCenter);
    }
    for (int id : {IDC_INPUT_LIST, IDC_OUTPUT_LIST}) {
        QTableWidget* list = Item<QTableWidget>(id);
        SetUpPinList(list, kSummaryHeadings, kSummaryWidths);
        // The polarity texts are read whole: their column is as wide as they need.
        int polarityWidth = kSummaryWidths[3];
        for (int text : {TEXT_POLARITY_0, TEXT_POLARITY_1})
            polarityWidth = std::max(
                polarityWidth,
                list->fontMetrics().horizontalAdvance(QString::fromStdString(GetLangText(text))) + 12);
        list->setColumnWidth(3, polarityWidth);
    }

    RefreshSummary();
    EnableDlgItem(IDC_PREV, false);
    EnableDlgItem(IDC_NEXT, true);
    for (int id = IDC_MARK_FIRST; id <= IDC_MARK_LAST; ++id)
        ShowDlgItem(id, false);
    PlaceOnPageArea();
    return TRUE;
}

void CParaGuide::OnTimer(int id) {
    KillTimer(id);
    if (id == kCreateTimer)
        CreatePages();
}

bool CParaGuide::PreTranslateKey(const QKeyEvent& key) {
    return SwallowEnterKey(key);
}

void CParaGuide::OnCommand(int id, int code) {
    if (code != BN_CLICKED)
        return CMyDialogEx::OnCommand(id, code);
    if (id >= IDC_STEP_FIRST && id <= IDC_STEP_LAST)
        OnStepButton(id - IDC_STEP_FIRST + 1);
    else if (id == IDC_PREV)
        OnPrev();
    else if (id == IDC_NEXT)
        OnNext();
    else
        CMyDialogEx::OnCommand(id, code);
}

void CParaGuide::CreatePages() {
    // Reached from the timer or from GoToStep, whichever comes first. The flag is set before the
    // pages are built so that a second call does nothing, and the timer is killed because a quick
    // click may get here ahead of it.
    if (m_bPagesCreated)
        return;
    m_bPagesCreated = true;
    KillTimer(kCreateTimer);
    // The page area: the frame's rectangle less 1 at the left and top, 2 at the right and bottom.
    const QWidget* frame = GetDlgItem(IDC_PAGE_AREA);
    const QRect outer(frame->mapTo(this, QPoint(0, 0)), frame->size());
    const QRect area = outer.adjusted(1, 1, -2, -2);
    for (CDialogBase* page : std::initializer_list<CDialogBase*>{
             &m_MotorPage, &m_ControlModePage, &m_PositionPage, &m_SpeedPage, &m_TorquePage, &m_EtherCATPage,
             &m_CanOpenPage, &m_ElectGearPage, &m_FreqDivPage, &m_IoPage, &m_SavePage})
        m_pages.Create(*page, area);
    // The page's own button saves without closing the wizard, unlike Finish, which passes true.
    m_SavePage.SetSaveHandler([this] { SaveParameters(false); });
}

CChildPage& CParaGuide::CommandPage() {
    // Goes by the mode selected on the control mode page, not by a fresh read from the drive.
    // GoToStep and WriteStepPage both ask here, so while the selection stands, the page written
    // for step 3 is the one shown for it. Anything but the four cases above the last gets the
    // position page.
    switch (GuideCommandPageFor(m_ControlModePage.GetSelectedMode())) {
    case GuideCommandPage::Speed:
        return m_SpeedPage;
    case GuideCommandPage::Torque:
        return m_TorquePage;
    case GuideCommandPage::EtherCAT:
        return m_EtherCATPage;
    case GuideCommandPage::CANopen:
        return m_CanOpenPage;
    case GuideCommandPage::Position:
        break;
    }
    return m_PositionPage;
}

void CParaGuide::OnStepButton(int step) {
    if (IsWorking())
        return BusyBox();
    // SetNavigation leaves just the current step's button enabled, so a click runs that step
    // again: at step 3 the control mode page is written once more and the command page reloaded.
    m_nStep = step;
    GoToStep(m_nStep);
}

void CParaGuide::OnPrev() {
    // Prev is not offered on the summary.
    if (m_nStep <= 0)
        return;
    if (IsWorking())
        return BusyBox();
    // Going back from step 3 to step 2 writes the page of step 1, as entering step 2 does from
    // either side; entries on the page of step 3 are not written.
    --m_nStep;
    GoToStep(m_nStep);
}

void CParaGuide::OnNext() {
    if (IsWorking())
        return BusyBox();
    ++m_nStep;
    GoToStep(m_nStep);
}

void CParaGuide::SetNavigation(int step) {
    // At step 4 the fourth step button alone is enabled and the marks below the first three are
    // shown. At step 0 no id matches, so no step button is enabled, and Prev is hidden.
    for (int id = IDC_STEP_FIRST; id <= IDC_STEP_LAST; ++id)
        EnableDlgItem(id, id == IDC_STEP_FIRST + step - 1);
    ShowDlgItem(IDC_PREV, step > 0);
    EnableDlgItem(IDC_PREV, step > 0);
    EnableDlgItem(IDC_NEXT, true);
    if (step > 0)
        SetDlgItemText(IDC_PREV, GetLangText(TEXT_PREV));
    SetDlgItemText(IDC_NEXT, GetLangText(step == 0 ? TEXT_START : step == kSteps ? TEXT_FINISH : TEXT_NEXT));
    // The marks of the steps passed.
    for (int k = 0; IDC_MARK_FIRST + k <= IDC_MARK_LAST; ++k)
        ShowDlgItem(IDC_MARK_FIRST + k, k < step - 1);
}

void CParaGuide::ShowSummary(bool show) {
    for (int k = 0; k < 5; ++k) {
        ShowDlgItem(IDC_CAPTION_FIRST + k, show);
        ShowDlgItem(IDC_MOTOR_MODEL + k, show);
    }
    for (int id : {IDC_BASIC_GROUP, IDC_INPUT_GROUP, IDC_OUTPUT_GROUP, IDC_INPUT_LIST, IDC_OUTPUT_LIST})
        ShowDlgItem(id, show);
}

void CParaGuide::GoToStep(int step) {
    // No stage runs before its pages exist.
    CreatePages();
    for (int id = IDC_STEP_FIRST; id <= IDC_STEP_LAST; ++id)
        EnableDlgItem(id, false);
    // The cast lets one comparison catch both 8 and a negative step: -1 becomes 4294967295, well
    // above 7.
    if (static_cast<unsigned>(step) > static_cast<unsigned>(kSteps)) {
        // The finish: the save, then the wizard closes; the buttons rest until its end.
        EnableDlgItem(IDC_PREV, false);
        EnableDlgItem(IDC_NEXT, false);
        SaveParameters(true);
        return;
    }
    // The stage writes the page of the step before it first (step 2 reads its own page before).
    if (step == 2)
        m_ControlModePage.Load();
    FieldWriteResult written;
    // The page written is kept in left so that it can be shown again if its values hold the wizard
    // back. For steps 0 and 1 nothing is written and left is null.
    CDialogBase* left = WriteStepPage(step - 1, written);
    if (written.invalid > 0 || written.refused > 0) {
        // An entry that is no number keeps the wizard on the step of its page, the text as the user
        // typed it, and so does a value the drive refused (the page shows the drive's own value in
        // its place); nothing of the next step is read.
        m_nStep = step - 1;
        // Next from 3 to 4 had already set m_nStep to 4, so it is taken back to 3 and the buttons
        // are set to match. On the way back from 3 to 2 it becomes 1, the step whose page was
        // written.
        SetNavigation(m_nStep);
        m_pages.Show(left);
        ConfirmWritten(written, TEXT_CAPTION);
        return;
    }
    SetNavigation(step);
    switch (step) {
    case 0:
        RefreshSummary();
        m_pages.Show(nullptr);
        ShowSummary(true);
        return;
    case 1:
        // Step 1 is the only way on from the summary, so no other step has to hide it.
        ShowSummary(false);
        m_pages.LoadAndShow(m_MotorPage);
        break;
    case 2:
        // Already loaded before the motor page was written, so Show is enough here.
        m_pages.Show(&m_ControlModePage);
        break;
    case 3:
        m_pages.LoadAndShow(CommandPage());
        break;
    case 4: {
        // Speed and torque control have no gear: the command page stays in view.
        const int mode = m_ControlModePage.GetSelectedMode();
        // Show without a load: the page was read at step 3 and has just been written by
        // WriteStepPage.
        if (mode == CONTROL_MODE_SPEED || mode == CONTROL_MODE_TORQUE)
            m_pages.Show(&CommandPage());
        else
            m_pages.LoadAndShow(m_ElectGearPage);
        break;
    }
    case 5:
        m_pages.LoadAndShow(m_FreqDivPage);
        break;
    case 6:
        // Shown before the tabs are tested: Qt reports a widget inside a hidden page as not
        // visible, so an earlier test could miss an open tab and switch back to the inputs.
        m_pages.LoadAndShow(m_IoPage);
        // The stage opens on its inputs rather than on an empty area.
        if (!m_IoPage.m_InputTab.isVisible() && !m_IoPage.m_OutputTab.isVisible())
            m_IoPage.OnShowInputTab();
        break;
    case 7:
        m_pages.Show(&m_SavePage);
        break;
    default:
        break;
    }
    // A stage whose writes the drive did not answer warns once, naming them, and goes on.
    ConfirmWritten(written, TEXT_CAPTION);
}

// Writes the page that belongs to step, which need not be the one in view, and returns it so that
// GoToStep can show it again.
platform::gui::CDialogBase* CParaGuide::WriteStepPage(int step, FieldWriteResult& written) {
    switch (step) {
    case 1:
        written = m_MotorPage.Write();
        return &m_MotorPage;
    case 2:
        written = m_ControlModePage.Write();
        return &m_ControlModePage;
    case 3: {
        CChildPage& command = CommandPage();
        written = command.Write();
        return &command;
    }
    case 4:
        written = m_ElectGearPage.Write();
        return &m_ElectGearPage;
    case 5:
        written = m_FreqDivPage.Write();
        return &m_FreqDivPage;
    case 6:
        // Both tabs are written whichever is in view, and their results added; an invalid or
        // refused value in either holds the wizard on this step.
        written = m_IoPage.m_InputTab.Write();
        written += m_IoPage.m_OutputTab.Write();
        return &m_IoPage;
    default:
        return nullptr; // the summary and the save page write nothing
    }
}

void CParaGuide::SaveParameters(bool finishing) {
    if (IsWorking())
        return BusyBox();
    // Copied so that the work captures a plain number and does not reach into the wizard while it
    // runs.
    const int settle = m_nSaveSettleMs;
    StartWork(
        finishing ? kFinishWork : kSaveWork,
        [settle](const std::atomic<bool>& stop) {
            WorkOutcome outcome;
            // A command the drive did not take is a failed save, never waited for.
            if (!SendDriveCommand(CMD_SAVE_ALL_PARAMETERS))
                return outcome;
            if (!PauseUnlessStopped(settle, stop)) {
                outcome.stopped = true;
                return outcome;
            }
            // Only the result 1 counts as done. The stop flag is read after the wait, so a stop
            // that came during it is reported as well and OnWorkDone shows no message.
            outcome.commandDone = WaitCommandDone(stop) == 1;
            outcome.stopped = stop.load();
            return outcome;
        },
        BusyClose::Refuse, true);
}

void CParaGuide::OnWorkDone(int kind, const WorkOutcome& outcome) {
    if (outcome.stopped)
        return;
    const bool saved = outcome.commandDone && !outcome.error;
    if (kind == kFinishWork) {
        if (saved) {
            // Posted, not called, so the close is handled after this function has returned.
            PostMessage(GetSafeHwnd(), platform::gui::WM_CLOSE, 0, 0);
            return;
        }
        // Not saved: the wizard stays on its last step.
        Box(GetLangText(TEXT_NOT_SAVED), GetLangText(TEXT_SAVE_CAPTION), MB_ICONWARNING);
        m_nStep = kSteps;
        // The finish had raised m_nStep to 8 and disabled Prev and Next. Step 7 and its buttons
        // come back, so the user can try again or go back.
        SetNavigation(kSteps);
        return;
    }
    MessageBoxExW(m_SavePage.GetSafeHwnd(), GetLangText(saved ? TEXT_SAVED : TEXT_NOT_SAVED),
                  GetLangText(TEXT_SAVE_CAPTION), saved ? MB_OK : MB_ICONWARNING, GetLangId());
}

// ---------------------------------------------------------------------------------------------
// Summary

void CParaGuide::RefreshSummary() {
    const int motor = ReadValue(PR_MOTOR_NUMBER);
    const int encoder = ReadValue(PR_ENCODER_SELECTION);
    SetDlgItemText(IDC_MOTOR_MODEL, GetMotorTypeName(motor, encoder));

    const int mode = ReadValue(PARAM_CONTROL_MODE);
    SetDlgItemText(IDC_CONTROL_MODE, GetControlModeName(mode));
    // Address 0 means there is no command setting to read for the mode: the text id is then 0,
    // which shows "--". A value whose text id is 0 shows the same.
    const unsigned short commandAddress = GuideCommandModeAddress(mode);
    const int commandText = commandAddress ? GuideCommandModeTextId(mode, ReadValue(commandAddress)) : 0;
    SetDlgItemText(IDC_COMMAND_MODE, commandText ? GetLangText(commandText) : "--");
    SetDlgItemText(IDC_PULSES_PER_REV,
                   mode == CONTROL_MODE_ETHERCAT ? "--" : Format("%d", ReadValue(PR_PULSES_PER_REV)));
    SetDlgItemText(IDC_PULSE_OUTPUT, Format("%d", ReadValue(PR_PULSE_OUTPUT)));

    // Low byte the inputs, high byte the outputs; a failed read gives 255 for both.
    const auto counts =
        static_cast<std::uint16_t>(g_MultiConnect.ReadAddressValue(REQUEST_PRIORITY_NORMAL, REG_IO_COUNT));
    // 0x0608 gives 8 inputs and 6 outputs. The cast to an unsigned 16-bit value above keeps a
    // result of -1 from carrying its sign into the shift: 0xFFFF >> 8 is 255, not -1.
    FillInputSummary(static_cast<std::int16_t>(counts & 0xFF));
    FillOutputSummary(static_cast<std::int16_t>(counts >> 8));
}

void CParaGuide::FillInputSummary(std::int16_t count) {
    FillPinSummary(IDC_INPUT_LIST, count, false);
}

void CParaGuide::FillOutputSummary(std::int16_t count) {
    FillPinSummary(IDC_OUTPUT_LIST, count, true);
}

void CParaGuide::FillPinSummary(int listId, std::int16_t count, bool outputs) {
    // A count of 255 falls back to 8 inputs or 6 outputs, while 0 is taken as it is and leaves the
    // list empty.
    int n = count > 16 || count < 0 ? (outputs ? kOutputDefault : kInputDefault) : count;
    std::vector<std::string> addresses, labels;
    // Fills both vectors for the drive type and returns the number of pins. Taking the smaller
    // count keeps the index in the loop below inside the vectors: 12 reported with 8 pins known
    // gives 8 rows.
    const int pins = outputs ? GetOutputPinList(addresses, labels, g_DriveType)
                             : GetInputPinList(addresses, labels, g_DriveType);
    // A count beyond the drive type's pins shows the pins it has.
    n = std::min(n, pins);

    QTableWidget* list = Item<QTableWidget>(listId);
    // Cleared first so that returning to the summary does not add the rows a second time.
    list->setRowCount(0);
    for (int i = 0; i < n; ++i) {
        const auto index = static_cast<std::size_t>(i);
        // The pin lists hold addresses as decimal text. One read serves two columns, as both the
        // function and the polarity are taken from the same value.
        const int value = ReadValue(static_cast<unsigned short>(std::atoi(addresses[index].c_str())));
        list->insertRow(i);
        SetCellText(list, i, 0, addresses[index]);
        SetCellText(list, i, 1, labels[index]);
        SetCellText(list, i, 2, outputs ? GetOutputFunctionText(value) : GetInputFunctionText(value));
        SetCellText(list, i, 3, GetPolarityText(value));
    }
}

std::string CParaGuide::GetControlModeName(int mode) {
    return GuideControlModeName(mode);
}

std::string CParaGuide::GetInputFunctionText(int value) {
    return FindInputFunctionName(g_DriveType, value);
}

std::string CParaGuide::GetOutputFunctionText(int value) {
    return FindOutputFunctionName(g_DriveType, value);
}
