#pragma once
// The device scan behind the COM numbering, with the /dev and /sys folders as parameters so it
// can run against a made-up tree.
#include <string>
#include <vector>

namespace platform::detail {

struct SerialDevice {
    std::string path;     // the device node, such as <devRoot>/ttyUSB0
    std::string identity; // what stays the same when the device is plugged back in (see below)
    bool operator==(const SerialDevice&) const = default;
};

// The serial devices under devRoot in COM order: ttyS<n> with hardware behind them (per
// <sysRoot>/class/tty/ttyS<n>/type, or the device itself when that cannot be read), then
// ttyUSB<n>, then ttyACM<n>, each group by number. A device's identity is the link in
// <devRoot>/serial/by-id that points at it (the adapter's own name and serial number, which follow
// it to another socket), else the link in <devRoot>/serial/by-path (the socket it is in), else its
// device path; of several links in one folder the first by name counts.
std::vector<SerialDevice> ScanSerialDevices(const std::string& devRoot, const std::string& sysRoot);

// The folders the COM numbering scans (/dev and /sys unless changed). Setting them also forgets the
// numbers given so far, so that a test starts from a fresh run.
void SetSerialScanRoots(const std::string& devRoot, const std::string& sysRoot);

} // namespace platform::detail
