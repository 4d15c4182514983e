#include "platform/SerialPorts.h"

#include "platform/Paths.h"
#include "platform/Profile.h"
#include "platform/SerialScan.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <linux/serial.h>
#include <mutex>
#include <set>
#include <sys/ioctl.h>
#include <unistd.h>
#include <utility>
#include <vector>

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

// The settings file's ports by number.
std::map<int, std::string> ConfiguredPorts() {
    std::map<int, std::string> ports;
    for (const auto& [key, path] :
         platform::GetProfileSection("SerialPorts", platform::GetSettingsFilePath())) {
        int n = ComNumber(key);
        if (n > 0 && !path.empty())
            ports.emplace(n, path);
    }
    return ports;
}

// The canonical path of p; "" when it cannot be resolved (a dangling link, a missing file).
std::string Canonical(const std::string& p) {
    std::error_code ec;
    std::filesystem::path c = std::filesystem::canonical(p, ec);
    return ec ? std::string() : c.string();
}

// For every device a link of the folder points at, the first such link by name.
std::map<std::string, std::string> LinksByTarget(const std::string& dir) {
    std::vector<std::string> names;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d))
            if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
                names.emplace_back(e->d_name);
        closedir(d);
    }
    std::sort(names.begin(), names.end());
    std::map<std::string, std::string> links;
    for (const std::string& name : names) {
        std::string target = Canonical(dir + "/" + name);
        if (!target.empty())
            links.emplace(target, dir + "/" + name);
    }
    return links;
}

struct ComPort {
    std::string path, identity;
};

// The COM numbers given in this run. The link library resolves ports on whatever thread opens
// them, so every use holds the lock.
struct Numbering {
    std::mutex lock;
    std::string devRoot = "/dev", sysRoot = "/sys";
    std::map<std::string, int> numbers; // identity -> COM number
};

Numbering& TheNumbering() {
    static auto* numbering = new Numbering; // never destroyed: a port may be resolved during exit
    return *numbering;
}

// The lowest number neither configured nor held; when all are taken, the number of a device that
// is not present now (it loses its number). 0 when there is none.
int FreeNumber(Numbering& s, const std::map<int, std::string>& configured,
               const std::set<std::string>& present) {
    std::vector<bool> held(kMaxPort + 1, false);
    for (const auto& entry : configured)
        held[static_cast<std::size_t>(entry.first)] = true;
    for (const auto& entry : s.numbers)
        held[static_cast<std::size_t>(entry.second)] = true;
    for (int n = 1; n <= kMaxPort; ++n)
        if (!held[static_cast<std::size_t>(n)])
            return n;
    auto absent = s.numbers.end();
    for (auto it = s.numbers.begin(); it != s.numbers.end(); ++it)
        if (!present.count(it->first) && (absent == s.numbers.end() || it->second < absent->second))
            absent = it;
    if (absent == s.numbers.end())
        return 0;
    int n = absent->second;
    s.numbers.erase(absent);
    return n;
}

// Scans the devices, numbers those seen for the first time and returns the ports present now,
// the configured ones always among them.
std::map<int, ComPort> CurrentPorts(const std::map<int, std::string>& configured) {
    Numbering& s = TheNumbering();
    std::lock_guard<std::mutex> hold(s.lock);
    const std::vector<platform::detail::SerialDevice> devices =
        platform::detail::ScanSerialDevices(s.devRoot, s.sysRoot);
    std::set<std::string> configuredPaths, present;
    for (const auto& entry : configured)
        configuredPaths.insert(entry.second);
    for (const auto& d : devices)
        present.insert(d.identity);
    // A number the settings file gives now is no device's any more.
    std::erase_if(s.numbers, [&](const auto& entry) { return configured.count(entry.second) > 0; });

    std::map<int, ComPort> ports;
    for (const auto& d : devices) {
        // A configured device is listed under its configured number only.
        if (configuredPaths.count(d.path) || configuredPaths.count(d.identity))
            continue;
        auto known = s.numbers.find(d.identity);
        int n = known != s.numbers.end() ? known->second : FreeNumber(s, configured, present);
        if (n == 0 || ports.count(n))
            continue;
        s.numbers[d.identity] = n;
        ports[n] = {d.path, d.identity};
    }
    for (const auto& [n, path] : configured)
        ports[n] = {path, path};
    return ports;
}

} // namespace

