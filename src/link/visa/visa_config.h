#pragma once
// Where the VISA layer looks for devices, its I/O time-out, and counters for tests.
#include <string>
#include <vector>

namespace visa {

// The I/O time-out a new session starts with (VI_ATTR_TMO_VALUE): 2000 ms unless changed.
// It bounds the silence between bytes of one read or write, so a silent meter costs a
// bounded wait while a long reply that keeps arriving is not cut.
constexpr unsigned kDefaultIoTimeoutMs = 2000;
void SetDefaultIoTimeoutMs(unsigned ms);
unsigned DefaultIoTimeoutMs();

// USB discovery: <sysfsRoot>/class/usbmisc/usbtmc* and device nodes <devDir>/usbtmc*
// (defaults "/sys" and "/dev").
void SetUsbPaths(const std::string& sysfsRoot, const std::string& devDir);

// Serial discovery: ttyS* with a real UART, ttyUSB*, ttyACM*, ttyAMA* under deviceDir
// (default "/dev"), after the extra paths (listed first, in the order given).
void SetSerialDeviceDir(const std::string& deviceDir);
void SetSerialExtraPaths(const std::vector<std::string>& paths);

// Back to the defaults above.
void ResetConfig();

// Number of viOpen calls so far (successful or not).
int OpenCount();

// Closes every session, find list and resource manager (for tests).
void CloseAllSessions();

}  // namespace visa
