#pragma once
// The PR window (page 319): the image of the drive's PR area, four tab pages that show and edit
// it, and seven picture buttons: read and save a PR file, upload and download the area, save it in
// the drive's EEPROM, restore the drive's PR defaults, and a new path table.
//
// Upload, download, save and restore run one at a time on the page's worker (the page kit), busy
// from the click. The work touches neither the image nor a page: an upload hands over what it read
// and the window loads it into the image; a download sends a copy of the image taken at its
// start. Blocks that did not go through are reported. While work runs, a second transfer, reading
// a PR file and closing are refused with the busy box; at program exit the work stops between two
// blocks and is joined.
#include "app/PageBase.h"
#include "pr/PrParameter.h"
#include "pr/PrTabPage.h"

#include <array>
#include <functional>
#include <memory>
#include <vector>

class CButtonExt;
class CToolTipCtrl;
class QProgressBar;
class QTabWidget;

// Makes the tab pages of a window (CreatePrTabPages unless told otherwise).
using PrTabPageMaker = std::function<std::vector<std::unique_ptr<CPrTabPage>>(CPrPageHost&)>;

// The work of the window's worker (its kinds).
enum class PrWork { None = 0, Upload, Download, Save, Restore };

class CPrModeSetting : public CMyDialogEx, public CPrPageHost {
public:
    static constexpr int kPageId = 319;

    // Control ids.
    static constexpr int ID_TAB = 1247;
    static constexpr int ID_READ_FILE = 1019;
    static constexpr int ID_SAVE_AS = 1020;
    static constexpr int ID_UPLOAD = 1021;
    static constexpr int ID_DOWNLOAD = 1022;
    static constexpr int ID_SAVE = 1029;
    static constexpr int ID_RESTORE = 1024;
    static constexpr int ID_NEW_PATHS = 1030;
    static constexpr int ID_PROGRESS = 1234;
    static constexpr int ID_PROGRESS_TEXT = 1249;

    explicit CPrModeSetting(PrTabPageMaker makePages = CreatePrTabPages);
    ~CPrModeSetting() override;
    int GetPageId() const override { return kPageId; }

    // CPrPageHost.
    CPrParameter& PrParameter() override { return m_PrParameter; }
    bool IsBusy() const override { return m_bBusy != 0; }
    void PostPrRefresh() override;
    void NoteDriveWrite(unsigned first, int count) override;

    // The page of a tab; null when the window has none for it.
    CPrTabPage* Page(PrTab tab) const;
    // The tab selected; -1 when there is none.
    int SelectedTab() const;
    PrWork RunningWork() const { return static_cast<PrWork>(WorkKind()); }

    // Handlers.
    void OnTabChanged();
    void OnReadFile();
    void OnSaveAs();
    void OnUpload();
    void OnDownload();
    void OnSave();
    void OnRestore();
    void OnNewPaths();
    LRESULT OnPrRefresh();
    LRESULT OnProgress(WPARAM position, LPARAM range);
    // Refreshes the pages that show the image, by the selected tab.
    void RefreshVisiblePage();

    // The drive's settling time after a save or restore command before its progress is watched.
    int m_nSaveSettleMs = 1000;
    int m_nRestoreSettleMs = 2000;
    // 1 while a transfer (upload, download, save, restore) runs, else 0: a second transfer,
    // reading a PR file and closing are refused meanwhile.
    int m_bBusy = 0;

protected:
    std::vector<platform::gui::ControlDef> ControlTable() override;
    BOOL OnInitDialog() override;
    void OnCommand(int id, int code) override;
    LRESULT OnUserMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void OnWorkDone(int kind, const WorkOutcome& outcome) override;
    void OnClose() override;
    // Escape does not close the window.
    void OnCancel() override {}
    bool PreTranslateKey(const QKeyEvent& key) override { return SwallowEnterKey(key); }

private:
    void InitTabs();
    void InitButtons();
    void InitToolTips();
    void RefreshPages(std::initializer_list<PrTab> tabs);
    void ResetProgress();
    // Starts a piece of work on the page worker; the window is busy from here until its end has
    // been handled.
    void StartPrWork(PrWork work, CPageWorker::Body body, bool pauseStatusPoll = false);
    // A save or restore: `thread` sends its command, lets the drive settle `settle` ms and follows
    // its progress.
    using PrCommandThread = WorkOutcome (*)(HWND, int, const std::atomic<bool>&);
    void StartCommand(PrWork work, PrCommandThread thread, int settle);
    void ReportFailedBlocks(PrWork work, const WorkOutcome& outcome);

    PrTabPageMaker m_makePages;
    CPrParameter m_PrParameter;
    // What the running upload reads; loaded into the image when it has ended.
    std::shared_ptr<struct PrUpload> m_upload;
    // Registers the pages wrote to the drive while the running upload went on: their words in the
    // image are newer than what the upload read.
    std::vector<unsigned> m_writtenDuringUpload;
    // The blocks whose values came from the drive or from a PR file that holds them whole: only
    // these are downloaded or saved, so that a block never read never overwrites the drive's (or a
    // file's) values with the image's zeros.
    std::array<bool, PR_BLOCKS> m_ValuesKnown{};
    std::string UnknownBlocks() const;
    // The image the running or last download sent: its refused blocks are named from it.
    CPrParameter m_downloaded;
    std::vector<std::unique_ptr<CPrTabPage>> m_pages; // in tab order
    std::unique_ptr<CToolTipCtrl> m_ToolTip;
    QTabWidget* m_Tab = nullptr;
    QProgressBar* m_Progress = nullptr;
    bool m_bInitTabs = false; // the tabs are being made: no selection is handled
    int m_shownTab = -1;      // the tab whose page was last shown
};
