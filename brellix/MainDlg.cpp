#include "brellix/MainDlg.h"

#include "brellix/LinkResult.h"
#include "brellix/Workers.h"
#include "brellix/ZelRegisters.h"
#include "core/Helpers.h"
#include "core/Ini.h"
#include "core/LanguageManager.h"
#include "core/SerialPortList.h"
#include "core/TextFormat.h"
#include "platform/Dialogs.h"
#include "platform/Messages.h"
#include "platform/SerialPorts.h"
#include "platform/Time.h"

#include <QIcon>
#include <QMenuBar>
#include <QPainter>
#include <QResizeEvent>
#include <QVBoxLayout>

#include <utility>

namespace brellix {

using platform::gui::ControlDef;
using platform::gui::ControlKind;

namespace {

// Ends the dialog's modal loop (the message a quit posts to the dialog's own window).
constexpr UINT WM_QUIT = 0x0012;
constexpr int TEXT_LINK_LOST = 40610; // "%s" the page's title
// "%s" the port, the drive found there and the drive of the lost link; its caption.
constexpr int TEXT_ANOTHER_DRIVE = 40611, TEXT_ANOTHER_DRIVE_CAPTION = 40612;

struct PageInfo {
    int titleText;
};
// By MAIN_PAGE number (index 0 unused).
constexpr PageInfo kPages[8] = {{0}, {40400}, {40401}, {40402}, {40404}, {40403}, {39600}, {43950}};
// The order in which ShowPage visits the pages.
constexpr int kVisitOrder[] = {1, 2, 3, 5, 4, 6, 7};

struct ButtonInfo {
    int id;
    int page;
    int text;
    UINT chinese[3]; // normal, hover, pressed
    UINT other[3];
};
constexpr ButtonInfo kButtons[] = {
    {1000, MAIN_PAGE_CONNECT, 40400, {1007, 1009, 1008}, {175, 174, 173}},
    {1003, MAIN_PAGE_PARAMETER, 40401, {1010, 1011, 1012}, {177, 178, 176}},
    {1004, MAIN_PAGE_RUN_TEST, 40402, {1013, 1017, 1018}, {184, 183, 182}},
    {1006, MAIN_PAGE_ALARM, 40403, {1023, 1022, 1021}, {185, 186, 187}},
    {1005, MAIN_PAGE_INFO, 40404, {1014, 1019, 1020}, {181, 179, 180}},
};

// The client area under the menu bar: the controls and pages live on it, and it shows the frames
// and the title.
class CMainClient : public QWidget {
public:
    CMainClient(CMainDlg* owner) : QWidget(owner), m_owner(owner) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        m_owner->DrawFrames(p);
        m_owner->DrawTitle(p);
    }

private:
    CMainDlg* m_owner;
};

} // namespace

const MenuTable& MainMenuTable(int menuId) {
    static const MenuTable chinese = {
        {"通讯", 0, false, {{"连接", ID_MENU_CONNECT}, {"退出", ID_MENU_EXIT}}},
        {"显示",
         0,
         false,
         {{"参数管理", ID_MENU_PARAMETER},
          {"试运行", ID_MENU_RUN_TEST},
          {"报警", ID_MENU_ALARM},
          {"对象字典", ID_MENU_OBJECT_DICTIONARY},
          {"寄存器工具", ID_MENU_REGISTER_TOOL}}},
        {"信息", 0, false, {{"帮助", ID_MENU_HELP}}},
    };
    static const MenuTable english = {
        {"Communication", 0, false, {{"Connect", ID_MENU_CONNECT}, {"Exit", ID_MENU_EXIT}}},
        {"Display",
         0,
         false,
         {{"Parameter Manage", ID_MENU_PARAMETER},
          {"Run Testing", ID_MENU_RUN_TEST},
          {"Alarm", ID_MENU_ALARM},
          {"Object Dictionary", ID_MENU_OBJECT_DICTIONARY},
          {"Register Tool", ID_MENU_REGISTER_TOOL}}},
        {"Information", 0, false, {{"Help", ID_MENU_HELP}}},
    };
    return menuId == IDR_MENU_CHINESE ? chinese : english;
}

