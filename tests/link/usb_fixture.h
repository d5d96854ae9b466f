#pragma once
// A usbtmc device as sysfs shows it, under a temporary directory, whose node is a link to
// a pseudo-terminal slave (the layout the simulator uses as well).
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace link_test {

class UsbTree {
public:
    UsbTree(const std::string& nodeTarget, const std::string& serial = "SER1", int index = 0) {
        char tmpl[] = "/tmp/link_usb_XXXXXX";
        root_ = mkdtemp(tmpl);
        Add(nodeTarget, serial, index);
    }
    ~UsbTree() {
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }

    // One more device usbtmc<index>, vendor 1a2b, product 3c4d.
    void Add(const std::string& nodeTarget, const std::string& serial, int index) {
        namespace fs = std::filesystem;
        const std::string name = "usbtmc" + std::to_string(index);
        const fs::path dev = fs::path(root_) / "sys/devices/usb1" / ("1-" + std::to_string(index + 1));
        const fs::path iface = dev / (dev.filename().string() + ":1.0");
        fs::create_directories(iface);
        const fs::path classEntry = fs::path(root_) / "sys/class/usbmisc" / name;
        fs::create_directories(classEntry);
        fs::create_directories(fs::path(root_) / "dev");
        fs::create_directory_symlink(iface, classEntry / "device");
        std::ofstream(dev / "idVendor") << "1a2b\n";
        std::ofstream(dev / "idProduct") << "3c4d\n";
        std::ofstream(dev / "serial") << serial << "\n";
        std::ofstream(dev / "manufacturer") << "Test\n";
        std::ofstream(dev / "product") << "Meter\n";
        fs::create_symlink(nodeTarget, fs::path(root_) / "dev" / name);
    }

    std::string SysfsRoot() const { return root_ + "/sys"; }
    std::string DevDir() const { return root_ + "/dev"; }
    static std::string Resource(const std::string& serial) { return "USB0::0x1A2B::0x3C4D::" + serial + "::INSTR"; }

private:
    std::string root_;
};

}  // namespace link_test
