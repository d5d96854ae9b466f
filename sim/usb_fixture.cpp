/*
 * Builds a directory tree that stands in for sysfs and /dev with one USB instrument. MakeUsbTree
 * writes the identity files, links the class entry to the interface directory, has RepointUsbNode
 * make the device node, and returns the paths with the resource string. RepointUsbNode can be
 * called again on its own when the pseudo-terminal changes.
 */
#include "sim/usb_fixture.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace sim {
namespace fs = std::filesystem;
namespace {

void WriteLine(const fs::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::trunc);
    out << text << '\n';
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

}  // namespace

UsbTree MakeUsbTree(const std::string& baseDir, const std::string& serial, const std::string& manufacturer,
                    const std::string& product, const std::string& slavePath) {
    // Made absolute because a relative symlink target is resolved from the link's own directory,
    // not from the working directory.
    const fs::path base = fs::absolute(baseDir);
    const fs::path sys = base / "sys";
    const fs::path dev = base / "dev";
    const fs::path usbDevice = sys / "devices" / "usb1" / "1-1";
    const fs::path interface = usbDevice / "1-1:1.0";
    const fs::path classEntry = sys / "class" / "usbmisc" / "usbtmc0";
    std::error_code ec;
    fs::create_directories(interface, ec);
    fs::create_directories(classEntry, ec);
    fs::create_directories(dev, ec);
    if (ec) throw std::runtime_error("cannot create " + base.string() + ": " + ec.message());
    WriteLine(usbDevice / "idVendor", kUsbVendorId);
    WriteLine(usbDevice / "idProduct", kUsbProductId);
    WriteLine(usbDevice / "serial", serial);
    WriteLine(usbDevice / "manufacturer", manufacturer);
    WriteLine(usbDevice / "product", product);
    // The interface the kernel's usbtmc driver binds: test-and-measurement class, usbtmc subclass.
    WriteLine(interface / "bInterfaceClass", "fe");
    WriteLine(interface / "bInterfaceSubClass", "03");
    const fs::path deviceLink = classEntry / "device";
    // Creating a symlink over an existing name fails, so the link of an earlier run goes first;
    // remove takes the link itself, not the directory behind it.
    fs::remove(deviceLink, ec);
    fs::create_directory_symlink(interface, deviceLink, ec);
    if (ec) throw std::runtime_error("cannot link " + deviceLink.string() + ": " + ec.message());
    const fs::path node = dev / "usbtmc0";
    RepointUsbNode(node.string(), slavePath);
    // The resource string repeats kUsbVendorId and kUsbProductId, so a change to those must be
    // made here too.
    return {sys.string(), dev.string(), node.string(), "USB0::0x1A2B::0x3C4D::" + serial + "::INSTR"};
}

void RepointUsbNode(const std::string& nodePath, const std::string& slavePath) {
    const fs::path node(nodePath);
    const fs::path temp = node.string() + ".new";
    std::error_code ec;
    // A temporary link left by an interrupted call would make create_symlink fail.
    fs::remove(temp, ec);
    fs::create_symlink(slavePath, temp, ec);
    // The rename swaps the link in one step, so an opener finds the old target or the new one. If
    // the temporary link could not be made, the old node stays in place.
    if (!ec) fs::rename(temp, node, ec);
    if (ec) throw std::runtime_error("cannot link " + nodePath + ": " + ec.message());
}

}  // namespace sim
