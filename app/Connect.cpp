/*
 * Lets the user open or end the serial connection to a drive, or look at the drive series offline.
 * The window holds two pages on the same area and shows one at a time; its two buttons switch the
 * page and start or end the connection. A connect checks the settings, opens the port, probes a
 * register and identifies the drive, and the window then posts the result to its owner. The link,
 * the station address and the drive's identity are globals, so a connection outlives this window,
 * and opening it again shows the live connection.
 */
#include "app/Connect.h"

#include "app/DriveIdentity.h"
#include "app/MainWindow.h"
#include "core/AppMessages.h"
#include "core/DriveRegisters.h"
#include "core/DriveState.h"
#include "core/Helpers.h"
#include "core/Ini.h"
#include "core/LanguageManager.h"
#include "core/MultiConnect.h"
#include "core/TextFormat.h"
#include "params/ParamAddress.h"
#include "platform/Dialogs.h"
#include "platform/Messages.h"
#include "platform/Profile.h"
#include "platform/SerialPorts.h"
#include "platform/Time.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>

bool g_ShowStationField = false;

using platform::gui::ControlDef;
using platform::gui::ControlKind;

namespace {

constexpr int kOnlineId = 134, kOfflineId = 136;

std::string SettingsPath() {
    return CIni::DefaultPath();
}

// The serial link is open: a drive is connected.
bool LinkOpen() {
    // Both conditions count: with another connection type selected the answer is false, whatever
    // the port reports.
    return g_MultiConnect.m_ConnectType == CONNECT_RS232 && g_MultiConnect.m_pLink->GetConnectStatus();
}

// The main window still awaits a connection whose port is closed (lost, or closed by a software
// reset): its station is the one it probes when the port is back.
bool ConnectionAwaited() {
    return g_pMainWnd && (g_pMainWnd->HasTimer(TIMER_RECONNECT) || g_pMainWnd->HasTimer(TIMER_RESET_REOPEN));
}

// The five series of the offline page: radio, picture frame, picture, list.
struct OfflineSeries {
    int radio, frame;
    const char* picture;
    // The text member is the language text id of the radio button's label; the other numbers are
    // control ids.
    int list, text;
};
constexpr OfflineSeries kOffline[] = {{1014, 1016, "/PQV.PNG", 1015, 40610},
                                      {1017, 1018, "/ZEL.PNG", 1019, 40611},
                                      {1020, 1021, "/XKQ.PNG", 1200, 40612},
                                      {1023, 1024, "/GLYD.PNG", 1025, 40613},
                                      {1026, 1027, "/NVQ.PNG", 1028, 40614}};

} // namespace

// ---------------------------------------------------------------------------------------------
// The window

CConnect::CConnect() : CMyDialogEx(kPageId, 300, 226) {}

CConnect::~CConnect() {
    // The two pages are members, gone before the page base takes the focus off the window: a
    // control of theirs that has it leaves it while the window is whole.
    if (QWidget* focus = QApplication::focusWidget(); focus && isAncestorOf(focus))
        focus->clearFocus();
}

std::vector<ControlDef> CConnect::ControlTable() {
    return {{1007, ControlKind::PushButton, "", 160, 204, 60, 16},
            {1008, ControlKind::PushButton, "", 228, 204, 60, 16}};
}

BOOL CConnect::OnInitDialog() {
    setWindowTitle(QString::fromStdString(GetLangText(39505)));
    SetDlgItemText(1007, GetLangText(39045));
    SetDlgItemText(1008, GetLangText(39048));
    CreatePages();
    const bool connected = LinkOpen();
    // The button texts double as state: OnConnect and OnOfflineMode compare them with the language
    // texts to learn which action is on offer. Changing a text here or there without the other
    // breaks that test.
    SetDlgItemText(1007, GetLangText(connected ? 39046 : 39045));
    // The offline page cannot be chosen during a connection, so the button that ends the
    // connection stays within reach.
    GetDlgItem(1008)->setEnabled(!connected);
    PlaceOnPageArea();
    return TRUE;
}

