#pragma once
// The rig of the link benchmarks: a scratch program folder whose settings file names the
// simulated drive's pseudo-terminal as a COM port, so that CQVCOM opens it by number; and the
// figures every benchmark takes (times, medians, wire time).
#include "platform/Paths.h"
#include "platform/Profile.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace bench {

using Clock = std::chrono::steady_clock;

inline double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

inline double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// The time `bytes` take on the line at `baud`, 10 bits each, in ms.
inline double WireMs(double bytes, int baud) {
    return 1000.0 * bytes * 10 / baud;
}

// A folder of its own under the system's temporary folder, removed with everything in it.
class ScratchDir {
public:
    explicit ScratchDir(const std::string& prefix) {
        std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        if (mkdtemp(pattern.data()))
            m_path = pattern;
    }
    ~ScratchDir() {
        std::error_code ec;
        if (!m_path.empty())
            std::filesystem::remove_all(m_path, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

// Makes `dir` the program folder and COM`comNumber` the port at `portPath`. False, with a message
// on standard error, when the folder or its settings file cannot be made.
inline bool UseSimulatedPort(const ScratchDir& dir, int comNumber, const std::string& portPath) {
    std::error_code ec;
    if (dir.Path().empty() || !std::filesystem::create_directories(dir.Path() + "/Init", ec)) {
        std::fprintf(stderr, "no scratch folder\n");
        return false;
    }
    platform::OverrideExeDir(dir.Path());
    if (!platform::WriteProfileString("SerialPorts", "COM" + std::to_string(comNumber), portPath,
                                      platform::GetSettingsFilePath())) {
        std::fprintf(stderr, "the settings file cannot be written\n");
        return false;
    }
    return true;
}

} // namespace bench
