#pragma once
// The device nodes a scan of kind (1 USB, 3 serial) looks at, whether or not they open:
// <usb device dir>/usbtmc*, and the serial test paths plus the USB serial adaptors
// (ttyUSB*, ttyACM*, ttyAMA*) of the serial device dir. Motherboard ttyS ports are left
// out: most have no UART behind them, and telling of each would bury the one that matters.
#include <string>
#include <vector>

namespace visa {

std::vector<std::string> DeviceNodes(int kind);

}  // namespace visa
