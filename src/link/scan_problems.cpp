/*
 * Works out why device nodes refuse to open and keeps the answers for the user. CheckUsbNodes
 * stores the USB results under g_mutex, while serial results are derived from SerialRefusals at
 * each request. TakeUntoldScanProblems filters either list through g_told, which grows until
 * ResetScanProblems clears it.
 */
#include "scan_problems.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <set>
#include <utility>

#include "common/diagnostics.h"
#include "link/visa/device_nodes.h"
#include "visa_session.h"
#include "visa_state.h"

namespace {

std::mutex g_mutex;
std::vector<ScanProblem> g_usbProblems;
std::set<std::pair<std::string, std::string>> g_told;

std::vector<ScanProblem> SerialProblems() {
    std::vector<ScanProblem> problems;
    for (const PortRefusal& refusal : SerialRefusals()) {
        std::string reason = NodeProblemReason(refusal.error);
        if (reason.empty()) continue;
        const std::string node = visa::SerialDevicePath(refusal.resource);
        // The resource name stands in when no device path can be derived from it.
        problems.push_back({node.empty() ? refusal.resource : node, std::move(reason)});
    }
    return problems;
}

void TellScanProblem(const ScanProblem& problem) {
    Diagnose(DiagnosticArea::Link, "USB scan: " + ScanProblemText(problem));
}

}  // namespace

std::string NodeProblemReason(int error) {
    switch (error) {
    case EACCES:
    case EPERM: return kNodePermissionDenied;
    case EBUSY:  // another program holds the port exclusively or under a flock
    case EWOULDBLOCK: return kNodeInUse;
    default: return "";
    }
}

std::string NodeProblem(const std::string& node) {
    // O_NONBLOCK keeps the open of a serial line from waiting for carrier, and O_NOCTTY keeps a
    // tty from becoming the controlling terminal.
    const int fd = ::open(node.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return NodeProblemReason(errno);
    ::close(fd);
    return "";
}

void CheckUsbNodes() {
    std::vector<ScanProblem> found;
    for (const std::string& node : visa::UsbDeviceNodes()) {
        std::string reason = NodeProblem(node);
        if (reason.empty()) continue;
        found.push_back({node, std::move(reason)});
        TellScanProblem(found.back());
    }
    // Locked only for the swap, so slow opens above do not hold up readers, who see the old list
    // or the new one whole.
    std::lock_guard<std::mutex> lock(g_mutex);
    g_usbProblems = std::move(found);
}

std::vector<ScanProblem> ScanProblems(int kind) {
    if (kind == scan_kind::Serial) return SerialProblems();
    std::lock_guard<std::mutex> lock(g_mutex);
    return kind == scan_kind::Usb ? g_usbProblems : std::vector<ScanProblem>{};
}

std::vector<ScanProblem> TakeUntoldScanProblems(int kind) {
    std::vector<ScanProblem> untold;
    for (ScanProblem& problem : ScanProblems(kind)) {
        // Taken after ScanProblems has returned: it locks the same non-recursive mutex for USB, so
        // holding it around that call would deadlock.
        std::lock_guard<std::mutex> lock(g_mutex);
        // The key is the pair, so a node first denied and later in use is returned twice, once for
        // each reason.
        if (g_told.insert({problem.node, problem.reason}).second) untold.push_back(std::move(problem));
    }
    return untold;
}

std::string ScanProblemText(const ScanProblem& problem) { return problem.node + ": " + problem.reason; }

void ResetScanProblems() {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_usbProblems.clear();
    g_told.clear();
}
