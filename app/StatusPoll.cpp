// The main window's watch over the connected drive: reading its parameters after a connection,
// the 200 ms status poll, the serial reconnect after the port vanished, the software reset.
#include "app/DriveIdentity.h"
#include "app/MainWindow.h"
#include "core/AppMessages.h"
#include "core/DriveRegisters.h"
#include "core/DriveState.h"
#include "core/Ini.h"
#include "core/LanguageManager.h"
#include "core/MultiConnect.h"
#include "core/SerialPortList.h"
#include "core/TextFormat.h"
#include "platform/Dialogs.h"
#include "platform/Messages.h"
#include "platform/SerialPorts.h"
#include "platform/Time.h"

namespace {
// "%s" the port, the drive found there and the drive of the connection.
constexpr int TEXT_ANOTHER_DRIVE = 97602;
} // namespace

LRESULT CVrmPrjDlg::OnDriveConnected() {
    // A reading of an earlier connection stops before the definitions change under it.
    m_reader.Stop();
    LoadParameterTable();
    m_reader.Start(GetSafeHwnd());
    RebuildNavigateTree();
    // This connection replaces a lost one that was still awaited, and a reset's pending reopen:
    // either would drop the new connection's requests from the queue.
    KillTimer(TIMER_RECONNECT);
    KillTimer(TIMER_RESET_REOPEN);
    m_resetPause.reset();
    StartStatusPoll();
    EnumSerialPorts(m_connectPorts, m_freePorts, m_busyPorts);
    // The adapter of this connection, by what stays the same when it is plugged back in.
    m_portIdentity = platform::ComPortIdentity(g_MultiConnect.m_pLink->GetPortName());
    return 0;
}

LRESULT CVrmPrjDlg::OnDriveDisconnected() {
    // The user ended the connection: back to the state before any connection, not a loss.
    KillTimer(TIMER_STATUS_POLL);
    KillTimer(TIMER_RECONNECT);
    // A drive command that rests the poll meanwhile does not start it again when it ends, and a
    // software reset under way does not open the port again.
    m_bPollResume = false;
    m_bReopenAfterReset = false;
    TellPagesLink(false);
    InitStatusItems();
    g_DriveModel = GetLangText(40208);
    RebuildNavigateTree();
    DrawStatusBar();
    return 0;
}

void CVrmPrjDlg::PollDriveStatus() {
    // A read that failed shows no value in its field.
    const short status = g_MultiConnect.ReadAddressValue(REQUEST_PRIORITY_POLL, REG_STATUS_WORD);
    g_StatusWord = static_cast<std::uint16_t>(status);
    if (status == -1)
        m_ServoItem = {"", 1};
    else if (status & STATUS_SERVO_ENABLED)
        m_ServoItem = {GetLangText(39510), 0};
    else
        m_ServoItem = {GetLangText(39511), 1};

    const int alarm = g_MultiConnect.ReadAddressValue32Bit(REQUEST_PRIORITY_POLL, REG_ALARM_CODE);
    g_AlarmCode = static_cast<std::int16_t>(alarm & 0xFFFF);
    if (g_AlarmCode == -1) {
        m_AlarmItem = {"", 0};
    } else {
        const std::string alarmText = GetAlarmText(g_AlarmCode);
        m_AlarmItem = {GetLangText(40105) + ":" + alarmText,
                       (g_AlarmCode & 0xFFF) && !alarmText.empty() ? 1 : 0};
    }

    if (status == -1 || g_AlarmCode == -1) {
        ++m_nPollFailures;
        m_nPollSuccesses = 0;
    } else {
        ++m_nPollSuccesses;
        m_nPollFailures = 0;
    }
    if (m_nPollSuccesses >= 1) {
        m_ConnectionItem = {GetLangText(39500), 0};
        TellPagesLink(true);
    } else if (m_nPollFailures >= 3) {
        m_ConnectionItem = {GetLangText(39502), 1};
        TellPagesLink(false);
        OnConnectionLost();
    }
}

void CVrmPrjDlg::TellPagesLink(bool up) {
    if (m_bLinkShownLost == !up)
        return;
    m_bLinkShownLost = !up;
    // The reads that rest while the drive was silent come back at once.
    if (up)
        CDrivePoll::ResumeAll();
    // Posted: each page hears it in a message of its own, not inside the poll.
    for (CMyDialogEx* page : m_pages)
        PostMessage(page->GetSafeHwnd(), WM_LINK_STATE, up ? 1 : 0, 0);
}

void CVrmPrjDlg::OnConnectionLost() {
    Sleep(500); // the port set of an unplugged adapter needs a moment to change
    // The port is still ours while the adapter is there and our link holds it; when it opens
    // freely, the adapter was unplugged and is back under a device our link no longer has open.
    if (AdapterStillHeld(m_portIdentity, m_lossPorts, m_freePorts, m_busyPorts))
        return;
    g_MultiConnect.CloseCom();
    KillTimer(TIMER_STATUS_POLL);
    KillTimer(TIMER_RECONNECT);
    SetTimer(TIMER_RECONNECT, 500);
}

