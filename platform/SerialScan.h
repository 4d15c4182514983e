#pragma once
// The device scan behind the COM numbering, with the /dev and /sys folders as parameters so it
// can run against a made-up tree.
#include <string>
#include <vector>

namespace platform::detail {

// The serial devices under devRoot in COM order: ttyS<n> with hardware behind them (per
// <sysRoot>/class/tty/ttyS<n>/type, or the device itself when that cannot be read), then
// ttyUSB<n>, then ttyACM<n>, each group by number. Element i is COM i+1.
std::vector<std::string> ScanSerialDevices(const std::string& devRoot, const std::string& sysRoot);

} // namespace platform::detail
