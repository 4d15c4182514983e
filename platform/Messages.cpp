#include "platform/Messages.h"

#include <mutex>

namespace {
std::mutex g_sinkLock;
platform::MessageSink g_sink;
platform::WindowQueries g_windows;

LRESULT Deliver(platform::Delivery how, HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam, bool* delivered) {
    platform::MessageSink sink;
    {
        std::lock_guard<std::mutex> lock(g_sinkLock);
        sink = g_sink;
    }
    *delivered = false;
    if (!wnd || !sink)
        return 0;
    *delivered = true;
    return sink(how, wnd, msg, wParam, lParam);
}
} // namespace

namespace platform {
MessageSink SetMessageSink(MessageSink sink) {
    std::lock_guard<std::mutex> lock(g_sinkLock);
    std::swap(g_sink, sink);
    return sink;
}
WindowQueries SetWindowQueries(WindowQueries queries) {
    std::lock_guard<std::mutex> lock(g_sinkLock);
    std::swap(g_windows, queries);
    return queries;
}
} // namespace platform

namespace {
platform::WindowQueries Queries() {
    std::lock_guard<std::mutex> lock(g_sinkLock);
    return g_windows;
}
} // namespace

BOOL IsWindowVisible(HWND wnd) {
    if (!wnd)
        return FALSE;
    auto q = Queries();
    return !q.isVisible || q.isVisible(wnd) ? TRUE : FALSE;
}

HWND GetParent(HWND wnd) {
    auto q = Queries();
    return wnd && q.parent ? q.parent(wnd) : nullptr;
}

BOOL PostMessage(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    bool delivered;
    Deliver(platform::Delivery::Post, wnd, msg, wParam, lParam, &delivered);
    return delivered ? TRUE : FALSE;
}

LRESULT SendMessage(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    bool delivered;
    return Deliver(platform::Delivery::Send, wnd, msg, wParam, lParam, &delivered);
}
