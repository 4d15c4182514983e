#pragma once
// Message boxes. The GUI layer installs the handler that shows a real dialog; tests install a
// scripted answerer. Without a handler the text goes to standard error and the box answers IDOK.
#include "platform/Types.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

constexpr UINT MB_OK = 0x0000;
constexpr UINT MB_OKCANCEL = 0x0001;
constexpr UINT MB_YESNOCANCEL = 0x0003;
constexpr UINT MB_YESNO = 0x0004;
constexpr UINT MB_ICONERROR = 0x0010;
constexpr UINT MB_ICONQUESTION = 0x0020;
constexpr UINT MB_ICONEXCLAMATION = 0x0030;
constexpr UINT MB_ICONWARNING = 0x0030;
constexpr UINT MB_ICONINFORMATION = 0x0040;

constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

namespace platform {

// A file to open or to save as.
struct FileDialogRequest {
    HWND owner = nullptr;
    bool save = false;
    std::string title;
    std::string folder;   // start folder; empty: where the last file was chosen
    std::string fileName; // proposed name
    std::string filter;   // "Parameter files (*.qvr)"; several separated by ";;"
};
// The chosen path, or "" when the user cancelled.
using FileDialogHandler = std::function<std::string(const FileDialogRequest&)>;
FileDialogHandler SetFileDialogHandler(FileDialogHandler handler);
// The colour in 0x00BBGGRR; true when one was chosen (and `colour` changed).
using ColourDialogHandler = std::function<bool(HWND owner, std::uint32_t& colour)>;
ColourDialogHandler SetColourDialogHandler(ColourDialogHandler handler);

using MessageBoxHandler = std::function<int(HWND owner, const std::string& text, const std::string& caption,
                                            UINT type, LANGID lang)>;

// Installs the handler and returns the previous one.
MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler);

// Told when a message box, a file dialog or a colour dialog owned by `owner` opens; what it
// returns is held until the box has closed, whichever handler showed it (the scripted answerers of
// the tests included). The GUI layer counts the owner's open modal loops with it, so that a window
// is never closed or deleted under one of its boxes.
using ModalLoopObserver = std::function<std::shared_ptr<void>(HWND owner)>;
ModalLoopObserver SetModalLoopObserver(ModalLoopObserver observer);

} // namespace platform

// Without a handler: no file, no colour. A request without a start folder starts in the folder of
// the file chosen last in this run (open or save).
std::string ShowFileDialog(const platform::FileDialogRequest& request);
bool ShowColourDialog(HWND owner, std::uint32_t& colour);

// Texts are UTF-8. Returns the id of the button chosen.
int MessageBoxExW(HWND owner, const std::string& text, const std::string& caption, UINT type, LANGID lang);
