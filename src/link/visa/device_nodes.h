#pragma once
// Device nodes behind the scans, for telling the user which ones could not be opened.
#include <string>
#include <vector>

namespace visa {

// The usbtmc nodes of the USB device directory (<usb device dir>/usbtmc*), whether or not
// they open.
std::vector<std::string> UsbDeviceNodes();

// The device path of a serial resource name (ASRL<path>::INSTR, or ASRL<n>::INSTR for
// ttyS<n-1>); "" when the name holds none.
std::string SerialDevicePath(const std::string& resource);

}  // namespace visa
