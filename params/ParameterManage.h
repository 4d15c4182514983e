#pragma once
// The parameter manager page: the parameter classes of the connected drive's series, the
// parameters of a class (or all of them) with value, limits, default, units and remark, a value
// written to the drive as soon as it is edited in the list, and eight picture buttons: read and
// save a parameter file, upload and download all values, save them in the drive's EEPROM, factory
// restore, compare and help. Fifth click on the hidden target at the top right (or Ctrl+Alt+D)
// enters the hidden mode, in which the next fill of the list also shows the hidden parameters.
//
// Upload, download, save and restore run one at a time on the page's worker (the page kit). The
// work touches no widget: it posts WM_PROGRESS and its outcome; the page then refills the list
// and shows what went wrong. While work runs, a second transfer and the file buttons are refused
// with the busy box; closing stops an upload, and is refused while a download, save or restore
// runs.
#include "app/PageBase.h"

#include <QFont>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class CButtonExt;
class CParaListCtrl;
class CToolTipCtrl;
class QListWidget;
class QProgressBar;

// The work of the page's worker (its kinds).
enum class ParameterWork { None = 0, Upload, Download, Save, Restore };

class CParameterManage : public CMyDialogEx {
public:
    static constexpr int kPageId = 151;
    static constexpr int kFirstAddress = 0;
    static constexpr int kLastAddress = 1023;

    CParameterManage();
    ~CParameterManage() override;
    int GetPageId() const override { return kPageId; }

    // Fills the list with the named parameters from `begin` (raised to odd) to `end`; parameters
    // without the visible attribute only in hidden mode. An address above 1023 leaves the list as
    // it is.
    void ShowParameters(std::uint16_t begin, std::uint16_t end);
    // True while work runs or the restore dialog is open.
    bool IsBusy() const;
    ParameterWork RunningWork() const { return static_cast<ParameterWork>(WorkKind()); }

    // Handlers.
    void OnReadFile();
    void OnSaveFile();
    void OnUpload();
    void OnDownload();
    LRESULT OnStartDownload();
    void OnSave();
    void OnRestore();
    void OnCompare();
    void OnClickHiddenStatic();
    void OnSelchangeClassList();
    void OnDblclkParameterList(int row);
    LRESULT OnListCellEdited(int row);

    QListWidget* m_ClassList = nullptr;       // 1117
    CParaListCtrl* m_ParameterList = nullptr; // 1017
    QProgressBar* m_Progress = nullptr;       // 1234
    CButtonExt* m_btnReadFile = nullptr;      // 1019
    CButtonExt* m_btnSaveFile = nullptr;      // 1020
    CButtonExt* m_btnUpload = nullptr;        // 1021
    CButtonExt* m_btnDownload = nullptr;      // 1022
    CButtonExt* m_btnCompare = nullptr;       // 1026
    CButtonExt* m_btnSave = nullptr;          // 1023
    CButtonExt* m_btnRestore = nullptr;       // 1024
    CButtonExt* m_btnHelp = nullptr;          // 1025
    int m_nClassIndex = -1;
    // Register addresses (decimal texts) of the pin function parameters, inputs then outputs, and
    // their labels; rebuilt by every upload click.
    std::vector<std::string> m_IoAddressList;
    std::vector<std::string> m_IoLabelList;
    int m_nHiddenClicks = 0;

    // The drive's settling time after a save or restore command before its progress is watched.
    int m_nSaveSettleMs = 1000;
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
    void LoadClassList();
    void QueryClassRange(const std::string& className, std::uint16_t& begin, std::uint16_t& end);
    void InitListColumns();
    void LoadButtonPictures();
    void InitToolTips();
    void LayoutControls();
    void RebuildIoLists();

    void ReportIncompleteUpload(const WorkOutcome& outcome);
    void ReportIncompleteDownload(const WorkOutcome& outcome);
    void StartRestore(std::uint16_t code);
    LRESULT OnProgress(WPARAM position, LPARAM range);
    void OnSysCommand(WPARAM command);

    std::string ValueText(unsigned address, int value) const;

    QFont m_font;
    std::unique_ptr<CToolTipCtrl> m_ToolTip;
    bool m_bRestoreOpen = false;
    // The value each listed parameter showed when it was last filled or edited.
    std::unordered_map<unsigned, int> m_shownValues;
};
