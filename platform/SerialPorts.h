#pragma once
// COM port numbers of the programs and the serial devices behind them.
//
// "COMn" is resolved in this order:
// 1. [SerialPorts] COMn=/dev/... in the settings file (Init/EnvSetting.ini next to the program);
// 2. the real serial devices of the machine. At the first scan of a run they are numbered 1, 2, ...
//    (skipping the numbers the settings file gives) in a stable order: /dev/ttyS* (only those with
//    hardware behind them), then /dev/ttyUSB*, then /dev/ttyACM*, each by number. A number once
//    given to a device stays with it for the rest of the run, also while it is unplugged, so other
//    devices keep their numbers when one goes; a device seen for the first time gets the lowest
//    number nobody holds. Devices are told apart by their identity (see SerialScan.h), so an
//    adapter plugged back in, in whatever order and under whatever device node, gets its number
//    back. The numbers are not written anywhere: the next run numbers afresh.
#include <map>
#include <string>

namespace platform {

// Device path of COM port n (1..255), or "" when there is none.
std::string ResolveComPort(int n);

// Device path of a port name such as "COM3" (any case); "" when the name is not "COM" + 1..255
// (decimal, no leading zero, nothing around it) or the port does not exist.
std::string ResolveComPortName(const std::string& name);

// Every COM number present now with its device path: the real devices numbered as above, with the
// settings file's entries taking precedence.
std::map<int, std::string> ListComPorts();

// The identity of the device behind a port name such as "COM3": the configured path for a port of
// the settings file, else the identity of the device the number was given to (also while it is
// unplugged); "" for a name that is no port or a number never given.
std::string ComPortIdentity(const std::string& name);

// The COM number under which the device of this identity is known (also while it is unplugged), or
// 0 when it has none.
int ComPortOfIdentity(const std::string& identity);

} // namespace platform
