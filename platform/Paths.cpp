/*
 * Answers the program folder from a lock-guarded override if one is set, else from the
 * /proc/self/exe link, and builds the settings path on that answer.
 */
#include "platform/Paths.h"

#include <mutex>
#include <unistd.h>

namespace {
std::mutex g_lock;
std::string g_override;

std::string ExecutableFolder() {
    char buf[4096];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0)
        return "./";
    // readlink adds no terminating zero, so the length comes from n.
    std::string path(buf, static_cast<size_t>(n));
    auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
}
} // namespace

namespace platform {

std::string GetExeDir() {
    {
        std::lock_guard<std::mutex> lock(g_lock);
        if (!g_override.empty())
            return g_override;
    }
    // Resolved once, on the first call that finds no override.
    static const std::string dir = ExecutableFolder();
    return dir;
}

void OverrideExeDir(const std::string& dir) {
    std::lock_guard<std::mutex> lock(g_lock);
    g_override = dir;
    // "/tmp/x" becomes "/tmp/x/", so callers can append names directly.
    if (!g_override.empty() && g_override.back() != '/')
        g_override += '/';
}

std::string GetSettingsFilePath() {
    return GetExeDir() + "Init/EnvSetting.ini";
}

} // namespace platform
