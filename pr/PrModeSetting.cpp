#include "pr/PrModeSetting.h"

#include "app/widgets/ButtonExt.h"
#include "app/widgets/ToolTipCtrl.h"
#include "core/AppMessages.h"
#include "core/DriveRegisters.h"
#include "core/LanguageManager.h"
#include "core/TextFormat.h"
#include "params/CommandWaits.h"
#include "platform/Dialogs.h"
#include "platform/Messages.h"
#include "pr/PrFile.h"
#include "pr/PrPageRules.h"
#include "pr/PrTransfer.h"

#include <QApplication>
#include <QMouseEvent>
#include <QProgressBar>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>

#include <algorithm>
#include <functional>

using platform::gui::ControlDef;
using platform::gui::ControlKind;

namespace {

constexpr int TEXT_BEYOND_LIMITS = 97203;

// "Pr8.00 .. Pr8.24": the values of a block by their names.
std::string BlockLabel(int block) {
    const unsigned first = PrBlockFirst(block);
    return PrValueName(first) + " .. " +
           PrValueName(first + static_cast<unsigned>(PrBlockRegisters(block)) - 1);
}

// The values of a block that lie outside the limits the drive reported, a line each, by the name
// `nameOf` gives them: why the drive did not take the block.
std::string BeyondLimitsLines(const CPrParameter& image, int block, const std::string& indent,
                              const std::function<std::string(unsigned)>& nameOf) {
    std::string lines;
    const unsigned first = PrBlockFirst(block);
    for (unsigned reg = first + 1; reg < first + static_cast<unsigned>(PrBlockRegisters(block)); reg += 2) {
        const int value = image.Get32(reg);
        if (image.BeyondLimits(reg, value))
            lines += indent + PrLimitFaultText(GetLangText(TEXT_BEYOND_LIMITS), nameOf(reg), value,
                                               image.GetMin32(reg), image.GetMax32(reg), image.IsHex(reg));
    }
    return lines;
}

// Keeps a click on another tab from selecting it while the shown page holds an entry it refuses:
// the page says why, and the user stays on it.
class TabLeaveGuard : public QObject {
public:
    TabLeaveGuard(QTabBar* bar, std::function<bool()> mayLeave)
        : QObject(bar), m_bar(bar), m_mayLeave(std::move(mayLeave)) {
        bar->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (watched != m_bar || e->type() != QEvent::MouseButtonPress)
            return false;
        const int tab = m_bar->tabAt(static_cast<QMouseEvent*>(e)->position().toPoint());
        return tab >= 0 && tab != m_bar->currentIndex() && !m_mayLeave();
    }

private:
    QTabBar* m_bar;
    std::function<bool()> m_mayLeave;
};

} // namespace

CPrModeSetting::CPrModeSetting(PrTabPageMaker makePages)
    : CMyDialogEx(kPageId, 430, 290), m_makePages(std::move(makePages)) {}

CPrModeSetting::~CPrModeSetting() {
    // Work still under way stops between two blocks and ends here, before the window's parts go.
    StopWork();
    // The pages go while the window is whole; their tabs going selects nothing any more. The focus
    // leaves them first: a control losing it while a page is half gone would call into it.
    if (QWidget* focus = QApplication::focusWidget(); focus && isAncestorOf(focus))
        focus->clearFocus();
    if (m_Tab)
        QObject::disconnect(m_Tab, nullptr, this, nullptr);
    m_pages.clear();
}

std::vector<ControlDef> CPrModeSetting::ControlTable() {
    auto button = [](QWidget* parent) -> QWidget* { return new CButtonExt(parent); };
    return {
        {ID_READ_FILE, ControlKind::Custom, "", 2, 3, 23, 20, button},
        {ID_SAVE_AS, ControlKind::Custom, "", 28, 3, 23, 20, button},
        {ID_UPLOAD, ControlKind::Custom, "", 54, 3, 23, 20, button},
        {ID_DOWNLOAD, ControlKind::Custom, "", 82, 3, 23, 20, button},
        {ID_SAVE, ControlKind::Custom, "", 110, 3, 23, 20, button},
        {ID_RESTORE, ControlKind::Custom, "", 138, 3, 23, 20, button},
        {ID_NEW_PATHS, ControlKind::Custom, "", 167, 3, 23, 20, button},
        {ID_TAB, ControlKind::Tab, "", 2, 26, 426, 250},
        {ID_PROGRESS, ControlKind::Progress, "", 2, 280, 380, 6},
        {ID_PROGRESS_TEXT, ControlKind::Static, "", 386, 278, 42, 10},
    };
}

