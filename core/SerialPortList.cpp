#include "core/SerialPortList.h"

#include "link/SerialPort.h"
#include "platform/SerialPorts.h"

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
        case qvcom::OpenResult::NoAccess:
            busy.push_back(n);
            all.push_back(n);
            break;
        default:
            break; // gone
        }
    }
}