void CConnect::CreatePages() {
    // A margin of 5 on three sides, and 55 at the bottom to keep the two buttons free.
    const QRect area = rect().adjusted(5, 5, -5, -55);
    for (platform::gui::CDialogBase* page : {static_cast<platform::gui::CDialogBase*>(&m_OnlinePage),
                                             static_cast<platform::gui::CDialogBase*>(&m_OfflinePage)}) {
        // Qt::Widget makes the page a child inside this window instead of a window of its own.
        // Both pages get the same area, so just one of them may be visible.
        page->setParent(this, Qt::Widget);
        page->Create(this);
        page->setGeometry(area);
    }
    // Starting with the online page agrees with text 39048 on button 1008, from which the first
    // click concludes that it has to switch to offline.
    m_OnlinePage.show();
    m_OfflinePage.hide();
}

void CConnect::OnCommand(int id, int code) {
    if (code != platform::gui::BN_CLICKED)
        return;
    if (id == 1007)
        OnConnect();
    else if (id == 1008)
        OnOfflineMode();
}

void CConnect::OnConnect() {
    // isVisibleTo asks whether the page would show together with this window, so it tells which
    // page is chosen even while the window itself is not on screen.
    if (!m_OnlinePage.isVisibleTo(this))
        return;
    // Disconnect ends the connection whatever the page's fields hold; offered while the port of
    // the connection was lost, it ends the wait for it too.
    const bool disconnect = LinkOpen() || GetDlgItemText(1007) == GetLangText(39046);
    // The comma expression runs Disconnect and yields false, so connected becomes true only after
    // a Connect that returned 1.
    const bool connected = disconnect ? (m_OnlinePage.Disconnect(), false) : m_OnlinePage.Connect() == 1;
    SetDlgItemText(1007, GetLangText(connected ? 39046 : 39045));
    GetDlgItem(1008)->setEnabled(!connected);
    if (connected) {
        PostMessage(OwnerWindow(), WM_DRIVE_CONNECTED, 0, 0);
        m_dwConnectTick = GetTickCount();
        // The timer starts only after a successful connect, to close the window by itself a little
        // later. A window opened on a connection that already exists has no timer and stays open.
        SetTimer(1, 1000);
    } else {
        KillTimer(1);
        // A connect attempt that failed has ended no connection, so the owner is told only after a
        // disconnect.
        if (disconnect)
            PostMessage(OwnerWindow(), WM_DRIVE_DISCONNECTED, 0, 0);
    }
}

void CConnect::OnOfflineMode() {
    // The button names the page it leads to: 39047 is also the title of the online page and 39048
    // that of the offline page. Reading 39048 therefore means that the online page is showing now.
    const bool toOffline = GetDlgItemText(1008) == GetLangText(39048);
    SetDlgItemText(1008, GetLangText(toOffline ? 39047 : 39048));
    m_OnlinePage.setVisible(!toOffline);
    m_OfflinePage.setVisible(toOffline);
    GetDlgItem(1007)->setEnabled(!toOffline);
}

void CConnect::OnTimer(int id) {
    // Closed as a close from outside is: not under a box of the window.
    if (id == 1 && GetTickCount() - m_dwConnectTick > 5000)
        PostMessage(GetSafeHwnd(), platform::gui::WM_CLOSE, 0, 0);
}

void CConnect::OnClose() {
    // Without this, later ticks would go on posting WM_CLOSE, since the time limit stays exceeded.
    KillTimer(1);
    CMyDialogEx::OnClose();
}

// ---------------------------------------------------------------------------------------------
// Online page

COnlineMode::COnlineMode() : CDialogBase(kOnlineId, 290, 165) {}

