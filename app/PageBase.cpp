#include "app/PageBase.h"

#include "core/AppMessages.h"
#include "platform/Messages.h"

#include <QMdiArea>
#include <QMdiSubWindow>

int g_ExclusivePages = 0;

int LockExclusivePage(int mask) {
    if ((g_ExclusivePages & mask) == mask)
        return 1;
    g_ExclusivePages |= mask;
    return 0;
}

bool SwallowEnterKey(int key) {
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

CMyDialogEx::CMyDialogEx(int dialogId, int widthDu, int heightDu)
    : CDialogBase(dialogId, widthDu, heightDu) {}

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

void CMyDialogEx::OnClose() {
    hide();
    PostMessage(OwnerWindow(), WM_PAGE_CLOSED, reinterpret_cast<WPARAM>(GetSafeHwnd()), 0);
}

LRESULT CMyDialogEx::OnUserMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == platform::gui::WM_NCLBUTTONDOWN && wParam == platform::gui::HTCAPTION) {
        Activate();
        return 0;
    }
    return CDialogBase::OnUserMessage(msg, wParam, lParam);
}
