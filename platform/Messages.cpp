#include "platform/Messages.h"

#include <mutex>

namespace {
std::mutex g_sinkLock;
platform::MessageSink g_sink;
platform::VisibilityQuery g_visible;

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
VisibilityQuery SetVisibilityQuery(VisibilityQuery query) {
    std::lock_guard<std::mutex> lock(g_sinkLock);
    std::swap(g_visible, query);
    return query;
}
} // namespace platform

BOOL IsWindowVisible(HWND wnd) {
    platform::VisibilityQuery query;
    {
        std::lock_guard<std::mutex> lock(g_sinkLock);
        query = g_visible;
    }
    if (!wnd)
        return FALSE;
    return !query || query(wnd) ? TRUE : FALSE;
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
