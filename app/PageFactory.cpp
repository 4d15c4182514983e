// The page factory of the main window: one page per page id, exclusive pairs, presence checks on
// the drive, the closing protocol.
#include "app/MainWindow.h"
#include "core/AppMessages.h"
#include "core/DriveRegisters.h"
#include "core/LanguageManager.h"
#include "core/MultiConnect.h"
#include "core/TextFormat.h"
#include "platform/Dialogs.h"
#include "platform/Messages.h"
#include "platform/Time.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include <algorithm>
#include <map>

namespace {

std::map<int, PageMaker>& Makers() {
    static std::map<int, PageMaker> makers;
    return makers;
}

// Every page id the factory knows.
constexpr int kPageIds[] = {132, 151, 152, 154, 182, 185, 186, 187, 188, 189, 190, 196,
                            197, 204, 205, 206, 210, 216, 221, 231, 310, 316, 317, 319};

// A presence register of the drive: 0 or 0xFFFF (also a failed read) = absent.
bool DriveOffers(std::uint16_t reg) {
    auto v = static_cast<std::uint16_t>(g_MultiConnect.ReadAddressValue(REQUEST_PRIORITY_NORMAL, reg));
    return v != 0 && v != 0xFFFF;
}

} // namespace

void RegisterPageClass(int pageId, PageMaker maker) {
    Makers()[pageId] = std::move(maker);
}

std::vector<int> RegisteredPageIds() {
    std::vector<int> ids;
    for (const auto& [id, maker] : Makers())
        ids.push_back(id);
    return ids;
}

BOOL CVrmPrjDlg::HasPage(int pageId) const {
    return FindPage(pageId) ? TRUE : FALSE;
}

CMyDialogEx* CVrmPrjDlg::FindPage(int pageId) const {
    for (CMyDialogEx* page : m_pages)
        if (page->GetPageId() == pageId)
            return page;
    return nullptr;
}

void CVrmPrjDlg::CloseAllPages() {
    for (CMyDialogEx* page : m_pages)
        PostMessage(page->GetSafeHwnd(), platform::gui::WM_CLOSE, 0, 0);
}

void CVrmPrjDlg::OpenPage(int pageId) {
    if (CMyDialogEx* page = FindPage(pageId)) {
        page->setFocus();
        page->show();
        page->OnPageShown();
        PostMessage(page->GetSafeHwnd(), platform::gui::WM_NCLBUTTONDOWN, platform::gui::HTCAPTION, 2);
        return;
    }
    if (std::find(std::begin(kPageIds), std::end(kPageIds), pageId) == std::end(kPageIds))
        return;

    auto refuse = [&](int textId, const std::string& name, int captionId, UINT icon) {
        MessageBoxExW(GetSafeHwnd(), Format(GetLangText(textId), name), GetLangText(captionId), icon,
                      GetLangId());
    };
    int takenMask = 0;
    switch (pageId) {
    case 151:
        if (LockExclusivePage(EXCLUSIVE_PARAMETER_PAGE))
            return refuse(39155, GetLangText(39600), 39154, MB_ICONWARNING);
        takenMask = EXCLUSIVE_PARAMETER_PAGE;
        break;
    case 216:
    case 231:
        if (LockExclusivePage(EXCLUSIVE_TEST_PAGE))
            return refuse(39155, GetLangText(pageId == 216 ? 39601 : 40402), 39154, MB_ICONWARNING);
        takenMask = EXCLUSIVE_TEST_PAGE;
        break;
    case 310:
        if (!DriveOffers(REG_OD_PRESENT))
            return refuse(39157, GetLangText(43980), 39156, MB_ICONWARNING);
        if (LockExclusivePage(EXCLUSIVE_PARAMETER_PAGE))
            return refuse(39155, GetLangText(39602), 39154, MB_OK);
        takenMask = EXCLUSIVE_PARAMETER_PAGE;
        break;
    case 319:
        if (!DriveOffers(REG_PR_PRESENT))
            return refuse(39157, "Pr", 39156, MB_ICONWARNING);
        break;
    default:
        break;
    }

    auto maker = Makers().find(pageId);
    CMyDialogEx* page = maker != Makers().end() ? maker->second() : nullptr;
    if (!page || !page->Create(this)) {
        // A page that cannot be made gives back the exclusive bit it took.
        delete page;
        g_ExclusivePages &= ~takenMask;
        return;
    }
    // The factory gives the bit back when the page closes.
    page->SetExclusiveMask(takenMask);
    // The page keeps the size its controls were laid out for and the place it chose for itself.
    const QPoint place = page->pos();
    page->setMinimumSize(page->size());
    QMdiSubWindow* frame = m_pageArea->addSubWindow(page, Qt::SubWindow);
    frame->setAttribute(Qt::WA_DeleteOnClose, false);
    frame->setWindowTitle(page->windowTitle());
    frame->adjustSize();
    frame->move(place);
    page->SetFrame(frame);
    page->KeepInPageArea();
    page->show();
    page->Activate();
    m_pages.push_back(page);
}

LRESULT CVrmPrjDlg::OnPageClosed(CMyDialogEx* page) {
    auto it = std::find(m_pages.begin(), m_pages.end(), page);
    if (it != m_pages.end()) {
        // Closed: no longer listed, its exclusive bits free for the next page.
        m_pages.erase(it);
        g_ExclusivePages &= ~page->ExclusiveMask();
        page->SetExclusiveMask(0);
        page->hide();
        m_closedPages.push_back(page);
    } else if (std::find(m_closedPages.begin(), m_closedPages.end(), page) == m_closedPages.end()) {
        return 0; // not (or no longer) open
    }
    // While a box or modal dialog is open in the window, the code that opened it may belong to the
    // page (or run on its behalf): the page is deleted once the last of them has ended.
    if (ModalLoops() == 0)
        DeletePage(page);
    return 0;
}

void CVrmPrjDlg::OnModalLoopsEnded() {
    for (CMyDialogEx* page : m_closedPages)
        PostMessage(GetSafeHwnd(), WM_PAGE_CLOSED, reinterpret_cast<WPARAM>(page), 0);
}

void CVrmPrjDlg::DeletePage(CMyDialogEx* page) {
    m_closedPages.remove(page);
    QMdiSubWindow* frame = page->Frame();
    if (frame)
        m_pageArea->removeSubWindow(frame);
    Sleep(20);
    delete page;
    delete frame;
}

LRESULT CVrmPrjDlg::OnPageSysCommand(CMyDialogEx* page, int command) {
    if (command != static_cast<int>(platform::gui::SC_MAXIMIZE))
        return 0;
    if (std::find(m_pages.begin(), m_pages.end(), page) == m_pages.end())
        return 0;
    if (QMdiSubWindow* frame = page->Frame())
        frame->setGeometry(0, 0, m_pageArea->width(), m_pageArea->height());
    PostMessage(page->GetSafeHwnd(), platform::gui::WM_NCLBUTTONDOWN, platform::gui::HTCAPTION, 0);
    return 0;
}

// Pages live in the page area, so they follow it and the main window by themselves; the
// reference points are kept for what pages compute from them.
LRESULT CVrmPrjDlg::OnPageAreaMoved(int left, int top) {
    m_pageAreaRef = QPoint(left, top);
    m_pageAreaRefSet = true;
    return 0;
}
