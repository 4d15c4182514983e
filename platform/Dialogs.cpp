/*
 * Passes message box, file and colour requests to replaceable handlers, with a fixed answer when
 * none is installed. Each request copies its handler out of the hook, obtains a token from the
 * modal loop observer and holds it while the handler runs. File dialogs also share the remembered
 * folder.
 */
#include "platform/Dialogs.h"

#include "platform/Hook.h"

#include <cstdio>
#include <filesystem>

namespace {
platform::Hook<platform::MessageBoxHandler> g_messageBox;
platform::Hook<platform::FileDialogHandler> g_fileDialog;
platform::Hook<platform::ColourDialogHandler> g_colourDialog;
// The folder of the file chosen last in this run: the next file dialog starts there.
platform::Hook<std::string> g_lastFolder;
platform::Hook<platform::ModalLoopObserver> g_modalLoops;

// Held while a box or dialog is open.
std::shared_ptr<void> ModalLoop(HWND owner) {
    // Works on a copy, so the observer runs without the hook's lock held. Without an observer the
    // token is null and nothing is tracked.
    auto observer = g_modalLoops.Get();
    return observer ? observer(owner) : nullptr;
}
} // namespace

namespace platform {
MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler) {
    return g_messageBox.Set(std::move(handler));
}
FileDialogHandler SetFileDialogHandler(FileDialogHandler handler) {
    return g_fileDialog.Set(std::move(handler));
}
ColourDialogHandler SetColourDialogHandler(ColourDialogHandler handler) {
    return g_colourDialog.Set(std::move(handler));
}
ModalLoopObserver SetModalLoopObserver(ModalLoopObserver observer) {
    return g_modalLoops.Set(std::move(observer));
}
} // namespace platform

std::string ShowFileDialog(const platform::FileDialogRequest& request) {
    auto handler = g_fileDialog.Get();
    if (!handler)
        return std::string();
    // Must stay a named local: its lifetime keeps the token held until the function returns, also
    // when the handler throws.
    const auto loop = ModalLoop(request.owner);
    // Copied because the caller's request is const and the start folder may have to be filled in.
    platform::FileDialogRequest r = request;
    if (r.folder.empty())
        r.folder = g_lastFolder.Get();
    std::string path = handler(r);
    // "/data/a.qvr" leaves "/data" as the next start folder. A cancelled dialog returns an empty
    // path, whose parent is empty too, so the remembered folder stays.
    const std::string folder = std::filesystem::path(path).parent_path().string();
    if (!folder.empty())
        g_lastFolder.Set(folder);
    return path;
}

bool ShowColourDialog(HWND owner, std::uint32_t& colour) {
    auto handler = g_colourDialog.Get();
    if (!handler)
        return false;
    const auto loop = ModalLoop(owner);
    return handler(owner, colour);
}

int MessageBoxExW(HWND owner, const std::string& text, const std::string& caption, UINT type, LANGID lang) {
    if (auto handler = g_messageBox.Get()) {
        const auto loop = ModalLoop(owner);
        return handler(owner, text, caption, type, lang);
    }
    std::fprintf(stderr, "%s%s%s\n", caption.c_str(), caption.empty() ? "" : ": ", text.c_str());
    return IDOK;
}
