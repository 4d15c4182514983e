#pragma once
// The object dictionary editor (page 310): the objects the database defines for the drive, with
// limits, attributes and values read from the drive; browsed by index group in a tree, filtered and
// searched; a value written at once when edited; up to 10 objects watched live with the drive's
// EtherCAT, power drive system and drive states; object dictionary files; the drive's save and
// restore of its object groups.
//
// Drive work runs one piece at a time on the page's worker (the page kit): the data upload (limits
// and attributes, then the value upload), the value upload, the download, and a save or restore
// command. The work never touches the table: the page applies what it read, on its own thread.
// Closing the page while work runs is refused with the busy box; the program's exit stops it.
#include "app/DrivePoll.h"
#include "app/PageBase.h"
#include "core/Database.h"
#include "core/ParameterTable.h"
#include "objdict/ObjDicModel.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CButtonExt;
class CDicListCtrl;
class OdReadQueue;
class QProgressBar;
class QTableWidget;
class QTreeWidget;

// The work of the editor's worker (its kinds).
enum class OdWork { None = 0, DataUpload, ValueUpload, Download, Save, Restore };

class CObjectDictionary : public CMyDialogEx {
public:
    static constexpr int kPageId = 310;
    static constexpr int TIMER_OD_WATCH = 1;
    static constexpr int kWatchMs = 500;

    // Control ids.
    static constexpr int ID_READ_FILE = 1019, ID_SAVE_AS = 1020, ID_UPLOAD = 1021, ID_DOWNLOAD = 1022,
                         ID_SAVE = 1023, ID_RESTORE = 1024, ID_SEARCH_EDIT = 1163, ID_SUB_COMBO = 1164,
                         ID_DISPLAY = 1182, ID_FILTER_OBJECT = 1183, ID_FILTER_DATA = 1184,
                         ID_FILTER_ACCESS = 1185, ID_FILTER_PDO = 1186, ID_TREE = 1212, ID_LIST = 1213,
                         ID_SEARCH = 1214, ID_ESM = 1215, ID_PDS = 1216, ID_SHOW_ALL = 1217,
                         ID_DRIVE_STATE = 1218, ID_WATCH = 1221, ID_PROGRESS_LABEL = 1222, ID_PROGRESS = 1234,
                         ID_ESM_LABEL = 1219, ID_PDS_LABEL = 1220;

    CObjectDictionary();
    ~CObjectDictionary() override;
    int GetPageId() const override { return kPageId; }

    // Handlers.
    void OnTimer(int id) override;
    void OnReadFile();
    void OnSaveAs();
    void OnUpload();
    void OnDownload();
    void OnSave();
    void OnRestore();
    void OnSearch();
    void OnShowAll() { FillList(false); }
    void OnFilterChanged() { FillList(true); }
    void OnTreeDblClk();
    LRESULT OnValueEdited(int row);
    void RefreshValueColumns();

    // The definitions from the database (the drive names the table) and the first fill of the list.
    void LoadAndFill();

    // The list fills.
    void FillListByIndexRange(std::uint16_t low, std::uint16_t high);
    void FillList(bool filtered);
    void FillSearchResult();

    // The file, whole: false when it could not be written (the box was shown).
    bool WriteObjDicFile(const std::string& path);
    // Reads a file into the table and refills the list (the read-file button after its dialog).
    void ReadObjDicFilePath(const std::string& path);

    // The watch.
    void SyncWatchKeys();
    void RebuildWatchList();
    void ReadWatchValues();
    long long GetCheckSignature() const;

    int GetDisplayCode(unsigned address) const;
    std::string FormatValue(unsigned address) const;
    std::string FormatRange(unsigned address) const;
    void LayoutControls();
    void ShowTitle();

    CParameterTable& Table() { return m_Table; }
    CDicListCtrl* ObjectList() const { return m_List; }
    QTableWidget* WatchList() const { return m_Watch; }
    const std::vector<std::string>& WatchKeys() const { return m_WatchKeys; }
    OdWork RunningWork() const { return static_cast<OdWork>(WorkKind()); }
    // What the last transfer left out or could not move (places in its plan); for the tests.
    const std::vector<int>& LastFailed() const { return m_lastFailed; }
    const std::vector<int>& LastSkipped() const { return m_lastSkipped; }
    // The drive's settling time after a save (restore) command before its progress is watched.
    int m_nSaveSettleMs = 2000;
    int m_nRestoreSettleMs = 3000;

protected:
    std::vector<platform::gui::ControlDef> ControlTable() override;
    BOOL OnInitDialog() override;
    void OnCommand(int id, int code) override;
    LRESULT OnUserMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    bool PreTranslateKey(const QKeyEvent& key) override;
    void OnWorkDone(int kind, const WorkOutcome& outcome) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void BuildTree();
    void InitListColumns(QTableWidget* list, bool object);
    void InitFilters();
    void OpenDatabase();
    void LoadObjects();
    OdFilters Filters() const;
    // Fills the object list with the entries `take` accepts, in index order.
    template <typename Take> void FillWith(Take take);
    std::vector<std::string> RowTexts(int row, unsigned address, bool watch) const;
    std::vector<OdWatchRow> WatchRows() const;
    void StartDataUpload();
    void StartCommand(OdWork work, std::uint16_t code);
    LRESULT OnProgress(WPARAM position, LPARAM range);
    void ApplyQueuedReads();
    void ReportTransfer(OdWork work, const WorkOutcome& outcome, std::size_t requests);

    CDicListCtrl* m_List = nullptr; // 1213
    CADO m_Ado;                     // the page's own connection
    CButtonExt* m_btn[6] = {};      // 1019 .. 1024
    long long m_CheckSignature = 0;
    CDrivePoll m_watchPoll;        // the watch's reads, slower while the drive leaves them unanswered
    QTreeWidget* m_Tree = nullptr; // 1212
    std::vector<std::string> m_WatchKeys;
    CParameterTable m_Table;
    QTableWidget* m_Watch = nullptr; // 1221
    QProgressBar* m_Progress = nullptr;
    std::shared_ptr<OdReadQueue> m_queue;
    std::vector<int> m_lastFailed, m_lastSkipped;
    // The writes of the last download: the blocks the drive did not take are named from them.
    std::shared_ptr<const std::vector<OdWrite>> m_lastWrites;
    std::size_t m_lastPlanSize = 0;
};
