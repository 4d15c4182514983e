#pragma once
// The main program's main window: toolbar band with six picture buttons and the logo, the
// navigation tree, the page area over which the tool pages float, the painted status bar, the
// splitter between tree and page area, and the menu.
#include "app/DrivePoll.h"
#include "app/PageBase.h"
#include "core/ParameterReader.h"

#include <QImage>
#include <QPixmap>
#include <QPointer>

#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

class QFont;
class QMdiArea;
class QMenuBar;
class QTableWidget;
class QTreeWidget;
class QTreeWidgetItem;
class CButtonExt;
class CCustomMenu;
class CToolTipCtrl;

// A field of the status bar: red while state & 0xFFF, else green.
struct StatusItem {
    std::string text;
    int state = 0;
};

// Makes the page of a page id; pages register themselves as they are built.
using PageMaker = std::function<CMyDialogEx*()>;
void RegisterPageClass(int pageId, PageMaker maker);
// The page ids whose pages are registered, in ascending order.
std::vector<int> RegisteredPageIds();

constexpr int TIMER_STATUS_POLL = 1;
constexpr int TIMER_SPLITTER = 2;
constexpr int TIMER_RECONNECT = 3;
constexpr int TIMER_RESET_REOPEN = 4; // the software reset's wait before the port is opened again

class CVrmPrjDlg : public platform::gui::CDialogBase {
public:
    static constexpr int kDialogId = 102;

    CVrmPrjDlg();
    ~CVrmPrjDlg() override;

    // Pages.
    void OpenPage(int pageId);
    BOOL HasPage(int pageId) const;
    CMyDialogEx* FindPage(int pageId) const;
    void CloseAllPages();
    const std::list<CMyDialogEx*>& Pages() const { return m_pages; }
    // Pages that have closed and wait for the modal loops open in the window to end before they
    // are deleted.
    const std::list<CMyDialogEx*>& ClosedPages() const { return m_closedPages; }
    QMdiArea* PageArea() const { return m_pageArea; }

    // Status bar.
    void DrawStatusBar();
    std::string GetAlarmText(int code) const;
    StatusItem m_ConnectionItem, m_ServoItem, m_AlarmItem;

    // Layout.
    void LayoutControls();
    int TreeWidth() const { return m_nTreeWidth; }
    QRect PageAreaRect() const { return m_rcPageArea; }
    QWidget* Client() const { return m_client; }

    // The tooltips of the toolbar buttons.
    CToolTipCtrl* ToolTip() const { return m_toolTip.get(); }

    BOOL LoadToolbarBackground(const std::string& path);
    bool HasToolbarPicture() const { return !m_toolbarPicture.isNull(); }

    // Navigation tree.
    void LoadNavigateTree();
    void BuildNavigateTree();
    void RebuildNavigateTree();
    QTreeWidgetItem* FindTreeItem(const std::string& name, QTreeWidgetItem* item) const;
    void ExpandAllItems(QTreeWidgetItem* item);
    void OnTreeDblClk(QTreeWidgetItem* item);
    QTreeWidget* Tree() const;

    // Painting of the client area.
    void PaintClient(class QPainter& p, const QRect& client);
    // The largest pixel size of `font`'s size, `font`'s size - step, ..., down to `smallest`, at
    // which `text` is at most `width` wide; `smallest` when none is.
    int FittedPixelSize(const QFont& font, const QString& text, int width, int smallest, int step);

protected:
    std::vector<platform::gui::ControlDef> ControlTable() override;
    QWidget* ControlParent() override;
    BOOL OnInitDialog() override;
    void OnCommand(int id, int code) override;
    void OnTimer(int id) override;
    void OnClose() override;
    void OnModalLoopsEnded() override;
    void OnCancel() override {}
    void OnOK() override {}
    bool PreTranslateKey(const QKeyEvent& key) override;
    LRESULT OnUserMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void moveEvent(QMoveEvent* e) override;

public:
    // Handlers of the page messages and of the mouse on the client area.
    LRESULT OnPageClosed(CMyDialogEx* page);
    LRESULT OnPageSysCommand(CMyDialogEx* page, int command);
    LRESULT OnPageAreaMoved(int left, int top);
    void OnMouseMove(QPoint p, bool leftDown);
    void OnLButtonDown(QPoint p);
    void OnLButtonUp(QPoint p);
    void EndSplitterDrag();
    void OnExit();

