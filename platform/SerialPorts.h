#pragma once
// COM port numbers of the programs and the serial devices behind them.
//
// "COMn" is resolved in this order:
// 1. [SerialPorts] COMn=/dev/... in the settings file (Init/EnvSetting.ini next to the program);
// 2. the real serial devices of the machine, numbered 1, 2, ... in a stable order: /dev/ttyS*
//    (only those with hardware behind them), then /dev/ttyUSB*, then /dev/ttyACM*, each by number.
#include <map>
#include <string>

namespace platform {

// Device path of COM port n (1..255), or "" when there is none.
std::string ResolveComPort(int n);

// Device path of a port name such as "COM3" (any case); "" when the name is not "COM" + 1..255
// (decimal, no leading zero, nothing around it) or the port does not exist.
std::string ResolveComPortName(const std::string& name);

// Every known COM number with its device path: the real devices numbered as above, with the
// settings file's entries taking precedence.
std::map<int, std::string> ListComPorts();

} // namespace platform