CMainDlg::CMainDlg() : CDialogBase(kDialogId, 640, 308) {
    setWindowTitle("Brellix");
    setWindowFlags(Qt::Window | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    QFont f("Verdana");
    f.setPointSize(9);
    setFont(f);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_menuBar = new QMenuBar(this);
    layout->setMenuBar(m_menuBar);
    m_client = new CMainClient(this);
    layout->addWidget(m_client);
    m_strTitle = GetLangText(40400);
    g_ProgramEnding = false;
}

CMainDlg::~CMainDlg() {
    Shutdown();
}

void CMainDlg::Shutdown() {
    if (m_bShutDown)
        return;
    m_bShutDown = true;
    g_ProgramEnding = true; // no page shows a box from here on
    KillTimer(TIMER_LINK_WATCHDOG);
    KillTimer(TIMER_LINK_RECONNECT);
    // A test the drive runs is stopped as Stop stops it, before anything else goes: the program
    // must not leave the motor moving.
    m_RunTest.StopBeforeLinkCloses();
    StopAllWorkers();
}

QWidget* CMainDlg::ControlParent() {
    return m_client;
}

std::vector<ControlDef> CMainDlg::ControlTable() {
    auto button = [](QWidget* parent) -> QWidget* { return new CButtonExt(parent); };
    auto frame = [](QWidget* parent) -> QWidget* { return new QWidget(parent); };
    std::vector<ControlDef> controls = {
        {1001, ControlKind::Custom, "", 3, 2, 114, 302, frame, false},
        {1010, ControlKind::Custom, "", 130, 2, 500, 19, frame, false},
        {1002, ControlKind::Custom, "", 119, 22, 519, 282, frame, false},
    };
    const int y[] = {24, 78, 132, 185, 239};
    for (int i = 0; i < 5; ++i)
        controls.push_back({kButtons[i].id, ControlKind::Custom, "", 30, y[i], 58, 49, button});
    return controls;
}

BOOL CMainDlg::OnInitDialog() {
    setWindowIcon(QIcon(QString::fromStdString(GetExeDir() + "/Pic/Res/128.png")));
    const bool chinese = CLanguageManager::GetInstance()->GetLanguage() == LANGUAGE_CHINESE;
    m_nMenuId = chinese ? IDR_MENU_CHINESE : IDR_MENU_ENGLISH;
    BuildMenuBar(m_menuBar, MainMenuTable(m_nMenuId),
                 [this](int id) { OnCommand(id, platform::gui::BN_CLICKED); });
    for (const ButtonInfo& b : kButtons) {
        auto* button = Item<CButtonExt>(b.id);
        const UINT* ids = chinese ? b.chinese : b.other;
        button->m_nNormalBitmap = ids[0];
        button->m_nHoverBitmap = ids[1];
        button->m_nPressedBitmap = ids[2];
        button->setText(QString::fromStdString(GetLangText(b.text)));
    }
    CreatePages();
    LayoutPages();
    SetCaption();
    g_Link.SetCurrentUseMode(USE_MODE_OFFLINE); // no drive traffic until a connection is made
    ShowPage(MAIN_PAGE_CONNECT);
    return TRUE;
}

void CMainDlg::CreatePages() {
    for (platform::gui::CDialogBase* page : {static_cast<platform::gui::CDialogBase*>(&m_Connect),
                                             static_cast<platform::gui::CDialogBase*>(&m_PlatformInfo),
                                             static_cast<platform::gui::CDialogBase*>(&m_ParameterManage),
                                             static_cast<platform::gui::CDialogBase*>(&m_RunTest),
                                             static_cast<platform::gui::CDialogBase*>(&m_Alarm),
                                             static_cast<platform::gui::CDialogBase*>(&m_ObjDictionary),
                                             static_cast<platform::gui::CDialogBase*>(&m_RegisterMonitor)}) {
        page->setParent(m_client, Qt::Widget);
        page->Create(this);
        page->hide();
    }
}

platform::gui::CDialogBase* CMainDlg::Page(int n) const {
    switch (n) {
    case MAIN_PAGE_CONNECT:
        return const_cast<CConnect*>(&m_Connect);
    case MAIN_PAGE_INFO:
        return const_cast<CPlatformInfo*>(&m_PlatformInfo);
    case MAIN_PAGE_PARAMETER:
        return const_cast<CParameterManage*>(&m_ParameterManage);
    case MAIN_PAGE_RUN_TEST:
        return const_cast<CRunTest*>(&m_RunTest);
    case MAIN_PAGE_ALARM:
        return const_cast<CAlarm*>(&m_Alarm);
    case MAIN_PAGE_OBJECT:
        return const_cast<CObjDictionary*>(&m_ObjDictionary);
    case MAIN_PAGE_REGISTER:
        return const_cast<CRegisterMonitor*>(&m_RegisterMonitor);
    default:
        return nullptr;
    }
}

bool CMainDlg::IsTestRunning() const {
    return m_RunTest.m_bRunning != 0;
}

void CMainDlg::SetCaption() {
    CIni ini;
    ini.SetPathName(CIni::DefaultPath().c_str());
    setWindowTitle(QString::fromStdString(ini.GetCaption()));
}

void CMainDlg::ShowPage(int n) {
    if (IsTestRunning()) {
        MessageBoxExW(GetSafeHwnd(), Format(GetLangText(39155), GetLangText(40402)), GetLangText(39154),
                      MB_ICONEXCLAMATION, GetLangId());
        return;
    }
    m_nShownPage = 0;
    for (int page : kVisitOrder) {
        platform::gui::CDialogBase* dialog = Page(page);
        if (!dialog)
            continue;
        if (page != n) {
            dialog->hide();
            continue;
        }
        if (page == MAIN_PAGE_CONNECT)
            m_Connect.Refresh();
        else if (page == MAIN_PAGE_INFO)
            m_PlatformInfo.IdentifyDrive();
        else if (page == MAIN_PAGE_RUN_TEST)
            m_RunTest.RefreshSettings();
        dialog->show();
        m_strTitle = GetLangText(kPages[page].titleText);
        m_nShownPage = page;
    }
    m_client->update();
}

void CMainDlg::OnMenuObjectDictionary() {
    if (g_FeatureMask & ZEL_FEATURE_OBJECT_PAGE) {
        ShowPage(MAIN_PAGE_OBJECT);
        return;
    }
    MessageBoxExW(GetSafeHwnd(), Format(GetLangText(39157), GetLangText(39600)), GetLangText(39156),
                  MB_ICONEXCLAMATION, GetLangId());
}

void CMainDlg::OnMenuRegisterTool() {
    if (g_FeatureMask & ZEL_FEATURE_REGISTER_PAGE) {
        ShowPage(MAIN_PAGE_REGISTER);
        return;
    }
    MessageBoxExW(GetSafeHwnd(), Format(GetLangText(39157), GetLangText(43950)), GetLangText(39156),
                  MB_ICONEXCLAMATION, GetLangId());
}

void CMainDlg::OnExit() {
    // The end begins with the command: a page's box that would come before the quit is handled
    // (a sampling run that ended meanwhile) is not shown.
    g_ProgramEnding = true;
    PostMessage(GetSafeHwnd(), WM_QUIT, 0, 0);
}

void CMainDlg::OnCommand(int id, int code) {
    if (id == 1001 || id == 1010) {
        IgnoreCommand();
        return;
    }
    if (code != platform::gui::BN_CLICKED)
        return;
    for (const ButtonInfo& b : kButtons)
        if (b.id == id) {
            ShowPage(b.page);
            return;
        }
    switch (id) {
    case ID_MENU_CONNECT:
        ShowPage(MAIN_PAGE_CONNECT);
        break;
    case ID_MENU_PARAMETER:
        ShowPage(MAIN_PAGE_PARAMETER);
        break;
    case ID_MENU_RUN_TEST:
        ShowPage(MAIN_PAGE_RUN_TEST);
        break;
    case ID_MENU_ALARM:
        ShowPage(MAIN_PAGE_ALARM);
        break;
    case ID_MENU_HELP:
        ShowPage(MAIN_PAGE_INFO);
        break;
    case ID_MENU_OBJECT_DICTIONARY:
        OnMenuObjectDictionary();
        break;
    case ID_MENU_REGISTER_TOOL:
        OnMenuRegisterTool();
        break;
    case ID_MENU_EXIT:
        OnExit();
        break;
    default:
        break;
    }
}

LRESULT CMainDlg::OnUserMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_LINK_READY)
        return OnLinkReady(wParam, lParam);
    if (msg == WM_LINK_CLOSING) {
        // The user disconnects: the drive must not go on with a test nobody can stop any more.
        m_RunTest.StopBeforeLinkCloses();
        SetLinkLost(false); // ended, not lost
        return 0;
    }
    if (msg == WM_QUIT) {
        if (ModalLoops() > 0) {
            // A box of a page is open: the window stays under it until it is closed.
            m_bQuitWaiting = true;
            return 0;
        }
        Shutdown();
        EndDialog(0);
        return 0;
    }
    return CDialogBase::OnUserMessage(msg, wParam, lParam);
}