BOOL CPrModeSetting::OnInitDialog() {
    setWindowTitle(QString::fromStdString(GetLangText(44104)));
    m_Tab = Item<QTabWidget>(ID_TAB);
    m_Progress = Item<QProgressBar>(ID_PROGRESS);
    m_Progress->setTextVisible(false);
    ResetProgress();
    InitTabs();
    InitButtons();
    InitToolTips();
    m_PrParameter.Init();
    PlaceOnPageArea();
    // The window opens with the drive's PR area.
    OnUpload();
    return TRUE;
}

void CPrModeSetting::InitTabs() {
    m_bInitTabs = true;
    if (m_makePages)
        m_pages = m_makePages(*this);
    std::sort(m_pages.begin(), m_pages.end(),
              [](const auto& a, const auto& b) { return a->Tab() < b->Tab(); });
    for (const auto& page : m_pages) {
        page->setParent(this, Qt::Widget);
        page->Create(this);
        m_Tab->addTab(page.get(), QString::fromStdString(GetLangText(page->TabTextId())));
    }
    m_Tab->setCurrentIndex(m_pages.empty() ? -1 : 0);
    m_shownTab = SelectedTab();
    new TabLeaveGuard(m_Tab->tabBar(), [this] {
        CPrTabPage* shown = SelectedTab() >= 0 ? Page(static_cast<PrTab>(SelectedTab())) : nullptr;
        return !shown || shown->CanLeave();
    });
    connect(m_Tab, &QTabWidget::currentChanged, this, [this](int) { OnTabChanged(); });
    m_bInitTabs = false;
}

void CPrModeSetting::InitButtons() {
    const std::pair<int, const char*> pictures[] = {{ID_READ_FILE, "ReadFile"}, {ID_SAVE_AS, "SaveAs"},
                                                    {ID_UPLOAD, "Upload"},      {ID_DOWNLOAD, "Download"},
                                                    {ID_SAVE, "Save"},          {ID_RESTORE, "Reset"},
                                                    {ID_NEW_PATHS, "NewPath"}};
    for (const auto& [id, name] : pictures)
        SetButtonPictures(Item<CButtonExt>(id), name);
}

void CPrModeSetting::InitToolTips() {
    m_ToolTip = std::make_unique<CToolTipCtrl>();
    const std::pair<int, int> tips[] = {{ID_READ_FILE, 44053}, {ID_SAVE_AS, 43912}, {ID_UPLOAD, 40539},
                                        {ID_DOWNLOAD, 40540},  {ID_SAVE, 44054},    {ID_RESTORE, 40528},
                                        {ID_NEW_PATHS, 44055}};
    for (const auto& [id, text] : tips)
        m_ToolTip->AddTool(GetDlgItem(id), GetLangText(text));
    m_ToolTip->SetDelayTime(200);
    m_ToolTip->SetTipBkColor(0xFFFFFF);
    m_ToolTip->SetTipTextColor(0x000000);
    m_ToolTip->Activate(true);
}

void CPrModeSetting::OnCommand(int id, int code) {
    if (code != platform::gui::BN_CLICKED)
        return CMyDialogEx::OnCommand(id, code);
    switch (id) {
    case ID_READ_FILE:
        return OnReadFile();
    case ID_SAVE_AS:
        return OnSaveAs();
    case ID_UPLOAD:
        return OnUpload();
    case ID_DOWNLOAD:
        return OnDownload();
    case ID_SAVE:
        return OnSave();
    case ID_RESTORE:
        return OnRestore();
    case ID_NEW_PATHS:
        return OnNewPaths();
    case platform::gui::IDC_CANCEL:
        return; // Escape does not close the window
    default:
        return CMyDialogEx::OnCommand(id, code);
    }
}

