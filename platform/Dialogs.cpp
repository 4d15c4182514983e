#include "platform/Dialogs.h"

#include <cstdio>
#include <mutex>

namespace {
std::mutex g_lock;
platform::MessageBoxHandler g_handler;
} // namespace

namespace platform {
MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler) {
    std::lock_guard<std::mutex> lock(g_lock);
    std::swap(g_handler, handler);
    return handler;
}
} // namespace platform

int MessageBoxExW(HWND owner, const std::string& text, const std::string& caption, UINT type, LANGID lang) {
    platform::MessageBoxHandler handler;
    {
        std::lock_guard<std::mutex> lock(g_lock);
        handler = g_handler;
    }
    if (handler)
        return handler(owner, text, caption, type, lang);
    std::fprintf(stderr, "%s%s%s\n", caption.c_str(), caption.empty() ? "" : ": ", text.c_str());
    return IDOK;
}