void CMainDlg::OnModalLoopsEnded() {
    if (std::exchange(m_bQuitWaiting, false))
        PostMessage(GetSafeHwnd(), WM_QUIT, 0, 0);
}

void CMainDlg::OnCancel() {
    Shutdown();
    CDialogBase::OnCancel();
}

LRESULT CMainDlg::OnLinkReady(WPARAM wParam, LPARAM) {
    if (wParam != kLinkReadyTag || m_bShutDown)
        return 0;
    ShowPage(MAIN_PAGE_INFO);
    EnumSerialPorts(m_PortsAtConnect, m_FreePorts, m_BusyPorts);
    m_portIdentity = platform::ComPortIdentity(g_Link.GetPortName());
    // This link replaces a lost one that was still awaited.
    KillTimer(TIMER_LINK_RECONNECT);
    KillTimer(TIMER_LINK_WATCHDOG);
    SetLinkLost(false);
    SetTimer(TIMER_LINK_WATCHDOG, kWatchdogMs);
    m_RunTest.ResumeLivePositions();
    // A stop that another drive missed is not sent to this one: its motor may still run.
    if (const std::string stops = m_RunTest.TellStopsNotSent(g_ZelDriverCode, g_StationAddress);
        !stops.empty())
        MessageBoxExW(GetSafeHwnd(), stops, GetLangText(40402), MB_ICONEXCLAMATION, GetLangId());
    return 0;
}

