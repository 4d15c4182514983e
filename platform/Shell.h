#pragma once
// Starting other programs and opening files with the desktop's handlers. The GUI layer installs
// the handlers that do it; tests install recorders. Without a handler nothing is started and the
// calls answer false.
#include <functional>
#include <string>

namespace platform {

// Takes a path; true when the program was started or the document handed to its handler.
using ShellHandler = std::function<bool(const std::string& path)>;

// Each installs its handler and returns the previous one.
ShellHandler SetStartProgramHandler(ShellHandler handler);
ShellHandler SetOpenDocumentHandler(ShellHandler handler);

// Starts the program at `path` detached from this one: no shell, no arguments.
bool StartProgram(const std::string& path);
// Opens a file or a folder with the desktop's default handler for it.
bool OpenDocument(const std::string& path);

} // namespace platform
