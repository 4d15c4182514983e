/*
 * Sorts COM ports into free and busy by briefly opening each one, and judges from such a fresh
 * scan whether an adapter is present or held.
 */
#include "core/SerialPortList.h"

#include "link/SerialPort.h"
#include "platform/SerialPorts.h"

#include <algorithm>

void EnumSerialPorts(std::vector<int>& all, std::vector<int>& free, std::vector<int>& busy) {
    all.clear();
    free.clear();
    busy.clear();
    for (const auto& [n, path] : platform::ListComPorts()) {
        qvcom::SerialPort port;
        switch (port.Open(path)) {
        case qvcom::OpenResult::Opened:
            port.Close();
            free.push_back(n);
            all.push_back(n);
            break;
        case qvcom::OpenResult::Busy:
        // No access counts as busy, so the number lands in all but not in free.
        case qvcom::OpenResult::NoAccess:
            busy.push_back(n);
            all.push_back(n);
            break;
        default:
            break; // gone
        }
    }
}

namespace {

bool Holds(const std::vector<int>& ports, int n) {
    return std::find(ports.begin(), ports.end(), n) != ports.end();
}

} // namespace

bool AdapterStillHeld(const std::string& identity, std::vector<int>& all, std::vector<int>& free,
                      std::vector<int>& busy) {
    EnumSerialPorts(all, free, busy);
    const int port = platform::ComPortOfIdentity(identity);
    // With COM5 found busy, all holds 5 and free does not, giving true; once 5 opens freely, or
    // the identity maps to 0, the result is false.
    return port != 0 && Holds(all, port) && !Holds(free, port);
}

int PresentPortOf(const std::string& identity, std::vector<int>& all, std::vector<int>& free,
                  std::vector<int>& busy) {
    EnumSerialPorts(all, free, busy);
    const int port = platform::ComPortOfIdentity(identity);
    return port != 0 && Holds(all, port) ? port : 0;
}
