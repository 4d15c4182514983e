#pragma once
// Window messages of the main program (all above WM_USER).
#include "platform/Types.h"

constexpr UINT WM_SCOPE_COLOUR_CHANGED = 0x4C8; // from the scope plot: wParam the channel 1..4, lParam the colour
constexpr UINT WM_PAGE_SYSCOMMAND = 0x7E9;  // wParam the page, lParam SC_MAXIMIZE
constexpr UINT WM_PROGRESS = 0x7EA;         // wParam the position, lParam the range
constexpr UINT WM_LIST_CELL_EDITED = 0x7EB; // wParam the row, lParam the value column
constexpr UINT WM_START_DOWNLOAD = 0x7EC;
constexpr UINT WM_PAGE_AREA_MOVED = 0x7EE; // wParam, lParam the page area's left and top
constexpr UINT WM_LONG_PRESS_DOWN = 0x7F0; // wParam the button's control id
constexpr UINT WM_LONG_PRESS_UP = 0x7F1;   // wParam the button's control id
constexpr UINT WM_DRIVE_CONNECTED = 0x7F3;
constexpr UINT WM_DRIVE_DISCONNECTED = WM_USER + 970; // the user ended the connection
constexpr UINT WM_PAGE_CLOSED = 0x7FC; // wParam the page
constexpr UINT WM_OPEN_IO_SETTING = 0x7FD;
constexpr UINT WM_WORK_DONE = WM_USER + 960; // from a page's worker: wParam the work's kind, lParam its run
// From the main window to its pages: wParam 0 the connection is shown lost (or was ended), 1 the
// drive answers again.
constexpr UINT WM_LINK_STATE = WM_USER + 971;