std::string CMainDlg::ShownTitle() const {
    return m_bLinkLost ? Format(GetLangText(TEXT_LINK_LOST), m_strTitle) : m_strTitle;
}

void CMainDlg::SetLinkLost(bool lost) {
    if (m_bLinkLost == lost)
        return;
    m_bLinkLost = lost;
    if (m_client)
        m_client->update();
}

void CMainDlg::OnTimer(int id) {
    if (id == TIMER_LINK_WATCHDOG)
        OnWatchdog();
    else if (id == TIMER_LINK_RECONNECT)
        ReconnectLink();
}

void CMainDlg::OnWatchdog() {
    if (!g_Link.GetConnectStatus()) {
        KillTimer(TIMER_LINK_WATCHDOG); // disconnected, or never connected (offline mode)
        SetLinkLost(false);
        return;
    }
    // A drive that refuses the read (or whose answer came spoiled) is there all the same. Once
    // the link is lost, a tick asks once: the window would wait out the link's retries every tick
    // for as long as the drive is silent.
    const bool answered = m_bLinkLost ? LinkAnswered(g_Link.FindDrive(g_StationAddress, ZEL_REG_DRIVER_CODE))
                                      : ReadTaken(ZEL_REG_DRIVER_CODE).has_value();
    if (answered || !DriveSilent()) {
        SetLinkLost(false);
        m_RunTest.RetryPendingStop(); // the drive answers: a stop it missed reaches it now
        m_RunTest.ResumeLivePositions();
        return;
    }
    // The port set of an adapter unplugged just now needs a moment to change; a later tick finds
    // one unplugged while the link was lost.
    const bool newlyLost = !m_bLinkLost;
    SetLinkLost(true);
    if (newlyLost)
        Sleep(500);
    // The port is still ours while the adapter is there and our link holds it: the drive is silent
    // (switched off, cable pulled on its side), and the watchdog keeps asking.
    if (AdapterStillHeld(m_portIdentity, m_PortsAtLoss, m_FreePorts, m_BusyPorts))
        return;
    g_Link.CloseCom();
    m_Connect.Refresh();
    KillTimer(TIMER_LINK_WATCHDOG);
    KillTimer(TIMER_LINK_RECONNECT);
    SetTimer(TIMER_LINK_RECONNECT, kReconnectMs);
}

void CMainDlg::ReconnectLink() {
    if (g_Link.GetConnectStatus()) {
        // The user has made a link by hand meanwhile (its WM_LINK_READY starts the watchdog): it
        // is neither reconfigured nor replaced by the lost one.
        KillTimer(TIMER_LINK_RECONNECT);
        return;
    }
    // Only the adapter of the lost link is tried, under whatever number it has now.
    const int port = PresentPortOf(m_portIdentity, m_PortsNow, m_FreePorts, m_BusyPorts);
    if (port == 0)
        return;
    const std::string name = "COM" + std::to_string(port);
    // At the rate of the lost link: a drive set to another rate than 38400 would never answer.
    g_Link.ConfigCom(name.c_str(), g_LinkBaudText.c_str(), "8", "NONE", "1");
    if (!g_Link.OpenCom())
        return;
    // Only the lost drive is taken back: another one behind the adapter (another drive code) would
    // get what the pages hold of the first.
    const std::int16_t code =
        static_cast<std::int16_t>(g_Link.ReadAddressValue(g_StationAddress, ZEL_REG_DRIVER_CODE));
    if (code > 0 && code == g_ZelDriverCode) {
        KillTimer(TIMER_LINK_RECONNECT);
        KillTimer(TIMER_LINK_WATCHDOG);
        SetTimer(TIMER_LINK_WATCHDOG, kWatchdogMs);
        EnumSerialPorts(m_PortsAtConnect, m_FreePorts, m_BusyPorts);
        SetLinkLost(false);
        m_Connect.Refresh();
        m_RunTest.RetryPendingStop();
        m_RunTest.ResumeLivePositions();
        return;
    }
    if (code > 0) {
        EndWithAnotherDrive(code, g_Link.ReadAddressValue(g_StationAddress, ZEL_REG_PROTOCOL_VERSION));
        return;
    }
    g_Link.CloseCom(); // no drive answers yet: the next tick tries again
}

