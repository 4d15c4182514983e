#pragma once
// Page 2 of the main dialog: the drive's parameters from the database, all of them or those of
// one class, with the values read from the drive. Reads and downloads all listed values on a
// worker, writes a single value as soon as it was edited in the list, asks the drive to store its
// parameters or to restore its factory values, and opens and saves parameter files.
//
// One transfer at a time: the worker's kind is set before its thread starts and cleared when its
// end is handled. A refill of the list (read, class change, open, save as) stops a running read
// first; while anything else runs, the buttons, the class list and the list's editing are off.
// The worker reaches the rows only through messages to the page, which drop what belongs to rows
// of an earlier filling.
#include "brellix/ListCtrlExt.h"
#include "brellix/ParameterValues.h"
#include "brellix/Workers.h"
#include "brellix/ZelParameterFile.h"
#include "platform/gui/Dialog.h"

#include <cstdint>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace brellix {

// From the page's worker to the page.
constexpr UINT WM_PARAM_ROW_VALUE = WM_USER + 1010; // wParam the row; lParam see RowValueParam
constexpr UINT WM_PARAM_WORK_DONE = WM_USER + 1011; // wParam the filling the work belongs to

class CParameterManage : public platform::gui::CDialogBase {
public:
    static constexpr int kDialogId = 133;
    enum Work { WORK_NONE, WORK_READ, WORK_READ_FOR_SAVE, WORK_DOWNLOAD, WORK_SAVE, WORK_RESET };

    CParameterManage();
    ~CParameterManage() override;

    void FillClassCombo();
    // Empties the list and fills it from the parameter table: all rows for an empty class text
    // or one holding text 40520, else the rows of that class. False when nothing could be listed.
    bool FillList(const std::string& classText);
    void OnRead();
    void OnDownload();
    void OnSaveToDrive();
    void OnFactoryReset();
    void OnSaveAs();
    void OnOpen();
    LRESULT OnParamEdited(WPARAM row, LPARAM column);
    void LayoutControls();

    std::string FormatParameterValue(std::uint16_t address, int row, std::uint16_t value) const;
    // The value to write for a row's text; register 255 is composed from the listed bit rows over
    // `drive`, the register's value in the drive.
    std::uint16_t ParseParameterValue(std::uint16_t address, const std::string& text,
                                      std::uint16_t drive = 0) const;
    std::uint16_t ComposeSharedBits(std::uint16_t drive) const;

    // The drive the listed rows belong to: the one whose table was listed (and read), or the one a
    // file names, or the connected one once the user has taken another drive's file for it.
    struct ListDrive {
        std::int32_t code = 0;
        std::string type;
        bool fromFile = false;
    };
    const std::optional<ListDrive>& ListOwner() const { return m_listDrive; }

    Work CurrentWork() const { return m_work; }
    bool IsBusy() const { return m_work != WORK_NONE; }
    // Whether a row's value was read (or came from the database or a file) rather than failed.
    bool IsRowUnread(int row) const;
    // Stops a running read between two rows and waits for it.
    void StopReadAll();

    CListCtrlExt* m_List = nullptr;
    std::set<std::uint16_t> m_UnsignedAddresses;
    std::set<std::uint16_t> m_SharedBitsAddresses;
    // The waits of the save and factory-restore commands (ms).
    int m_nCommandSettleMs = 3000;
    int m_nCommandPollMs = 200;

protected:
    std::vector<platform::gui::ControlDef> ControlTable() override;
    BOOL OnInitDialog() override;
    void OnCommand(int id, int code) override;
    LRESULT OnUserMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void resizeEvent(QResizeEvent* e) override;
    bool PreTranslateKey(const QKeyEvent& key) override;
    void OnOK() override {}
    void OnCancel() override {}

private:
    struct Outcome {
        int failed = 0;                       // reads or writes that did not go through
        std::vector<std::string> failedNames; // the parameters a download could not write
        int skipped = 0;                      // rows not written (unread or out of range)
        int notParameters = 0;                // rows not written: no parameter of the drive
        bool done = false;                    // the drive command was reported done
        bool stopped = false;
        // The drive stopped answering: the transfer ended after `reached` of its `total` registers.
        bool silent = false;
        int reached = 0;
        int total = 0;
    };
    // What the transfer threads work on, taken from the list by the UI thread before they start;
    // they report rows by WM_PARAM_ROW_VALUE to `page`, tagged with `filling`.
    struct ReadJob {
        HWND page;
        std::uint32_t filling;
        std::vector<std::uint16_t> addresses; // by row
    };
    struct DownloadJob {
        HWND page;
        std::uint32_t filling;
        struct Write {
            std::uint16_t address, value;
            std::string name;
        };
        std::vector<Write> writes;
        bool sharedBits = false;                                  // register 255 is listed
        std::vector<std::pair<std::string, std::string>> bitRows; // its rows: name, value
        SharedBitKeys keys;
        int skipped = 0;
        int notParameters = 0;
    };
    static void ReadAllThread(const ReadJob& job, const std::atomic<bool>& stop, Outcome& out);
    static void DownloadAllThread(const DownloadJob& job, const std::atomic<bool>& stop, Outcome& out);
    // After the command's write: the drive's time to carry it out, then up to ten polls for 0.
    static bool WaitSaveDone(int settleMs, int pollMs, const std::atomic<bool>& stop);
    static bool WaitResetDone(int settleMs, int pollMs, const std::atomic<bool>& stop);
    static bool WaitCommandDone(std::uint16_t reg, int settleMs, int pollMs, const std::atomic<bool>& stop);

    SharedBitKeys Keys() const;
    // The ranges the parameter table lists, by address (the first row of an address); empty when
    // the table cannot be read.
    ZelKnownRanges KnownRanges();
    // Starts the work; the kind is set before the thread exists.
    void StartWork(Work kind, std::function<void(const std::atomic<bool>& stop, Outcome& out)> body);
    void StartReadAll(Work kind);
    void OnRowValue(WPARAM row, LPARAM value);
    void OnWorkDone(WPARAM filling);
    void EnableControls();
    // A row's value as read, or none: the row shows no value and is not written back.
    void SetRowValue(int row, std::uint16_t address, std::optional<std::uint16_t> value);
    void SetRowUnread(int row);
    // "Not connected" when no link is open (the offline mode has one of its own): true, and
    // nothing may be read or written.
    bool RefuseWithoutLink();
    // Whether the rows may be written into the connected drive: the rows of another drive never are
    // (the page says why), those of another drive's file once the user says so.
    bool ListFitsConnectedDrive();
    // A text of `count` parameters or lines: the singular text for one, else the plural one.
    std::string CountText(int count, int plural, int singular, const std::string& list = {}) const;
    void WriteSaveFile();
    // A new filling: messages of work on the earlier rows are dropped.
    void NewFilling();
    void Warn(const std::string& text, const std::string& caption);
    void StartCommand(Work kind, std::uint16_t reg);

    CLinkWorker m_Worker;
    Work m_work = WORK_NONE;
    std::uint32_t m_nFilling = 0;
    std::uint32_t m_nWorkFilling = 0; // the filling of the work under way
    Outcome m_outcome;                // written by the worker before it posts WM_PARAM_WORK_DONE
    std::string m_strSavePath;        // the file a save as writes once its read has ended
    Outcome m_lastRead;
    bool m_bLastReadEnded = false;
    std::optional<ListDrive> m_listDrive;
};

} // namespace brellix