std::vector<ControlDef> COnlineMode::ControlTable() {
    return {
        {1467, ControlKind::GroupBox, "", 4, 2, 282, 160},
        {1468, ControlKind::Static, "", 12, 16, 74, 10},
        {1009, ControlKind::ComboBox, "", 88, 14, 76, 60},
        {1469, ControlKind::Static, "", 12, 34, 74, 10},
        {1010, ControlKind::ComboBox, "", 88, 32, 76, 60},
        {1011, ControlKind::PushButton, "", 168, 31, 40, 14},
        {1474, ControlKind::Static, "", 12, 52, 74, 10, nullptr, false},
        {1163, ControlKind::Edit, "", 88, 50, 40, 12, nullptr, false},
        {1470, ControlKind::Static, "", 12, 72, 74, 10},
        {1030, ControlKind::Edit, "", 88, 70, 120, 12},
        {1471, ControlKind::Static, "", 12, 88, 74, 10},
        {1031, ControlKind::Edit, "", 88, 86, 120, 12},
        {1314, ControlKind::Static, "", 12, 104, 74, 10},
        {1032, ControlKind::Edit, "", 88, 102, 120, 12},
        {1472, ControlKind::Static, "", 12, 120, 74, 10},
        {1029, ControlKind::Edit, "", 88, 118, 120, 12},
        {1473, ControlKind::Static, "", 12, 136, 74, 10},
        {1033, ControlKind::Edit, "", 88, 134, 120, 12},
        {1012, ControlKind::Static, "", 214, 66, 68, 90},
    };
}

BOOL COnlineMode::OnInitDialog() {
    // Pairs of control id and language text id.
    const std::pair<int, int> texts[] = {{1467, 39047}, {1468, 40620}, {1469, 40621}, {1011, 43745},
                                         {1474, 40622}, {1470, 40630}, {1471, 40600}, {1314, 43740},
                                         {1472, 40633}, {1473, 40634}};
    for (auto [id, text] : texts)
        SetDlgItemText(id, GetLangText(text));
    for (int id : {1030, 1031, 1032, 1029, 1033})
        Item<QLineEdit>(id)->setReadOnly(true);
    ShowStationField(false); // until Ctrl+Alt+D, whatever it was in an earlier opening
    FillConnectTypes();
    if (LinkOpen()) {
        // Opened again on a live connection: the page shows the connection as it was made and
        // what the drive answers now, and changes nothing of it.
        ShowLinkSettings();
        // Whether the drive answers, by the register the connect probes (register 0 is a 32-bit
        // object of the drive's dictionary, whose one-register read answers four bytes).
        if (g_MultiConnect.ReadAddressValue(REQUEST_PRIORITY_NORMAL, REG_SOFTWARE_VERSION) != -1)
            IdentifyDrive(false);
    } else {
        CIni ini;
        ini.SetPathName(SettingsPath().c_str());
        // Station 17 applies when the setting is missing. The field shows the stored number as it
        // is, and Connect checks its range before using it.
        const int station = ini.GetInt("ConnectType", "DeviceId", 17);
        SetDlgItemText(1163, std::to_string(station));
        // A lost connection that is still awaited keeps its station for the drive's return.
        if (!ConnectionAwaited())
            g_StationAddress = static_cast<unsigned char>(station & 0xFF);
    }
    GetDlgItem(1010)->setFocus();
    return TRUE;
}

void COnlineMode::FillConnectTypes() {
    auto* types = Item<QComboBox>(1009);
    types->clear();
    types->addItems({"RS232", "USB"});
    types->setCurrentIndex(0);
    // The list must be filled before LoadConnectSettings, which looks for the stored port among
    // its entries.
    ListSerialPorts();
    LoadConnectSettings();
}

void COnlineMode::ListSerialPorts() {
    auto* ports = Item<QComboBox>(1010);
    ports->clear();
    for (const auto& [n, path] : platform::ListComPorts())
        ports->addItem(QStringLiteral("COM%1").arg(n));
}

