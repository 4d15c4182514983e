#include "platform/SerialPorts.h"

#include "platform/Paths.h"
#include "platform/Profile.h"
#include "platform/SerialScan.h"

#include <algorithm>
#include <cctype>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <linux/serial.h>
#include <sys/ioctl.h>
#include <unistd.h>
#include <utility>

namespace {

constexpr int kMaxPort = 255;

// The number after the prefix when the name is the prefix followed by digits only.
bool DeviceNumber(const std::string& name, const std::string& prefix, unsigned long* number) {
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0)
        return false;
    std::string digits = name.substr(prefix.size());
    if (digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos)
        return false;
    *number = std::stoul(digits);
    return true;
}

// Names in the folder that are the prefix followed by a number, ordered by that number.
std::vector<std::string> NumberedEntries(const std::string& dir, const std::string& prefix) {
    std::vector<std::pair<unsigned long, std::string>> found;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d)) {
            unsigned long n;
            if (DeviceNumber(e->d_name, prefix, &n))
                found.emplace_back(n, e->d_name);
        }
        closedir(d);
    }
    std::sort(found.begin(), found.end());
    std::vector<std::string> names;
    for (auto& f : found)
        names.push_back(std::move(f.second));
    return names;
}

// The kernel makes a ttyS device for every possible 8250 port; those without a chip have type 0
// (PORT_UNKNOWN).
bool HasHardware(const std::string& device, const std::string& typeFile) {
    std::ifstream in(typeFile);
    int type;
    if (in >> type)
        return type != PORT_UNKNOWN;
    int fd = open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    serial_struct info{};
    bool present = ioctl(fd, TIOCGSERIAL, &info) == 0 && info.type != PORT_UNKNOWN;
    close(fd);
    return present;
}

// n of a name "COMn" (any case, n 1..255 without leading zeros), or 0.
int ComNumber(const std::string& name) {
    if (name.size() < 4 || name.size() > 6)
        return 0;
    for (size_t i = 0; i < 3; ++i)
        if (std::tolower(static_cast<unsigned char>(name[i])) != "com"[i])
            return 0;
    std::string digits = name.substr(3);
    if (digits[0] == '0' || digits.find_first_not_of("0123456789") != std::string::npos)
        return 0;
    int n = std::stoi(digits);
    return n <= kMaxPort ? n : 0;
}

std::string ComKey(int n) {
    return "COM" + std::to_string(n);
}

std::string ConfiguredPort(int n) {
    return platform::GetProfileString("SerialPorts", ComKey(n), "", platform::GetSettingsFilePath());
}

} // namespace

namespace platform {

namespace detail {

std::vector<std::string> ScanSerialDevices(const std::string& devRoot, const std::string& sysRoot) {
    std::vector<std::string> devices;
    for (const std::string& name : NumberedEntries(devRoot, "ttyS")) {
        std::string device = devRoot + "/" + name;
        if (HasHardware(device, sysRoot + "/class/tty/" + name + "/type"))
            devices.push_back(device);
    }
    for (const char* prefix : {"ttyUSB", "ttyACM"})
        for (const std::string& name : NumberedEntries(devRoot, prefix))
            devices.push_back(devRoot + "/" + name);
    return devices;
}

} // namespace detail

std::string ResolveComPort(int n) {
    if (n < 1 || n > kMaxPort)
        return {};
    std::string configured = ConfiguredPort(n);
    if (!configured.empty())
        return configured;
    std::vector<std::string> devices = detail::ScanSerialDevices("/dev", "/sys");
    return static_cast<size_t>(n) <= devices.size() ? devices[static_cast<size_t>(n) - 1] : std::string();
}

std::string ResolveComPortName(const std::string& name) {
    int n = ComNumber(name);
    return n > 0 ? ResolveComPort(n) : std::string();
}

std::map<int, std::string> ListComPorts() {
    std::map<int, std::string> ports;
    std::vector<std::string> devices = detail::ScanSerialDevices("/dev", "/sys");
    for (size_t i = 0; i < devices.size() && i < kMaxPort; ++i)
        ports[static_cast<int>(i) + 1] = devices[i];
    for (const auto& [key, path] : GetProfileSection("SerialPorts", GetSettingsFilePath())) {
        int n = ComNumber(key);
        if (n > 0 && !path.empty())
            ports[n] = path;
    }
    return ports;
}

} // namespace platform
