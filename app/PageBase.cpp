#include "app/PageBase.h"

#include "app/MainWindow.h"
#include "app/widgets/ButtonExt.h"
#include "core/AppMessages.h"
#include "core/DriveRegisters.h"
#include "core/Helpers.h"
#include "core/LanguageManager.h"
#include "core/TextFormat.h"
#include "params/ParamAddress.h"
#include "platform/Dialogs.h"
#include "platform/Messages.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <algorithm>

int g_ExclusivePages = 0;

int LockExclusivePage(int mask) {
    if ((g_ExclusivePages & mask) == mask)
        return 1;
    g_ExclusivePages |= mask;
    return 0;
}

void SetLangTexts(platform::gui::CDialogBase& dialog, const std::vector<std::pair<int, int>>& texts) {
    for (const auto& [control, text] : texts)
        dialog.SetDlgItemText(control, GetLangText(text));
}

void SetButtonPictures(CButtonExt* button, const std::string& name) {
    if (!button)
        return;
    const std::string base = GetPicDir() + "/" + name;
    button->SetImages(base + "Normal.png", base + "Hover.png", base + "Click.png");
}

CMyDialogEx::CMyDialogEx(int dialogId, int widthDu, int heightDu)
    : CDialogBase(dialogId, widthDu, heightDu) {}

CMyDialogEx::~CMyDialogEx() {
    // Work still under way ends before the page goes (at program exit among others).
    m_worker.Stop();
    // The focus leaves the page while it is whole: a control that lost it while the dialog base
    // hides the page in its destructor would paint itself on a page half gone.
    if (QWidget* focus = QApplication::focusWidget(); focus && isAncestorOf(focus))
        focus->clearFocus();
}

void CMyDialogEx::setVisible(bool visible) {
    CDialogBase::setVisible(visible);
    if (m_frame)
        m_frame->setVisible(visible);
}

void CMyDialogEx::Activate() {
    if (m_frame && m_frame->mdiArea()) {
        m_frame->raise();
        m_frame->mdiArea()->setActiveSubWindow(m_frame);
    } else {
        raise();
        activateWindow();
    }
}

int CMyDialogEx::Box(const std::string& text, const std::string& caption, UINT type) {
    return MessageBoxExW(GetSafeHwnd(), text, caption, type, GetLangId());
}

void CMyDialogEx::BusyBox() {
    Box(GetLangText(39127), GetLangText(39126), MB_ICONWARNING);
}

bool CMyDialogEx::ConfirmWritten(const FieldWriteResult& result, int captionTextId) {
    return ConfirmWritten(ConfirmWarningFor(result), captionTextId);
}

bool CMyDialogEx::ConfirmWritten(const ConfirmWarning& warning, int captionTextId) {
    if (!warning.text)
        return true;
    Box(ConfirmWarningText(warning), GetLangText(warning.caption ? warning.caption : captionTextId),
        MB_ICONWARNING);
    return false;
}

namespace {
// Headings of the names under a confirm's warning.
constexpr int TEXT_NOT_NUMBERS = 97300, TEXT_NOT_TAKEN = 97301, TEXT_REFUSED = 97350;

// The registers the pages write besides parameters, with the texts that label them on the pages.
struct RegisterLabel {
    unsigned short address;
    int text;
};
constexpr RegisterLabel kRegisterLabels[] = {
    {REG_OBJ_POSITIVE_LIMIT, 44510},  {REG_OBJ_NEGATIVE_LIMIT, 44511}, {REG_OBJ_MAX_TORQUE, 44512},
    {REG_OBJ_MAX_MOTOR_SPEED, 44513}, {REG_OBJ_TORQUE_LIMIT1, 44501},  {REG_OBJ_TORQUE_LIMIT2, 44502},
    {REG_OBJ_GEAR_PULSES, 42800},     {REG_OBJ_GEAR_NUMERATOR, 42801}, {REG_OBJ_GEAR_DENOMINATOR, 42802},
    {REG_OBJ_MOTION_POLARITY, 42110}, {REG_TEST_POSITION1, 45034},     {REG_TEST_POSITION2, 45035},
    {REG_MONITOR_ADDRESS, 40511},
};
} // namespace

