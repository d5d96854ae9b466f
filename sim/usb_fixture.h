#pragma once
// The file-system side of the simulated usbtmc device: a sysfs tree with the USB device's
// identity files and a device directory whose usbtmc0 points at a pseudo-terminal.
#include <string>

namespace sim {

inline constexpr char kUsbVendorId[] = "1a2b";
inline constexpr char kUsbProductId[] = "3c4d";

struct UsbTree {
    std::string sysfsRoot, devDir, nodePath, resource;
};

// Creates <baseDir>/sys and <baseDir>/dev; nodePath (<devDir>/usbtmc0) links to slavePath.
// Throws std::runtime_error when the tree cannot be made.
UsbTree MakeUsbTree(const std::string& baseDir, const std::string& serial, const std::string& manufacturer,
                    const std::string& product, const std::string& slavePath);

// Points the node at another pseudo-terminal (after a hang-up), replacing the link at once.
void RepointUsbNode(const std::string& nodePath, const std::string& slavePath);

}  // namespace sim