void COnlineMode::LoadConnectSettings() {
    // At most five characters come back, as the setting always was read.
    const std::string stored = platform::GetProfileString("COM", "Port", "COM1", SettingsPath()).substr(0, 5);
    auto* types = Item<QComboBox>(1009);
    auto* ports = Item<QComboBox>(1010);
    types->setCurrentIndex(types->count() ? 0 : -1);
    // Index -1 means that there is no port to choose, and Connect then returns 0 without a
    // message.
    ports->setCurrentIndex(ports->count() ? 0 : -1);
    // The user cannot change the type, so the page stays with the first entry, RS232.
    types->setEnabled(false);
    // The whole name must match, so a stored COM1 does not select COM10. When the stored port is
    // not present, the first one listed stays selected.
    int match = ports->findText(QString::fromStdString(stored), Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (match >= 0)
        ports->setCurrentIndex(match);
}

void COnlineMode::OnRefreshPorts() {
    ListSerialPorts();
    LoadConnectSettings();
    // Listing the ports anew selects the stored or the first port, which need not be the one in
    // use, so an open link is put back on display.
    if (LinkOpen())
        ShowLinkSettings();
}

void COnlineMode::ShowLinkSettings() {
    auto* ports = Item<QComboBox>(1010);
    const QString port = QString::fromStdString(g_MultiConnect.m_pLink->GetPortName());
    int at = ports->findText(port, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // The open port can be absent from the list just read; it is added at the top so that the
    // combo box can still show it.
    if (at < 0) {
        ports->insertItem(0, port);
        at = 0;
    }
    ports->setCurrentIndex(at);
    SetDlgItemText(1163, std::to_string(g_StationAddress.load()));
    LockLinkSettings(true);
}

void COnlineMode::LockLinkSettings(bool locked) {
    // Refreshing is locked along with the port and the station, as it would rebuild the list
    // behind the displayed port.
    for (int id : {1010, 1011, 1163})
        EnableDlgItem(id, !locked);
}

void COnlineMode::OnConnectTypeChanged() {
    const std::string type = GetDlgItemText(1009);
    if (type != "RS232" && type != "USB")
        return;
    // Only a serial connection needs a COM port, so the port list and its refresh button follow
    // the type.
    const bool serial = type == "RS232";
    g_MultiConnect.m_ConnectType = serial ? CONNECT_RS232 : CONNECT_USB;
    GetDlgItem(1010)->setEnabled(serial);
    GetDlgItem(1011)->setEnabled(serial);
}

void COnlineMode::OnCommand(int id, int code) {
    if (id == 1011 && code == platform::gui::BN_CLICKED)
        OnRefreshPorts();
    else if (id == 1009 && code == platform::gui::CBN_SELCHANGE)
        OnConnectTypeChanged();
}

// Goes from the page's settings to the drive: type, port, station, opening the port, probe,
// identity. Each step that fails returns 0, and from the probe on a failure also resets the use
// mode and closes the port, so no half-made connection remains.
int COnlineMode::Connect() {
    if (LinkOpen()) {
        Disconnect();
        return 0;
    }
    auto* types = Item<QComboBox>(1009);
    auto* ports = Item<QComboBox>(1010);
    HWND owner = GetSafeHwnd();
    if (types->currentIndex() < 0) {
        MessageBoxExW(owner, "Connect type invalidate!", "Error", MB_ICONWARNING, GetLangId());
        return 0;
    }
    const std::string type = types->currentText().toStdString();
    g_MultiConnect.m_ConnectType = type == "USB"        ? CONNECT_USB
                                   : type == "ETHERCAT" ? CONNECT_ETHERCAT
                                                        : CONNECT_RS232;
    if (ports->currentIndex() < 0)
        return 0;
    std::string port = ports->currentText().toStdString();
    while (!port.empty() && port.back() == ' ')
        port.pop_back();
    // The number starts at the fourth character: COM7 gives 7. A name of three characters or fewer
    // gives an empty text and so 0.
    const int number = std::atoi(port.size() > 3 ? port.c_str() + 3 : "");
    // Type and port are stored before the attempt, so the next opening offers them again even if
    // this connect fails.
    platform::WriteProfileString("ConnectType", "Type", type, SettingsPath());
    platform::WriteProfileString("COM", "Port", port, SettingsPath());

    // The station: 1..247, the Modbus range of a drive.
    const std::string stationText = GetDlgItemText(1163);
    // A text that does not begin with a number gives 0, which the range check refuses. The field
    // is read whether or not it is visible.
    const int station = std::atoi(stationText.c_str());
    if (station < 1 || station > 247) {
        MessageBoxExW(owner, GetLangText(97103), GetLangText(39115), MB_ICONWARNING, GetLangId());
        return 0;
    }
    g_StationAddress = static_cast<unsigned char>(station);
    // Reached only when type, port and station are accepted, so a refused entry does not call off
    // a reconnect that the main window is waiting for.
    if (g_pMainWnd)
        g_pMainWnd->StopReconnect();

    CQVCOM& link = *g_MultiConnect.m_pLink;
    const bool serial = g_MultiConnect.m_ConnectType == CONNECT_RS232;
    link.ConfigCom(static_cast<unsigned char>(number), static_cast<short>(38400));
    if (serial)
        link.SetReceiveTimeOut(100);
    g_MultiConnect.ResetQueue();
    // Only the serial type goes on to open a port; for the others the attempt ends here as not
    // connected.
    if (!serial)
        return 0;
    if (!link.OpenCom()) {
        MessageBoxExW(owner, Format(GetLangText(97102), port), GetLangText(39115), MB_ICONWARNING,
                      GetLangId());
        return 0;
    }
    // The use mode is set ahead of the first read, and the failure branch below takes it back.
    link.SetCurrentUseMode(USE_MODE_ONLINE);
    const short probe = g_MultiConnect.ReadAddressValue(REQUEST_PRIORITY_NORMAL, REG_SOFTWARE_VERSION);
    // Besides -1, the value of a failed read, a version of 0 counts as no answer.
    const bool answered = probe != -1 && probe != 0;
    // A drive that cannot be identified is no connection either.
    if (!answered || !IdentifyDrive()) {
        link.SetCurrentUseMode(USE_MODE_OFFLINE);
        g_MultiConnect.CloseCom();
        // When the drive answered but could not be identified, IdentifyDrive has already shown its
        // own message, so a second box is avoided.
        if (!answered)
            MessageBoxExW(owner, GetLangText(39116), GetLangText(39115), MB_ICONWARNING, GetLangId());
        return 0;
    }
    ShowLinkSettings();
    return link.GetConnectStatus();
}

void COnlineMode::Disconnect() {
    // OnConnect also comes here when the port is already lost, so the clearing and unlocking below
    // must not depend on an open link.
    g_MultiConnect.m_pLink->CloseCom();
    // No drive is connected any more: its identity goes with it, and the settings are the user's
    // again for the next connect.
    for (int id : {1030, 1031, 1032, 1029, 1033})
        SetDlgItemText(id, "");
    LockLinkSettings(false);
}

// The identification block alone decides the result. It is read before any field or global is
// written, so a return of 0 leaves both as they were; the reads that follow do not affect the
// result.
int COnlineMode::IdentifyDrive(bool fillDriveState) {
    const std::optional<DriveIdentityKey> key = ReadDriveIdentityKey();
    if (!key) {
        MessageBoxExW(GetSafeHwnd(), GetLangText(39102), GetLangText(39100), MB_ICONWARNING, GetLangId());
        return 0;
    }
    const DriveIdText id = key->IdText();
    SetDlgItemText(1030, GetSeriesText(key->driveType));
    SetDlgItemText(1031, id.Shown());
    // The type name is looked up by motor number and encoder resolution together, so both are read
    // first.
    const int motor =
        g_MultiConnect.ReadAddressValue32Bit(REQUEST_PRIORITY_NORMAL, PARAM_ADDRESS_RULE(7, 15));
    const int encoder =
        g_MultiConnect.ReadAddressValue32Bit(REQUEST_PRIORITY_NORMAL, PARAM_ADDRESS_RULE(7, 16));
    SetDlgItemText(1032, GetMotorTypeName(motor, encoder));
    // The low byte counts the inputs and the high byte the outputs: 0x0408 shows as IN:8,OUT:4.
    // The unsigned type keeps the shifted value from turning negative when the top bit is set.
    const auto io =
        static_cast<std::uint16_t>(g_MultiConnect.ReadAddressValue(REQUEST_PRIORITY_NORMAL, REG_IO_COUNT));
    SetDlgItemText(1029, Format("IN:%d,OUT:%d", io & 0xFF, io >> 8));
    const short version = g_MultiConnect.ReadAddressValue(REQUEST_PRIORITY_NORMAL, REG_SOFTWARE_VERSION);
    // The register holds hundredths: 123 shows as 1.23.
    SetDlgItemText(1033, Format("%.2f", version / 100.0));
    if (fillDriveState) {
        // The identity is kept, so that a reconnect can tell whether the same drive answers again.
        g_ConnectedDrive = *key;
        g_DriveType = key->driveType;
        // The global takes the bare model, while field 1031 shows the variant as well.
        g_DriveModel = id.model;
        g_ParamTableExtName = GetParamTableExtName(key->dbExtCode);
        g_HelpBookPath = GetHelpBookPath(key->dbExtCode);
    }
    return 1;
}

void COnlineMode::ShowStationField(bool show) {
    GetDlgItem(1474)->setVisible(show);
    GetDlgItem(1163)->setVisible(show);
}

bool COnlineMode::PreTranslateKey(const QKeyEvent& key) {
    // Ctrl+Alt+D in any control of the page toggles the station field; the key goes on.
    const Qt::KeyboardModifiers both = Qt::ControlModifier | Qt::AltModifier;
    if (key.key() == Qt::Key_D && (key.modifiers() & both) == both) {
        g_ShowStationField = !g_ShowStationField;
        ShowStationField(g_ShowStationField);
    }
    return false;
}

void COnlineMode::paintEvent(QPaintEvent* e) {
    // The base class paints first so that the picture lies on top. Control 1012 supplies its
    // position; a picture that cannot be loaded leaves the place empty.
    CDialogBase::paintEvent(e);
    QPainter p(this);
    if (QWidget* frame = GetDlgItem(1012))
        DrawPng(&p, GetPicDir() + "/DriverPic.PNG", frame->x(), frame->y());
}

// ---------------------------------------------------------------------------------------------
// Offline page

COfflineMode::COfflineMode() : CDialogBase(kOfflineId, 290, 165) {}

std::vector<ControlDef> COfflineMode::ControlTable() {
    std::vector<ControlDef> controls{{1466, ControlKind::GroupBox, "", 4, 2, 282, 160}};
    // Five columns 55 apart start at 10, 65, 120, 175 and 230. The last radio button ends at 285,
    // just inside the group box, whose right edge is at 286; a sixth column would not fit.
    int x = 10;
    for (const OfflineSeries& s : kOffline) {
        controls.push_back(
            {s.radio, ControlKind::RadioButton, "", x, 14, 55, 12}); // the column's whole width
        controls.push_back({s.frame, ControlKind::Static, "", x, 30, 52, 90});
        controls.push_back({s.list, ControlKind::ComboBox, "", x, 126, 52, 60});
        x += 55;
    }
    return controls;
}

BOOL COfflineMode::OnInitDialog() {
    SetDlgItemText(1466, GetLangText(39048));
    for (const OfflineSeries& s : kOffline)
        SetDlgItemText(s.radio, GetLangText(s.text));
    // The first series of the table is preselected, which also disables the other four lists.
    OnSelectSeries(1014);
    return TRUE;
}

void COfflineMode::OnCommand(int id, int code) {
    if (code == platform::gui::BN_CLICKED)
        for (const OfflineSeries& s : kOffline)
            if (s.radio == id)
                OnSelectSeries(id);
}

void COfflineMode::OnSelectSeries(int radio) {
    // Every row is set on each call, so exactly the chosen radio button is checked and only its
    // list is enabled. The id must be one from the table; another would clear them all.
    for (const OfflineSeries& s : kOffline) {
        Item<QRadioButton>(s.radio)->setChecked(s.radio == radio);
        GetDlgItem(s.list)->setEnabled(s.radio == radio);
    }
}

void COfflineMode::paintEvent(QPaintEvent* e) {
    CDialogBase::paintEvent(e);
    QPainter p(this);
    // The picture frames are empty controls that mark where each picture goes.
    for (const OfflineSeries& s : kOffline)
        if (QWidget* frame = GetDlgItem(s.frame))
            DrawPng(&p, GetPicDir() + s.picture, frame->x(), frame->y());
}
