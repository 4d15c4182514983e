#pragma once
// Window messages. A message is delivered to a receiver (a window handle) by whatever sink the
// program installed: the GUI layer routes them to its widgets; tests install their own sink to
// catch what the libraries post. Without a sink a posted message is dropped.
#include "platform/Types.h"

#include <functional>

namespace platform {

enum class Delivery { Post, Send };

// Called for every message; for Delivery::Post it may be called on any thread and must not block.
using MessageSink = std::function<LRESULT(Delivery, HWND, UINT, WPARAM, LPARAM)>;

// Installs the sink and returns the previous one.
MessageSink SetMessageSink(MessageSink sink);

// What the GUI layer tells about its windows (tests install their own). Without them every
// window counts as shown and has no parent.
struct WindowQueries {
    std::function<bool(HWND)> isVisible;
    std::function<HWND(HWND)> parent;
};
WindowQueries SetWindowQueries(WindowQueries queries);

} // namespace platform

// Queues a message for the receiver; FALSE when there is no receiver or no sink.
BOOL PostMessage(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam);
// TRUE when the window is shown.
BOOL IsWindowVisible(HWND wnd);
// The window's parent, or null.
HWND GetParent(HWND wnd);
// Delivers a message and returns the receiver's result; 0 when there is no receiver or no sink.
LRESULT SendMessage(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam);
