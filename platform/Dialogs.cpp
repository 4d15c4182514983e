#include "platform/Dialogs.h"

#include <cstdio>
#include <mutex>

namespace {
std::mutex g_lock;
platform::MessageBoxHandler g_handler;
platform::FileDialogHandler g_fileHandler;
platform::ColourDialogHandler g_colourHandler;

template <typename H> H Current(const H& h) {
    std::lock_guard<std::mutex> lock(g_lock);
    return h;
}
} // namespace

namespace platform {
MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler) {
    std::lock_guard<std::mutex> lock(g_lock);
    std::swap(g_handler, handler);
    return handler;
}
FileDialogHandler SetFileDialogHandler(FileDialogHandler handler) {
    std::lock_guard<std::mutex> lock(g_lock);
    std::swap(g_fileHandler, handler);
    return handler;
}
ColourDialogHandler SetColourDialogHandler(ColourDialogHandler handler) {
    std::lock_guard<std::mutex> lock(g_lock);
    std::swap(g_colourHandler, handler);
    return handler;
}
} // namespace platform

std::string ShowFileDialog(const platform::FileDialogRequest& request) {
    auto handler = Current(g_fileHandler);
    return handler ? handler(request) : std::string();
}

bool ShowColourDialog(HWND owner, std::uint32_t& colour) {
    auto handler = Current(g_colourHandler);
    return handler && handler(owner, colour);
}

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