LRESULT CPrModeSetting::OnUserMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_PR_REFRESH:
        return OnPrRefresh();
    case WM_PROGRESS:
        return OnProgress(wParam, lParam);
    default:
        return CMyDialogEx::OnUserMessage(msg, wParam, lParam);
    }
}

// ---------------------------------------------------------------------------------------------
// Pages

CPrTabPage* CPrModeSetting::Page(PrTab tab) const {
    for (const auto& page : m_pages)
        if (page->Tab() == tab)
            return page.get();
    return nullptr;
}

int CPrModeSetting::SelectedTab() const {
    const auto* page = m_Tab ? dynamic_cast<CPrTabPage*>(m_Tab->currentWidget()) : nullptr;
    return page ? page->Tab() : -1;
}

void CPrModeSetting::PostPrRefresh() {
    PostMessage(GetSafeHwnd(), WM_PR_REFRESH, 0, 0);
}

void CPrModeSetting::NoteDriveWrite(unsigned first, int count) {
    if (!m_upload)
        return;
    for (int i = 0; i < count; ++i)
        m_writtenDuringUpload.push_back(first + static_cast<unsigned>(i));
}

void CPrModeSetting::RefreshPages(std::initializer_list<PrTab> tabs) {
    for (PrTab tab : tabs)
        if (CPrTabPage* page = Page(tab))
            page->Refresh();
}

void CPrModeSetting::OnTabChanged() {
    if (m_bInitTabs)
        return;
    // A page holding an entry it refuses keeps its tab until the entry is mended.
    if (CPrTabPage* left = m_shownTab >= 0 ? Page(static_cast<PrTab>(m_shownTab)) : nullptr;
        left && left->Tab() != SelectedTab() && !left->CanLeave()) {
        const QSignalBlocker quiet(m_Tab);
        m_Tab->setCurrentWidget(left);
        return;
    }
    m_shownTab = SelectedTab();
    const int tab = SelectedTab();
    CPrTabPage* page = tab >= 0 ? Page(static_cast<PrTab>(tab)) : nullptr;
    if (!page)
        return;
    page->OnTabSelected();
    // Path edits survive a visit of the control tab: the table goes into the image.
    if (tab == PR_TAB_CONTROL)
        if (CPrTabPage* path = Page(PR_TAB_PATH))
            path->Store();
}

void CPrModeSetting::RefreshVisiblePage() {
    switch (SelectedTab()) {
    case PR_TAB_CONTROL:
        return RefreshPages({PR_TAB_CONTROL, PR_TAB_PATH, PR_TAB_PARAMETER});
    case PR_TAB_PATH:
        return RefreshPages({PR_TAB_PATH, PR_TAB_PARAMETER});
    case PR_TAB_HAND:
    case PR_TAB_PARAMETER:
        return RefreshPages({PR_TAB_PARAMETER});
    default:
        return;
    }
}

LRESULT CPrModeSetting::OnPrRefresh() {
    RefreshPages({PR_TAB_CONTROL, PR_TAB_PATH});
    return 0;
}

void CPrModeSetting::OnNewPaths() {
    if (CPrTabPage* path = Page(PR_TAB_PATH))
        path->NewPaths();
}

LRESULT CPrModeSetting::OnProgress(WPARAM position, LPARAM range) {
    m_Progress->setRange(0, static_cast<int>(range));
    m_Progress->setValue(static_cast<int>(position));
    SetDlgItemText(ID_PROGRESS_TEXT, Format("%d/%d", static_cast<int>(position), static_cast<int>(range)));
    return 0;
}

void CPrModeSetting::ResetProgress() {
    OnProgress(0, 100);
}

// ---------------------------------------------------------------------------------------------
// Files

