#pragma once
// Where the VISA layer looks for devices, its I/O time-out, and counters for tests.
#include <sys/types.h>
#include <cstddef>
#include <string>
#include <vector>

namespace visa {

// The I/O time-out a new session starts with (VI_ATTR_TMO_VALUE): 2000 ms of the time
// base unless a test sets a fixed one. It bounds a whole read from its start, however the
// bytes arrive, and each wait for room of a write.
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

// The calls the usbtmc back end makes on a node the driver serves. Tests put their own in
// place to stand in for a driver, on any node; nullptr restores the system's calls.
struct UsbtmcDriverCalls {
    int (*ioctl)(int fd, unsigned long request, void* arg);
    ssize_t (*read)(int fd, void* buf, std::size_t count);
};
void SetUsbtmcDriverCallsForTest(const UsbtmcDriverCalls* calls);

// The errno of the last viOpen of a device that failed in this thread, 0 after one that
// succeeded: EBUSY when another program holds a serial port (the open then returns
// VI_ERROR_RSRC_BUSY), EACCES without permission.
int LastOpenErrno();

// Back to the defaults above.
void ResetConfig();

// Number of viOpen calls so far (successful or not).
int OpenCount();

// Closes every session, find list and resource manager (for tests).
void CloseAllSessions();

}  // namespace visa