namespace platform {

namespace detail {

std::vector<SerialDevice> ScanSerialDevices(const std::string& devRoot, const std::string& sysRoot) {
    std::vector<std::string> paths;
    for (const std::string& name : NumberedEntries(devRoot, "ttyS")) {
        std::string device = devRoot + "/" + name;
        if (HasHardware(device, sysRoot + "/class/tty/" + name + "/type"))
            paths.push_back(device);
    }
    for (const char* prefix : {"ttyUSB", "ttyACM"})
        for (const std::string& name : NumberedEntries(devRoot, prefix))
            paths.push_back(devRoot + "/" + name);

    std::vector<SerialDevice> devices;
    if (paths.empty())
        return devices;
    const std::map<std::string, std::string> byId = LinksByTarget(devRoot + "/serial/by-id");
    const std::map<std::string, std::string> byPath = LinksByTarget(devRoot + "/serial/by-path");
    for (std::string& path : paths) {
        std::string identity = path;
        const std::string target = Canonical(path);
        if (auto it = byId.find(target); !target.empty() && it != byId.end())
            identity = it->second;
        else if (auto it2 = byPath.find(target); !target.empty() && it2 != byPath.end())
            identity = it2->second;
        devices.push_back({std::move(path), std::move(identity)});
    }
    return devices;
}

void SetSerialScanRoots(const std::string& devRoot, const std::string& sysRoot) {
    Numbering& s = TheNumbering();
    std::lock_guard<std::mutex> hold(s.lock);
    s.devRoot = devRoot;
    s.sysRoot = sysRoot;
    s.numbers.clear();
}

} // namespace detail

std::string ResolveComPort(int n) {
    if (n < 1 || n > kMaxPort)
        return {};
    const std::map<int, std::string> configured = ConfiguredPorts();
    if (auto it = configured.find(n); it != configured.end())
        return it->second;
    const std::map<int, ComPort> ports = CurrentPorts(configured);
    auto it = ports.find(n);
    return it == ports.end() ? std::string() : it->second.path;
}

std::string ResolveComPortName(const std::string& name) {
    int n = ComNumber(name);
    return n > 0 ? ResolveComPort(n) : std::string();
}

std::map<int, std::string> ListComPorts() {
    std::map<int, std::string> list;
    for (auto& [n, port] : CurrentPorts(ConfiguredPorts()))
        list[n] = std::move(port.path);
    return list;
}

std::string ComPortIdentity(const std::string& name) {
    const int n = ComNumber(name);
    if (n == 0)
        return {};
    const std::map<int, std::string> configured = ConfiguredPorts();
    if (auto it = configured.find(n); it != configured.end())
        return it->second;
    CurrentPorts(configured); // numbers a device plugged in since the last scan
    Numbering& s = TheNumbering();
    std::lock_guard<std::mutex> hold(s.lock);
    for (const auto& [identity, number] : s.numbers)
        if (number == n)
            return identity;
    return {};
}

int ComPortOfIdentity(const std::string& identity) {
    if (identity.empty())
        return 0;
    const std::map<int, std::string> configured = ConfiguredPorts();
    for (const auto& [n, path] : configured)
        if (path == identity)
            return n;
    CurrentPorts(configured);
    Numbering& s = TheNumbering();
    std::lock_guard<std::mutex> hold(s.lock);
    auto it = s.numbers.find(identity);
    return it == s.numbers.end() ? 0 : it->second;
}

} // namespace platform
