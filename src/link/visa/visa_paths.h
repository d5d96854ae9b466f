#pragma once
// The configuration in force (see visa_config.h), read by the back ends: discovery paths,
// the usbtmc driver calls, and where an open leaves its errno.
#include <mutex>
#include <string>
#include <vector>

namespace visa {

struct Paths {
    std::string sysfsRoot = "/sys";
    std::string usbDevDir = "/dev";
    std::string serialDevDir = "/dev";
    std::vector<std::string> serialExtra;
};

Paths CurrentPaths();

struct UsbtmcDriverCalls;
const UsbtmcDriverCalls& CurrentUsbtmcCalls();

// Records the errno of a failed device open (0 for one that succeeded) for LastOpenErrno.
void NoteOpenErrno(int error);

}  // namespace visa