void CMainDlg::EndWithAnotherDrive(std::int16_t code, std::int16_t protocol) {
    const std::string port = g_Link.GetPortName();
    g_Link.CloseCom();
    KillTimer(TIMER_LINK_RECONNECT);
    KillTimer(TIMER_LINK_WATCHDOG);
    SetLinkLost(false); // no longer awaited
    m_Connect.Refresh();
    // A stop the first drive missed stays its own: it is not sent to this drive (nor to one the
    // user connects by hand), and the first drive's motor may still run.
    std::string text =
        Format(GetLangText(TEXT_ANOTHER_DRIVE), port, DriveText(DriverTypeOf(code, protocol), code),
               DriveText(g_DriverTypeName, g_ZelDriverCode));
    if (const std::string stops = m_RunTest.TellStopsNotSent(code, g_StationAddress); !stops.empty())
        text += "\n" + stops;
    MessageBoxExW(GetSafeHwnd(), text, GetLangText(TEXT_ANOTHER_DRIVE_CAPTION), MB_ICONEXCLAMATION,
                  GetLangId());
}

void CMainDlg::resizeEvent(QResizeEvent* e) {
    CDialogBase::resizeEvent(e);
    LayoutFrames();
    LayoutPages();
    if (m_client)
        m_client->update();
}

void CMainDlg::LayoutFrames() {
    QWidget *panel = GetDlgItem(1001), *title = GetDlgItem(1010), *area = GetDlgItem(1002);
    if (!panel || !title || !area || !m_client)
        return;
    const QRect c = m_client->rect();
    const int bottom = c.bottom() + 1 - 5;
    panel->setGeometry(c.left() + 5, c.top() + 5, panel->width(), bottom - (c.top() + 5));
    const int left = panel->geometry().right() + 1 + 8, right = c.right() + 1 - 8;
    title->setGeometry(left, c.top() + 5, right - left, title->height());
    const int top = title->geometry().bottom() + 1;
    area->setGeometry(left, top, right - left, bottom - top);
}

void CMainDlg::LayoutPages() {
    QWidget* area = GetDlgItem(1002);
    if (!area)
        return;
    const QRect r = area->geometry().adjusted(1, 1, -2, -2);
    for (int n = 1; n <= 7; ++n)
        if (platform::gui::CDialogBase* page = Page(n))
            page->setGeometry(r);
}

void CMainDlg::DrawFrames(QPainter& p) {
    QWidget *panel = GetDlgItem(1001), *title = GetDlgItem(1010), *area = GetDlgItem(1002);
    if (!panel || !title || !area)
        return;
    p.setRenderHint(QPainter::Antialiasing, false);
    const QColor edge(0, 100, 100);
    const QRect pr = panel->geometry();
    p.setPen(QPen(edge, 3));
    p.setBrush(QColor(206, 237, 250));
    p.drawRoundedRect(pr, pr.left() / 2.0, pr.top() / 2.0);

    const QRect ar = area->geometry();
    p.fillRect(ar, Qt::white);
    p.setPen(QPen(edge, 2));
    p.drawLine(ar.topLeft(), ar.bottomLeft());
    p.drawLine(ar.bottomLeft(), ar.bottomRight());
    p.drawLine(ar.bottomRight(), ar.topRight());

    const QRect tr = title->geometry();
    p.setPen(QPen(QColor(0, 0, 100), 2));
    p.setBrush(QColor(48, 178, 200));
    p.drawRect(tr);
}

void CMainDlg::DrawTitle(QPainter& p) {
    QWidget* title = GetDlgItem(1010);
    if (!title)
        return;
    QFont font("Verdana");
    font.setPixelSize(25);
    font.setWeight(QFont::Normal);
    font.setStyleHint(QFont::SansSerif);
    p.setFont(font);
    p.setPen(QColor(255, 0, 0));
    p.drawText(title->geometry(), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
               QString::fromStdString(ShownTitle()));
}

} // namespace brellix
