#pragma once
// Windows of the GUI layer. A window handle (HWND) is the address of a QWidget that registered as
// a message receiver; messages posted to it arrive on the UI thread as MessageEvents and are
// handed to its OnMessage. A handle that is not (or no longer) registered receives nothing, so a
// message posted to a window that is gone is dropped, never delivered to freed memory.
#include "platform/Types.h"

#include <QEvent>
#include <QWidget>

namespace platform::gui {

class MessageEvent : public QEvent {
public:
    static const QEvent::Type Type;
    MessageEvent(UINT msg, WPARAM wParam, LPARAM lParam)
        : QEvent(Type), msg(msg), wParam(wParam), lParam(lParam) {}
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
};

// A widget that takes window messages.
class MessageReceiver {
public:
    virtual ~MessageReceiver() = default;
    virtual LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) = 0;
    // The window that owns this one (a page's main window), or null.
    virtual HWND OwnerWindow() const { return nullptr; }
    // Whether the window is shown; answered from any thread.
    virtual bool IsShown() const = 0;
};

inline HWND HwndOf(const QWidget* w) {
    return const_cast<void*>(static_cast<const void*>(w));
}

// Registers a receiver's widget under its handle; the receiver unregisters in its destructor
// (before its widget goes).
void RegisterWindow(QWidget* widget, MessageReceiver* receiver);
void UnregisterWindow(QWidget* widget);
// Hands the messages posted to a window and still queued to it now, on the UI thread.
void DeliverPostedMessages(HWND wnd);
// The registered widget of a handle, or null.
QWidget* WindowOf(HWND wnd);

// Routes the platform's messages, window queries and message boxes to Qt. Called once by each
// program (and by GUI tests) after the QApplication exists.
void Install();

} // namespace platform::gui