void CPrModeSetting::OnReadFile() {
    // An upload under way would overwrite what the file set when it ends.
    if (IsBusy())
        return BusyBox();
    const std::string path = AskDriveFilePath(GetSafeHwnd(), false, PR_FILE_FILTER, PR_FILE_EXTENSION);
    if (path.empty())
        return; // cancelled: the pages keep what they show
    const PrFileReadResult result = ReadPrFile(path, m_PrParameter);
    // The lines before a bad line stay applied; a file of another kind changed nothing. A block
    // is known from the file only when the file holds all of it: the rest of a block it holds in
    // part, or not at all, is what the image held before.
    if (result.applied) {
        for (int block = 0; block < PR_BLOCKS; ++block)
            if (result.wholeBlocks[static_cast<std::size_t>(block)])
                m_ValuesKnown[static_cast<std::size_t>(block)] = true;
        RefreshPages({PR_TAB_CONTROL, PR_TAB_PATH, PR_TAB_PARAMETER});
    }
    ReportPrFileRead(GetSafeHwnd(), path, result);
}

// The registers of the blocks whose values were never read from the drive or a whole PR file, a
// line each; empty when every block is known.
std::string CPrModeSetting::UnknownBlocks() const {
    std::string unknown;
    for (int block = 0; block < PR_BLOCKS; ++block)
        if (!m_ValuesKnown[static_cast<std::size_t>(block)])
            unknown += "\n  " + BlockLabel(block);
    return unknown;
}

void CPrModeSetting::OnSaveAs() {
    // A file holds what the drive holds: the image's zeros of a block never read are no values.
    if (const std::string unknown = UnknownBlocks(); !unknown.empty()) {
        Box(Format(GetLangText(97205), unknown), GetLangText(40540), MB_ICONWARNING);
        return;
    }
    const std::string path = AskDriveFilePath(GetSafeHwnd(), true, PR_FILE_FILTER, PR_FILE_EXTENSION);
    if (!path.empty())
        ReportTextFileWrite(GetSafeHwnd(), WritePrFile(path, m_PrParameter));
}

// ---------------------------------------------------------------------------------------------
// Transfers

void CPrModeSetting::OnUpload() {
    if (IsBusy())
        return BusyBox();
    // The planes of the blocks whose limits the image lacks are read too (normally all of them at
    // the window's first upload, later only those whose reads failed).
    PrBlockSet planes{};
    for (int block = 0; block < PR_BLOCKS; ++block)
        planes[static_cast<std::size_t>(block)] = !m_PrParameter.HasLimits(block);
    auto upload = std::make_shared<PrUpload>();
    m_upload = upload;
    m_writtenDuringUpload.clear();
    const HWND window = GetSafeHwnd();
    ResetProgress();
    StartPrWork(PrWork::Upload, [upload, planes, window](const std::atomic<bool>& stop) {
        return UploadPrParameterFromDriverThread(*upload, planes, window, stop);
    });
}

void CPrModeSetting::OnDownload() {
    if (IsBusy())
        return BusyBox();
    CPrTabPage* control = Page(PR_TAB_CONTROL);
    CPrTabPage* path = Page(PR_TAB_PATH);
    if ((control && !control->Validate()) || (path && !path->Validate()))
        return;
    if (control)
        control->Store();
    if (path)
        path->Store();
    if (const std::string unknown = UnknownBlocks(); !unknown.empty()) {
        Box(Format(GetLangText(97204), unknown), GetLangText(40540), MB_ICONWARNING);
        return;
    }
    // The drive gets the image as it stands now, whatever changes it meanwhile.
    // The motion command travels in the first block: it goes out as 0, so a value a file or an
    // old upload left there never starts a path.
    CPrParameter image = m_PrParameter;
    image.Set32(REG_PR_TRIGGER, 0);
    m_downloaded = image;
    const HWND window = GetSafeHwnd();
    ResetProgress();
    StartPrWork(PrWork::Download, [image, window](const std::atomic<bool>& stop) {
        return DownloadPrParameterToDriverThread(image, window, stop);
    });
}

void CPrModeSetting::OnSave() {
    if (IsBusy())
        return BusyBox();
    StartCommand(PrWork::Save, SavePrParameterThread, m_nSaveSettleMs);
}