std::string SettingName(unsigned short address) {
    if ((address & 1) && address <= PARAMETER_AREA_LAST) {
        const int group = ParamGroupOf(address), number = ParamNumberOf(address);
        return Format("Pr%d.%02d ", group, number) + GetLangText(PARAM_TEXT_ID_RULE(group, number));
    }
    for (const RegisterLabel& label : kRegisterLabels)
        if (label.address == address)
            return GetLangText(label.text);
    return Format("0x%04X", address);
}

std::string ConfirmWarningText(const ConfirmWarning& warning) {
    std::string text = GetLangText(warning.text);
    for (const auto& [heading, fields] :
         {std::pair{TEXT_NOT_NUMBERS, &warning.notNumbers}, std::pair{TEXT_REFUSED, &warning.refused},
          std::pair{TEXT_NOT_TAKEN, &warning.notTaken}}) {
        if (fields->empty())
            continue;
        text += "\n\n" + GetLangText(heading);
        for (unsigned short address : *fields)
            text += "\n" + SettingName(address);
    }
    return text;
}

void CMyDialogEx::PlaceOnPageArea(int dx, int dy) {
    auto* main = dynamic_cast<CVrmPrjDlg*>(Owner());
    if (!main)
        main = g_pMainWnd;
    if (!main || !main->PageArea())
        return;
    // The page's frame floats in the page area: the point is taken into the area's coordinates.
    const QPoint target = main->frameGeometry().topLeft() + QPoint(dx, dy);
    const QPoint local = main->PageArea()->mapFromGlobal(target);
    move(std::max(0, local.x()), std::max(0, local.y()));
}

void CMyDialogEx::KeepInPageArea() {
    if (!m_frame || !m_frame->mdiArea())
        return;
    const QSize area = m_frame->mdiArea()->viewport()->size();
    const QPoint at = m_frame->pos();
    m_frame->move(std::max(0, std::min(at.x(), area.width() - m_frame->width())),
                  std::max(0, std::min(at.y(), area.height() - m_frame->height())));
}

bool CMyDialogEx::StartWork(int kind, CPageWorker::Body body, BusyClose whenClosing, bool pauseStatusPoll) {
    if (m_worker.IsBusy())
        return false;
    m_busyClose = whenClosing;
    if (pauseStatusPoll)
        m_pollPause = std::make_unique<CStatusPollPause>(dynamic_cast<CVrmPrjDlg*>(Owner()));
    return m_worker.Start(GetSafeHwnd(), kind, std::move(body));
}

void CMyDialogEx::StopWork() {
    m_worker.Stop();
}

void CMyDialogEx::CloseForDriveGone() {
    // Stopped work ends quietly (OnWorkDone sees outcome.stopped) before the close comes. The
    // close may wait for a box or dialog of the page, after which the page may have started work
    // again: that work stops too, and the close is not refused for it.
    m_bDriveGone = true;
    StopWork();
    PostMessage(GetSafeHwnd(), platform::gui::WM_CLOSE, 0, 0);
}

void CMyDialogEx::OnWorkDoneMessage(LPARAM run) {
    const int kind = m_worker.Kind();
    WorkOutcome outcome;
    if (!m_worker.Finish(run, outcome))
        return; // not the work under way
    m_pollPause.reset();
    if (!m_bClosed)
        OnWorkDone(kind, outcome);
}

bool CMyDialogEx::CanClose() {
    if (!m_worker.IsBusy())
        return true;
    if (m_busyClose == BusyClose::Refuse && !m_bDriveGone) {
        BusyBox();
        return false;
    }
    StopWork();
    return true;
}

void CMyDialogEx::OnClose() {
    m_bClosed = true;
    hide();
    PostMessage(OwnerWindow(), WM_PAGE_CLOSED, reinterpret_cast<WPARAM>(GetSafeHwnd()), 0);
}

LRESULT CMyDialogEx::OnUserMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == platform::gui::WM_NCLBUTTONDOWN && wParam == platform::gui::HTCAPTION) {
        Activate();
        return 0;
    }
    if (msg == WM_WORK_DONE) {
        OnWorkDoneMessage(lParam);
        return 0;
    }
    if (msg == WM_LINK_STATE) {
        if (!m_bClosed) {
            if (wParam != 0)
                OnLinkRegained();
            else
                OnLinkLost();
        }
        return 0;
    }
    return CDialogBase::OnUserMessage(msg, wParam, lParam);
}
