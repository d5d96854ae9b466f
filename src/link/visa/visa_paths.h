#pragma once
// The discovery paths in force (see visa_config.h), read by the back ends.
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

}  // namespace visa
