/*
 * Runs the connection page: it fills the combos, checks the chosen port, baud rate and device, and
 * opens or closes the shared link g_Link. One button does both, and the link's connect status
 * decides which. After opening, the drive's identity is read into globals, and only a positive
 * driver code counts as a connection; otherwise the port is closed again. Online and offline
 * starts both end by posting WM_LINK_READY to the owner, so the globals must be set before that
 * message is handled.
 */
#include "brellix/Connect.h"

#include "brellix/Globals.h"
#include "brellix/ZelRegisters.h"
#include "core/Helpers.h"
#include "core/Ini.h"
#include "core/LanguageManager.h"
#include "core/TextFormat.h"
#include "platform/Dialogs.h"
#include "platform/Messages.h"
#include "platform/SerialPorts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QResizeEvent>

#include <tuple>

namespace brellix {

using platform::gui::ControlDef;
using platform::gui::ControlKind;

namespace {

// An 8-bit text of at most size - 1 characters, as the link's settings take it.
std::string ToAnsiText(const std::string& text, std::size_t size = 10) {
    std::string ansi = WideToAnsi(text);
    // One place of `size` is kept for a terminator, so the default of 10 passes nine characters:
    // "115200" goes through whole.
    if (ansi.size() > size - 1)
        ansi.resize(size - 1);
    return ansi;
}

} // namespace

CConnect::CConnect() : CDialogBase(kDialogId, 329, 223) {}

std::vector<ControlDef> CConnect::ControlTable() {
    return {
        {1025, ControlKind::Static, "", 90, 36, 44, 10},
        {1026, ControlKind::Static, "", 91, 60, 44, 10},
        {1027, ControlKind::Static, "", 90, 84, 44, 10},
        {1006, ControlKind::ComboBox, "", 138, 34, 57, 80},
        {1007, ControlKind::ComboBox, "", 138, 58, 57, 60},
        {1008, ControlKind::ComboBox, "", 138, 81, 57, 80},
        {1066, ControlKind::CheckBox, "", 202, 34, 120, 12},
        {1009, ControlKind::PushButton, "", 138, 112, 57, 16},
        {1000, ControlKind::DefPushButton, "", 138, 137, 57, 16},
    };
}

BOOL CConnect::OnInitDialog() {
    SetDlgItemText(1025, GetLangText(40200));
    SetDlgItemText(1026, GetLangText(40201));
    SetDlgItemText(1027, GetLangText(40202));
    SetDlgItemText(1066, GetLangText(43981));
    SetDlgItemText(1009, GetLangText(40203));
    SetDlgItemText(1000, GetLangText(39045));

    CIni ini;
    ini.SetPathName(CIni::DefaultPath().c_str());
    // The offline button appears only if the ini file's ConnectType section enables it.
    ShowDlgItem(1009, ini.GetBool("ConnectType", "OfflineMode"));

    // Text can be typed into these combos, so OnConnect checks it against the list through
    // SelectedItemText.
    for (int id : {1006, 1007, 1008})
        Item<QComboBox>(id)->setEditable(true);
    auto* baud = Item<QComboBox>(1007);
    baud->addItems({"38400", "115200"});
    baud->setCurrentIndex(0);
    auto* device = Item<QComboBox>(1008);
    for (int n = 1; n <= 63; ++n)
        device->addItem(QString::number(n));
    device->setCurrentIndex(0);
    ListSerialPorts();
    return TRUE;
}

void CConnect::ListSerialPorts() {
    auto* ports = Item<QComboBox>(1006);
    ports->clear();
    for (const auto& [n, path] : platform::ListComPorts())
        ports->addItem(QStringLiteral("COM%1").arg(n));
    // With no ports found nothing is selected, and OnConnect then asks for the port field.
    ports->setCurrentIndex(ports->count() ? 0 : -1);
}

void CConnect::OnEnumerateAll() {
    if (IsDlgButtonChecked(1066) == platform::gui::BST_CHECKED) {
        // This list does not depend on which ports the machine reports; unticking the box goes
        // back to the reported ones.
        auto* ports = Item<QComboBox>(1006);
        ports->clear();
        for (int n = 1; n <= 19; ++n)
            ports->addItem(QStringLiteral("COM%1").arg(n));
        ports->setCurrentIndex(0);
    } else {
        ListSerialPorts();
    }
}

void CConnect::OnCommand(int id, int code) {
    if (code != platform::gui::BN_CLICKED)
        return;
    if (id == 1000)
        OnConnect();
    else if (id == 1009)
        OnOffline();
    else if (id == 1066)
        OnEnumerateAll();
}

void CConnect::Refresh() {
    SetDlgItemText(1000, GetLangText(g_Link.GetConnectStatus() ? 39046 : 39045));
}

bool CConnect::SelectedItemText(int id, std::string& text) const {
    auto* combo = Item<QComboBox>(id);
    // The shown text is looked up rather than the current index, because typing in an editable
    // combo can leave the index on another item. The match is exact, so "5" does not match "15".
    const int item = combo->findText(combo->currentText(), Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (item < 0)
        return false;
    text = combo->itemText(item).toStdString();
    return true;
}

// Connects or disconnects, depending on the link's status when it is called. The fields are
// checked in both cases, so a disconnect also needs three valid entries.
void CConnect::OnConnect() {
    std::string port, baud, device;
    // Nothing to connect with: an empty port list, or a typed text that is none of the items
    // ("12ab" as the device): the field is named, and nothing is tried.
    for (const auto& [combo, label, text] :
         {std::tuple{1006, 1025, &port}, std::tuple{1007, 1026, &baud}, std::tuple{1008, 1027, &device}}) {
        if (SelectedItemText(combo, *text))
            continue;
        // Only the first field that fails is focused and named; its label text fills the message.
        if (QWidget* w = GetDlgItem(combo))
            w->setFocus(Qt::OtherFocusReason);
        MessageBoxExW(GetSafeHwnd(), Format(GetLangText(40210), GetDlgItemText(label)), GetLangText(40207),
                      MB_ICONEXCLAMATION, GetLangId());
        return;
    }
    // A disconnect stops the drive's test first, while the link still reaches the drive the test
    // runs on (before the station and the line take what the fields show now).
    if (g_Link.GetConnectStatus())
        SendMessage(Owner() ? Owner()->GetSafeHwnd() : nullptr, WM_LINK_CLOSING, 0, 0);
    // The text is one of the items 1 to 63, so the mask leaves its value unchanged. The station
    // must be set before the register reads below, which address it.
    g_StationAddress = static_cast<unsigned char>(ReadDecimalPrefix(device) & 0xFF);
    const std::string portText = ToAnsiText(port), baudText = ToAnsiText(baud);
    g_Link.ConfigCom(portText.c_str(), baudText.c_str(), "8", "NONE", "1");
    g_Link.SetReceiveTimeOut(kReceiveTimeOutMs);

    if (g_Link.GetConnectStatus()) {
        // Disconnect; the drive-state globals keep their values, the watchdog stops at its next tick.
        SetDlgItemText(1000, GetLangText(g_Link.CloseCom() ? 39045 : 39046));
        return;
    }
    // A port that does not open only resets the button's label; the message box further down is
    // for a port that opened without a usable driver code.
    if (!g_Link.OpenCom()) {
        SetDlgItemText(1000, GetLangText(39045));
        return;
    }
    g_Link.SetCurrentUseMode(USE_MODE_ONLINE);
    g_OfflineMode = false;
    g_ZelDriverCode = g_Link.ReadAddressValue(g_StationAddress, ZEL_REG_DRIVER_CODE);
    const short features = g_Link.ReadAddressValue(g_StationAddress, ZEL_REG_FEATURE_MASK);
    // A result of -1 would set every bit of the mask, so it becomes 0, meaning no features.
    g_FeatureMask = features == -1 ? 0 : static_cast<std::int32_t>(features);
    const short protocol = g_Link.ReadAddressValue(g_StationAddress, ZEL_REG_PROTOCOL_VERSION);
    // Anything below 300, negative results included, counts as 200: 250 becomes 200, while 300 and
    // 310 stay as read.
    g_ProtocolVersion = protocol < 300 ? 200 : protocol;

    if (g_ZelDriverCode > 0) {
        // The baud text is recorded only now that the drive has given its code, so a failed
        // attempt leaves the previous text in place.
        g_LinkBaudText = baudText;
        // Posted rather than sent, so the owner handles it from the message loop after this
        // handler has moved on; the closing notice above is sent because it must finish before the
        // link changes.
        PostMessage(Owner() ? Owner()->GetSafeHwnd() : nullptr, WM_LINK_READY, kLinkReadyTag, 0);
        SetDlgItemText(1000, GetLangText(39046));
        return;
    }
    g_Link.CloseCom();
    MessageBoxExW(GetSafeHwnd(), GetLangText(40206), GetLangText(40207), MB_ICONEXCLAMATION, GetLangId());
}

void CConnect::OnOffline() {
    // Code 0 stands for no drive; the owner gets the same message as after a connection and can
    // tell the cases apart by g_OfflineMode.
    g_ZelDriverCode = 0;
    g_OfflineMode = true;
    g_Link.SetCurrentUseMode(USE_MODE_OFFLINE);
    PostMessage(Owner() ? Owner()->GetSafeHwnd() : nullptr, WM_LINK_READY, kLinkReadyTag, 0);
}

void CConnect::resizeEvent(QResizeEvent* e) {
    CDialogBase::resizeEvent(e);
    if (e->size().width() > 0 && e->size().height() > 0)
        LayoutControls();
}

void CConnect::LayoutControls() {
    QWidget *port = GetDlgItem(1006), *baud = GetDlgItem(1007), *device = GetDlgItem(1008),
            *portLabel = GetDlgItem(1025), *baudLabel = GetDlgItem(1026), *deviceLabel = GetDlgItem(1027),
            *all = GetDlgItem(1066), *offline = GetDlgItem(1009), *connect = GetDlgItem(1000);
    // A resize can come before the controls exist, so nothing is moved until all nine are there.
    for (QWidget* w : {port, baud, device, portLabel, baudLabel, deviceLabel, all, offline, connect})
        if (!w)
            return;
    const QRect c = rect();
    // QRect::right() is left + width - 1, hence the + 1. A page 400 wide with a combo 80 wide
    // gives 400 / 2 - 40 = 160.
    const int left = (c.left() + c.right() + 1) / 2 - device->width() / 2;
    device->move(left, (c.top() + c.bottom() + 1) / 2 - device->height() / 2);
    // The device combo sits at the centre and the others are stacked upward from it, so each move
    // needs the position set just before.
    baud->move(left, device->y() - m_nGapY - baud->height());
    port->move(left, baud->y() - m_nGapY - port->height());
    const int labelLeft = left - m_nGapX - deviceLabel->width();
    deviceLabel->move(labelLeft, device->y() + 2);
    baudLabel->move(labelLeft, baud->y() + 2);
    portLabel->move(labelLeft, port->y() + 2);
    all->move(port->geometry().right() + 1 + m_nGapX, port->y() + 3);
    // Twice the row gap, 40 pixels, sets the buttons apart from the fields.
    offline->move(left, device->geometry().bottom() + 1 + 2 * m_nGapY);
    connect->move(left, offline->geometry().bottom() + 1 + m_nGapY);
}

} // namespace brellix
