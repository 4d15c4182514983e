#include "platform/Messages.h"

#include <mutex>

namespace {
std::mutex g_sinkLock;
platform::MessageSink g_sink;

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
} // namespace platform

BOOL PostMessage(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    bool delivered;
    Deliver(platform::Delivery::Post, wnd, msg, wParam, lParam, &delivered);
    return delivered ? TRUE : FALSE;
}

LRESULT SendMessage(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    bool delivered;
    return Deliver(platform::Delivery::Send, wnd, msg, wParam, lParam, &delivered);
}
