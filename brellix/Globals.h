#pragma once
// Brellix's link and the state of the connected drive, shared by the main dialog and its pages.
// Only the UI thread writes the drive-state values; worker threads read them.
#include "link/QVCOM.h"
#include "platform/Types.h"

#include <atomic>
#include <cstdint>
#include <string>

namespace brellix {

// Posted by the connection page to the main dialog when a link is ready (wParam kLinkReadyTag).
// The link library's report message has the same number; brellix registers no report window.
constexpr UINT WM_LINK_READY = WM_USER + 1000;
constexpr WPARAM kLinkReadyTag = 1000;
// Sent by the connection page to the main dialog before the user's disconnect closes the link:
// a test the drive runs is stopped first.
constexpr UINT WM_LINK_CLOSING = WM_USER + 1003;

// Timers of the main dialog.
constexpr int TIMER_LINK_WATCHDOG = 1;  // every 2000 ms: does the drive still answer?
constexpr int TIMER_LINK_RECONNECT = 2; // every 500 ms after the port vanished: is it back?
constexpr int kWatchdogMs = 2000;
constexpr int kReconnectMs = 500;

// The pages of the main dialog, as CMainDlg::ShowPage takes them.
enum MAIN_PAGE {
    MAIN_PAGE_CONNECT = 1,
    MAIN_PAGE_PARAMETER = 2,
    MAIN_PAGE_RUN_TEST = 3,
    MAIN_PAGE_INFO = 4,
    MAIN_PAGE_ALARM = 5,
    MAIN_PAGE_OBJECT = 6,
    MAIN_PAGE_REGISTER = 7,
};

// Receive window of every transaction once connected.
constexpr unsigned short kReceiveTimeOutMs = 500;

// The one link of the program, for its whole run.
extern CQVCOM g_Link;

extern unsigned char g_StationAddress; // station of the drive, first argument of every link call
extern std::int16_t g_ZelDriverCode;   // drive code read at connect; 0 offline
extern std::int16_t g_ProtocolVersion; // 200 or the drive's version from 300 on
extern std::int32_t g_FeatureMask;     // ZEL_FEATURE_* bits read at connect
extern std::int16_t g_SamplePoints;    // points per channel of the buffered sampling
extern std::string g_DriverTypeName;   // drive type of the DriverTable row, or text 40506
extern std::string g_ParaTableName;    // parameter table of the connected drive
extern bool g_OfflineMode;             // the user chose the offline mode (until a connection)
// The parameter table named before any drive was identified. A drive without a DriverTable row
// gets it back: the table of the drive identified before would have the parameter page list (and
// a download write) registers of another drive.
std::string StartParaTableName();
// Baud rate text of the last connection made by the user: a reconnection after the port vanished
// reopens at it.
extern std::string g_LinkBaudText;

// The program has begun to end (Exit, Esc, the close button): from then on no page shows a box,
// which would stay alone on the screen once the main window is gone.
extern std::atomic<bool> g_ProgramEnding;

} // namespace brellix