void CVrmPrjDlg::ReconnectSerialPort() {
    // Only the adapter of the lost connection is tried, under whatever number it has now; other
    // devices are never probed.
    const int port = PresentPortOf(m_portIdentity, m_currentPorts, m_freePorts, m_busyPorts);
    if (port == 0)
        return;
    CQVCOM& link = *g_MultiConnect.m_pLink;
    link.ConfigCom(static_cast<unsigned char>(port), static_cast<short>(38400));
    g_MultiConnect.ResetQueue();
    // Until the drive is known to be the one that was lost, work of the pages that goes on meanwhile
    // does not reach it.
    struct IdentityCheck {
        IdentityCheck() { g_MultiConnect.HoldForIdentityCheck(); }
        ~IdentityCheck() { g_MultiConnect.ReleaseIdentityCheck(); }
    } check;
    if (g_MultiConnect.m_ConnectType != CONNECT_RS232 || !link.OpenCom())
        return;
    // Pr0.00 answers when a drive is there; bit 15 of its low word set counts as none.
    const int probe = g_MultiConnect.ReadAddressValue32Bit(REQUEST_PRIORITY_POLL, 1);
    if (static_cast<std::int16_t>(probe & 0xFFFF) < 0) {
        g_MultiConnect.CloseCom();
        return;
    }
    // Another drive may now be behind the adapter: everything this connection loaded (parameter
    // definitions, tree, tables) is the first drive's, so only that drive is taken back.
    const std::optional<DriveIdentityKey> found = ReadDriveIdentityKey();
    switch (MatchConnectedDrive(found)) {
    case DriveMatch::Unknown: // not read whole: try again at the next tick
        g_MultiConnect.CloseCom();
        return;
    case DriveMatch::Other:
        EndWithAnotherDrive(found->IdText().Shown());
        return;
    case DriveMatch::Same:
        break;
    }
    KillTimer(TIMER_RECONNECT);
    StartStatusPoll();
    EnumSerialPorts(m_connectPorts, m_freePorts, m_busyPorts);
}

void CVrmPrjDlg::EndWithAnotherDrive(const std::string& otherModel) {
    const std::string port = g_MultiConnect.m_pLink->GetPortName();
    const std::string connectedModel = g_ConnectedDrive.IdText().Shown();
    g_MultiConnect.CloseCom();
    OnDriveDisconnected();
    // The open pages and tool windows hold the first drive's values and follow its tables: their
    // work stops and they close with its connection, so that none of it goes to the drive
    // connected next (the scope and the alarm window hide, as they do on every close, keeping
    // what they read for the user).
    const std::vector<CMyDialogEx*> pages(m_pages.begin(), m_pages.end());
    for (CMyDialogEx* page : pages)
        page->CloseForDriveGone();
    MessageBoxExW(GetSafeHwnd(), Format(GetLangText(TEXT_ANOTHER_DRIVE), port, otherModel, connectedModel),
                  GetLangText(39100), MB_OK | MB_ICONWARNING, GetLangId());
}

void CVrmPrjDlg::StartStatusPoll() {
    if (m_nPollPauses > 0) {
        m_bPollResume = true;
        return;
    }
    // A poll started anew reads at once, whatever silence the last one met.
    m_statusPoll.Resume();
    KillTimer(TIMER_STATUS_POLL);
    SetTimer(TIMER_STATUS_POLL, 200);
}

void CVrmPrjDlg::OnSoftwareReset() {
    if (HasTimer(TIMER_RESET_REOPEN))
        return; // a reset is under way
    if (MessageBoxExW(GetSafeHwnd(), GetLangText(39114), GetLangText(39113), MB_YESNO | MB_ICONEXCLAMATION,
                      GetLangId()) != IDYES)
        return;
    CIni ini;
    ini.SetPathName(CIni::DefaultPath().c_str());
    const int timeout = ini.GetInt("ConnectType", "ResetReconnectionTimeout", 5000);
    g_MultiConnect.WriteAddressValue(REG_SOFTWARE_RESET, static_cast<short>(SOFTWARE_RESET_GUARD));
    // Only a port the reset closed is opened again: without a connection there is nothing to
    // reopen, and a lost connection is the reconnect's to mend.
    m_bReopenAfterReset =
        g_MultiConnect.m_ConnectType == CONNECT_RS232 && g_MultiConnect.m_pLink->GetConnectStatus();
    if (g_MultiConnect.m_ConnectType == CONNECT_RS232)
        g_MultiConnect.m_pLink->CloseCom();
    // The drive restarts: what the pages show of its state is not known until it answers again.
    if (m_bReopenAfterReset)
        TellPagesLink(false);
    // The window stays responsive while the drive restarts; the status poll rests meanwhile, so
    // that the closed port is not taken for a lost connection.
    m_resetPause = std::make_unique<CStatusPollPause>(this);
    SetTimer(TIMER_RESET_REOPEN, std::max(0, timeout));
}

void CVrmPrjDlg::ReopenAfterReset() {
    KillTimer(TIMER_RESET_REOPEN);
    g_MultiConnect.ResetQueue();
    if (m_bReopenAfterReset && g_MultiConnect.m_ConnectType == CONNECT_RS232)
        g_MultiConnect.m_pLink->OpenCom();
    m_resetPause.reset(); // the poll starts again if it ran before
}
