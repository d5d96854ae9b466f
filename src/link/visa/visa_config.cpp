/*
 * Keeps the VISA layer's settings in process-wide state that setters replace and getters read. The
 * time-out and the driver-call pointer are independent atomics, while the paths share one mutex.
 * The last open's errno is separate for each thread.
 */
#include "visa_config.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <atomic>

#include "platform/time_base.h"
#include "visa_paths.h"

namespace visa {
namespace {

// What a test set in place of the protocol's time-out; kProtocolTimeout while none.
constexpr unsigned kProtocolTimeout = ~0u - 1;
// The sentinel is one below VI_TMO_INFINITE, so both 0 and infinite remain settable.
std::atomic<unsigned> g_defaultTimeoutMs{kProtocolTimeout};
thread_local int t_lastOpenErrno = 0;

int SystemIoctl(int fd, unsigned long request, void* arg) { return ::ioctl(fd, request, arg); }
constexpr UsbtmcDriverCalls kSystemCalls{&SystemIoctl, &::read};
std::atomic<const UsbtmcDriverCalls*> g_usbtmcCalls{&kSystemCalls};
std::mutex g_pathsMutex;
Paths g_paths;

}  // namespace

void SetDefaultIoTimeoutMs(unsigned ms) { g_defaultTimeoutMs = ms; }
unsigned DefaultIoTimeoutMs() {
    // Loaded once, so a concurrent set cannot slip between the comparison and the return; a set
    // value is returned unscaled.
    const unsigned set = g_defaultTimeoutMs;
    return set == kProtocolTimeout ? platform::ScaledMs(kDefaultIoTimeoutMs) : set;
}

// Only the pointer is kept, so calls must outlive its use.
void SetUsbtmcDriverCallsForTest(const UsbtmcDriverCalls* calls) { g_usbtmcCalls = calls ? calls : &kSystemCalls; }
const UsbtmcDriverCalls& CurrentUsbtmcCalls() { return *g_usbtmcCalls; }

int LastOpenErrno() { return t_lastOpenErrno; }
void NoteOpenErrno(int error) { t_lastOpenErrno = error; }

// Returns a copy, which later setters cannot change under the caller.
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
    g_defaultTimeoutMs = kProtocolTimeout;
    g_usbtmcCalls = &kSystemCalls;
    std::lock_guard<std::mutex> lock(g_pathsMutex);
    g_paths = Paths{};
}

}  // namespace visa
