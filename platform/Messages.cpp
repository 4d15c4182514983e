/*
 * Routes posted and sent messages through one installed sink and answers window questions through
 * installed queries. PostMessage and SendMessage share Deliver and differ in the delivery kind and
 * in what they return.
 */
#include "platform/Messages.h"

#include "platform/Hook.h"

namespace {
platform::Hook<platform::MessageSink> g_sink;
platform::Hook<platform::WindowQueries> g_windows;

LRESULT Deliver(platform::Delivery how, HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam, bool* delivered) {
    // The sink is called on a copy, outside the hook's lock, so it may itself post messages or
    // install another sink without deadlock.
    platform::MessageSink sink = g_sink.Get();
    *delivered = wnd && sink;
    return *delivered ? sink(how, wnd, msg, wParam, lParam) : 0;
}
} // namespace

namespace platform {
MessageSink SetMessageSink(MessageSink sink) {
    return g_sink.Set(std::move(sink));
}
WindowQueries SetWindowQueries(WindowQueries queries) {
    return g_windows.Set(std::move(queries));
}
} // namespace platform

BOOL IsWindowVisible(HWND wnd) {
    if (!wnd)
        return FALSE;
    auto q = g_windows.Get();
    // With no query installed, a window that is not null counts as visible.
    return !q.isVisible || q.isVisible(wnd) ? TRUE : FALSE;
}

HWND GetParent(HWND wnd) {
    auto q = g_windows.Get();
    return wnd && q.parent ? q.parent(wnd) : nullptr;
}

BOOL PostMessage(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    bool delivered;
    Deliver(platform::Delivery::Post, wnd, msg, wParam, lParam, &delivered);
    return delivered ? TRUE : FALSE;
}

// A result of 0 can come from the receiver or from a message that was not delivered; the caller
// cannot tell which.
LRESULT SendMessage(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    bool delivered;
    return Deliver(platform::Delivery::Send, wnd, msg, wParam, lParam, &delivered);
}