void CPrModeSetting::OnRestore() {
    if (Box(GetLangText(40527), GetLangText(40528), MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
        return;
    if (IsBusy())
        return BusyBox();
    StartCommand(PrWork::Restore, RestorePrParameterThread, m_nRestoreSettleMs);
}

void CPrModeSetting::StartCommand(PrWork work, PrCommandThread thread, int settle) {
    const HWND window = GetSafeHwnd();
    ResetProgress();
    // The status poll rests while the drive stores or restores its area.
    StartPrWork(
        work,
        [thread, window, settle](const std::atomic<bool>& stop) { return thread(window, settle, stop); },
        true);
}

void CPrModeSetting::StartPrWork(PrWork work, CPageWorker::Body body, bool pauseStatusPoll) {
    // Busy from the click: a second click finds the window busy before the work has begun.
    if (StartWork(static_cast<int>(work), std::move(body), BusyClose::Refuse, pauseStatusPoll))
        m_bBusy = 1;
}

void CPrModeSetting::OnWorkDone(int kind, const WorkOutcome& outcome) {
    m_bBusy = 0;
    const auto work = static_cast<PrWork>(kind);
    if (work == PrWork::Upload) {
        // Whatever the upload read goes into the image, also when it was stopped or incomplete;
        // but what a page wrote to the drive meanwhile is newer than what the upload read.
        if (m_upload) {
            std::vector<std::pair<unsigned, std::uint16_t>> newer;
            for (unsigned reg : m_writtenDuringUpload)
                newer.emplace_back(reg, m_PrParameter.Value(reg));
            LoadPrUpload(*m_upload, m_PrParameter);
            for (int block = 0; block < PR_BLOCKS; ++block)
                if (m_upload->blockRead[PR_PLANE_VALUE][static_cast<std::size_t>(block)])
                    m_ValuesKnown[static_cast<std::size_t>(block)] = true;
            for (const auto& [reg, word] : newer)
                m_PrParameter.SetValue(reg, word);
        }
        m_upload.reset();
        m_writtenDuringUpload.clear();
    }
    if (outcome.stopped)
        return;
    if (outcome.error) {
        Box("Reading parameters process error!", "", MB_ICONWARNING);
        return;
    }
    switch (work) {
    case PrWork::Upload:
        RefreshVisiblePage();
        if (!outcome.Complete())
            ReportFailedBlocks(work, outcome);
        break;
    case PrWork::Download:
        if (!outcome.Complete())
            ReportFailedBlocks(work, outcome);
        break;
    case PrWork::Save:
        if (outcome.commandDone)
            Box(GetLangText(40524), "", MB_OK);
        else
            Box(GetLangText(40525), "", MB_ICONWARNING);
        break;
    case PrWork::Restore:
        // The drive's PR values changed: they are read again.
        if (outcome.commandDone)
            OnUpload();
        else
            Box(GetLangText(40530), GetLangText(40528), MB_ICONWARNING);
        break;
    case PrWork::None:
        break;
    }
}

void CPrModeSetting::ReportFailedBlocks(PrWork work, const WorkOutcome& outcome) {
    std::string values;
    int valueBlocks = 0, planeBlocks = 0;
    for (int step : outcome.failedSteps) {
        if (step >= PR_PLANE_STEP) {
            ++planeBlocks;
            continue;
        }
        ++valueBlocks;
        values += "\n  " + BlockLabel(step);
        if (work == PrWork::Download)
            values += BeyondLimitsLines(m_downloaded, step, "\n    ", [this](unsigned reg) {
                // As the parameter list names it, else by its number.
                const CPrTabPage* list = Page(PR_TAB_PARAMETER);
                const std::string listed = list ? list->ListedName(reg) : std::string();
                return listed.empty() ? PrValueName(reg) : listed;
            });
    }
    const bool upload = work == PrWork::Upload;
    std::string text;
    if (valueBlocks > 0)
        text = Format(GetLangText(upload ? 97200 : 97201), valueBlocks, PR_BLOCKS, values);
    if (planeBlocks > 0)
        text += (text.empty() ? "" : "\n\n") + Format(GetLangText(97202), planeBlocks, PR_BLOCKS);
    Box(text, GetLangText(upload ? 40539 : 40540), MB_ICONWARNING);
}

void CPrModeSetting::OnClose() {
    // CanClose (the page kit) has refused while work runs.
    m_PrParameter.Clear();
    m_ValuesKnown.fill(false);
    CMyDialogEx::OnClose();
}
