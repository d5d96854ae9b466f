#include "visa_config.h"

#include <atomic>

#include "visa_paths.h"

namespace visa {
namespace {

std::atomic<unsigned> g_defaultTimeoutMs{kDefaultIoTimeoutMs};
std::mutex g_pathsMutex;
Paths g_paths;

}  // namespace

void SetDefaultIoTimeoutMs(unsigned ms) { g_defaultTimeoutMs = ms; }
unsigned DefaultIoTimeoutMs() { return g_defaultTimeoutMs; }

Paths CurrentPaths() {
    std::lock_guard<std::mutex> lock(g_pathsMutex);
    return g_paths;
}

void SetUsbPaths(const std::string& sysfsRoot, const std::string& devDir) {
    std::lock_guard<std::mutex> lock(g_pathsMutex);
    g_paths.sysfsRoot = sysfsRoot;
    g_paths.usbDevDir = devDir;
}

void SetSerialDeviceDir(const std::string& deviceDir) {
    std::lock_guard<std::mutex> lock(g_pathsMutex);
    g_paths.serialDevDir = deviceDir;
}

void SetSerialExtraPaths(const std::vector<std::string>& paths) {
    std::lock_guard<std::mutex> lock(g_pathsMutex);
    g_paths.serialExtra = paths;
}

void ResetConfig() {
    g_defaultTimeoutMs = kDefaultIoTimeoutMs;
    std::lock_guard<std::mutex> lock(g_pathsMutex);
    g_paths = Paths{};
}

}  // namespace visa
