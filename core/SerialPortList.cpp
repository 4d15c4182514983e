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
        case qvcom::OpenResult::NoAccess:
            busy.push_back(n);
            all.push_back(n);
            break;
        default:
            break; // gone
        }
    }
}

int FindChangedPort(const std::vector<int>& a, const std::vector<int>& b) {
    auto lacking = [](const std::vector<int>& from, const std::vector<int>& in) {
        for (int n : from)
            if (std::find(in.begin(), in.end(), n) == in.end())
                return n;
        return 0;
    };
    if (int n = lacking(a, b))
        return n;
    return lacking(b, a);
}
