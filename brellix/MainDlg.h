#pragma once
// Brellix's main dialog: the left panel with five picture buttons, the title bar and the page area
// in which one page at a time is shown; the menus; the link watchdog and the reconnection after
// the COM port vanished.
#include "app/widgets/MenuDef.h"
#include "brellix/Alarm.h"
#include "brellix/ButtonExt.h"
#include "brellix/Connect.h"
#include "brellix/Globals.h"
#include "brellix/ObjDictionary.h"
#include "brellix/ParameterManage.h"
#include "brellix/PlatformInfo.h"
#include "brellix/RunTest.h"
#include "platform/gui/Dialog.h"

#include <array>
#include <string>
#include <vector>

class QMenuBar;
class QPainter;

namespace brellix {

// Menu resources: Chinese (166) and every other language (172).
constexpr int IDR_MENU_CHINESE = 166;
constexpr int IDR_MENU_ENGLISH = 172;
constexpr int ID_MENU_CONNECT = 32771;
constexpr int ID_MENU_EXIT = 32772;
constexpr int ID_MENU_PARAMETER = 32775;
constexpr int ID_MENU_RUN_TEST = 32776;
constexpr int ID_MENU_ALARM = 32777;
constexpr int ID_MENU_OBJECT_DICTIONARY = 32779;
constexpr int ID_MENU_REGISTER_TOOL = 32780;
constexpr int ID_MENU_HELP = 57670;
const MenuTable& MainMenuTable(int menuId);

class CMainDlg : public platform::gui::CDialogBase {
public:
    static constexpr int kDialogId = 102;
    CMainDlg();
    ~CMainDlg() override;

    // Shows page n (MAIN_PAGE, 1..7) after its action (connection page: button text; information
    // page: identification; test page: its settings) and hides the others; the title becomes the
    // page's. Refused with a box while a test runs; a number outside 1..7 hides every page.
    void ShowPage(int n);
    void OnMenuObjectDictionary();
    void OnMenuRegisterTool();
    void OnExit();
    // The handler of controls whose notifications have no effect (the frames 1001 and 1010; pages
    // bind some of their controls to it).
    static void IgnoreCommand() {}
    LRESULT OnLinkReady(WPARAM wParam, LPARAM lParam);
    void ReconnectLink();

    // The page of a number 1..7, else null.
    platform::gui::CDialogBase* Page(int n) const;
    // The page shown now (0: none).
    int ShownPage() const { return m_nShownPage; }
    const std::string& Title() const { return m_strTitle; }
    // The link is lost: the drive stopped answering the watchdog, or its adapter went and the
    // reconnection waits for it. The title bar says so meanwhile.
    bool LinkLost() const { return m_bLinkLost; }
    // What the title bar shows: the page's title, and that the link is lost while it is.
    std::string ShownTitle() const;
    QMenuBar* MenuBar() const { return m_menuBar; }
    // The menu resource in use.
    int MenuId() const { return m_nMenuId; }

    CConnect m_Connect;
    CPlatformInfo m_PlatformInfo;
    CRunTest m_RunTest;
    CParameterManage m_ParameterManage;
    CAlarm m_Alarm;
    CObjDictionary m_ObjDictionary;
    CRegisterMonitor m_RegisterMonitor;

    std::vector<int> m_PortsAtConnect; // present when the link became ready or came back
    std::vector<int> m_PortsAtLoss;    // present when the drive stopped answering
    std::vector<int> m_PortsNow;       // present at the last reconnection attempt
    std::vector<int> m_FreePorts;
    std::vector<int> m_BusyPorts;

    // Paints the frames and the title onto the client area (also used by its paint).
    void DrawFrames(QPainter& p);
    void DrawTitle(QPainter& p);

protected:
    std::vector<platform::gui::ControlDef> ControlTable() override;
    QWidget* ControlParent() override;
    BOOL OnInitDialog() override;
    void OnCommand(int id, int code) override;
    void OnTimer(int id) override;
    LRESULT OnUserMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void resizeEvent(QResizeEvent* e) override;
    // Esc and the close button end the program as Exit does: a running test is stopped first.
    void OnCancel() override;
    // The last box of the dialog or a page has closed: an end that waited for it comes now.
    void OnModalLoopsEnded() override;

private:
    void CreatePages();
    void LayoutFrames();
    void LayoutPages();
    void SetCaption();
    void OnWatchdog();
    void SetLinkLost(bool lost);
    // Another drive (drive code `code`) answers behind the adapter of the lost link: the link ends,
    // as nothing meant for the first drive may reach it, and the user is told.
    void EndWithAnotherDrive(std::int16_t code, std::int16_t protocol);
    // Stops the timers and every worker of the program before the pages and the link go.
    void Shutdown();
    // A running test keeps its page: nothing else may be shown meanwhile.
    bool IsTestRunning() const;

    QMenuBar* m_menuBar = nullptr;
    QWidget* m_client = nullptr;
    std::string m_strTitle;
    int m_nShownPage = 0;
    int m_nMenuId = IDR_MENU_ENGLISH;
    // The adapter of the link (by what stays the same when it is plugged back in).
    std::string m_portIdentity;
    bool m_bShutDown = false;
    bool m_bLinkLost = false;
    bool m_bQuitWaiting = false; // the end waits for a box to close
};

} // namespace brellix