    // The connected drive: reading its parameters, the status poll, the serial reconnect.
    LRESULT OnDriveConnected();
    LRESULT OnDriveDisconnected();
    void PollDriveStatus();
    void OnConnectionLost();
    void ReconnectSerialPort();
    // The reconnect found another drive behind the adapter: the connection ends, and the user is
    // told to connect again.
    void EndWithAnotherDrive(const std::string& otherModel);
    // The user connects anew: a lost connection is no longer awaited, so the reconnect's timer
    // never opens or probes the port while the new connection is made.
    void StopReconnect() { KillTimer(TIMER_RECONNECT); }
    void OnSoftwareReset();
    void ReopenAfterReset();
    const CParameterReader& ParameterReader() const { return m_reader; }
    unsigned PollFailures() const { return m_nPollFailures; }

    // Main window commands.
    void OnSaveParameter();
    void ChangeLanguage(int language);
    void OnSerialPortTool();
    void OnUsbUtility();
    void OnPlatformInfo();
    void OnParameterDoc();

private:
    void LoadToolbarPictures();
    void InitMenuAndImages();
    void InitStatusItems();
    void InitToolTips();
    void LoadParameterTable();
    void LoadAlarmTable();
    bool OnSplitter(QPoint p) const;
    void DeletePage(CMyDialogEx* page);

    friend class CStatusPollPause;
    // Starts the 200 ms status poll; while drive commands rest it, it starts when the last ends.
    void StartStatusPoll();
    int m_nPollPauses = 0;
    bool m_bPollResume = false; // the status poll ran when a pause began

    unsigned m_nPollSuccesses = 100;
    unsigned m_nPollFailures = 0;
    // The pages were told that the connection is lost (or was ended) and not yet that the drive
    // answers again.
    bool m_bLinkShownLost = false;
    // Tells every open page the link's state (WM_LINK_STATE) once it changed.
    void TellPagesLink(bool up);
    // Once the connection is shown lost, a drive that stays silent is polled at the page kit's
    // slower pace, so that the window is not held by the poll's time-outs.
    CDrivePoll m_statusPoll;
    std::vector<int> m_connectPorts, m_lossPorts, m_currentPorts, m_freePorts, m_busyPorts;
    std::string m_portIdentity; // the adapter of the connection (see platform::ComPortIdentity)
    std::unique_ptr<CStatusPollPause> m_resetPause; // the status poll rests during a software reset
    bool m_bReopenAfterReset = false;               // whether that reset closed an open port
    CParameterReader m_reader;

    QWidget* m_client = nullptr; // the client area: everything below the menu bar
    QMdiArea* m_pageArea = nullptr;
    QMenuBar* m_menuBar = nullptr;
    std::unique_ptr<CCustomMenu> m_customMenu;
    std::vector<QPixmap> m_menuImages;
    std::vector<QPixmap> m_treeImages;
    std::list<CMyDialogEx*> m_pages;
    std::list<CMyDialogEx*> m_closedPages;
    std::unique_ptr<CToolTipCtrl> m_toolTip;
    std::map<std::string, std::string> m_alarmNames;
    int m_nTreeWidth = 250;
    bool m_bSplitterDrag = false;
    QImage m_toolbarPicture;
    QRect m_rcPageArea;
    std::map<std::tuple<int, int, QString>, int> m_fittedSizes; // by size, width and text
    QRect m_rcAlarmField;
    QPoint m_windowRef;
    QPoint m_pageAreaRef;
    bool m_pageAreaRefSet = false;
};

// The main window of this run (null before it exists).
extern CVrmPrjDlg* g_pMainWnd;

// Holds the main window's status poll still while a drive command runs (the drive answers nothing
// else meanwhile): the poll stops with the first pause and, when it was running, starts again
// with its 200 ms period when the last pause ends.
class CStatusPollPause {
public:
    explicit CStatusPollPause(CVrmPrjDlg* main = nullptr); // null: the main window of the run
    ~CStatusPollPause();
    CStatusPollPause(const CStatusPollPause&) = delete;
    CStatusPollPause& operator=(const CStatusPollPause&) = delete;

private:
    QPointer<CVrmPrjDlg> m_main;
};

// Asks whether to save the drive's parameters now; Yes posts the main window's save command.
void PromptSaveParameters();
