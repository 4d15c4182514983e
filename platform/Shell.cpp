/*
 * Keeps one replaceable handler for each of two requests and passes the path to the one installed.
 */
#include "platform/Shell.h"

#include "platform/Hook.h"

namespace {
platform::Hook<platform::ShellHandler> g_startProgram;
platform::Hook<platform::ShellHandler> g_openDocument;
} // namespace

namespace platform {

ShellHandler SetStartProgramHandler(ShellHandler handler) {
    return g_startProgram.Set(std::move(handler));
}

ShellHandler SetOpenDocumentHandler(ShellHandler handler) {
    return g_openDocument.Set(std::move(handler));
}

bool StartProgram(const std::string& path) {
    auto handler = g_startProgram.Get();
    // An empty handler short-circuits to false; calling an empty std::function would throw
    // std::bad_function_call.
    return handler && handler(path);
}

bool OpenDocument(const std::string& path) {
    auto handler = g_openDocument.Get();
    return handler && handler(path);
}

} // namespace platform
