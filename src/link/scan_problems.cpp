#include "scan_problems.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <mutex>
#include <set>
#include <utility>

namespace {

std::mutex g_mutex;
std::map<int, std::vector<ScanProblem>> g_problems;
std::set<std::pair<std::string, std::string>> g_told;

const char* ReasonFor(int error) {
    switch (error) {
    case EACCES:
    case EPERM: return kNodePermissionDenied;
    case EBUSY:  // another program set TIOCEXCL on the terminal
    case EWOULDBLOCK: return kNodeInUse;
    default: return "";
    }
}

}  // namespace

std::string NodeProblem(const std::string& node, bool lockTest) {
    const int fd = ::open(node.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return ReasonFor(errno);
    std::string problem;
    if (lockTest) {
        if (flock(fd, LOCK_EX | LOCK_NB) != 0) problem = ReasonFor(errno);
        else flock(fd, LOCK_UN);
    }
    ::close(fd);
    return problem;
}

void CheckScanNodes(int kind, const std::vector<std::string>& nodes, bool lockTest) {
    std::vector<ScanProblem> found;
    for (const std::string& node : nodes) {
        std::string reason = NodeProblem(node, lockTest);
        if (!reason.empty()) found.push_back({node, std::move(reason)});
    }
    std::lock_guard<std::mutex> lock(g_mutex);
    g_problems[kind] = std::move(found);
}

std::vector<ScanProblem> ScanProblems(int kind) {
    std::lock_guard<std::mutex> lock(g_mutex);
    const auto it = g_problems.find(kind);
    return it != g_problems.end() ? it->second : std::vector<ScanProblem>{};
}

std::vector<ScanProblem> TakeUntoldScanProblems(int kind) {
    std::vector<ScanProblem> untold;
    for (ScanProblem& problem : ScanProblems(kind)) {
        std::lock_guard<std::mutex> lock(g_mutex);
        if (g_told.insert({problem.node, problem.reason}).second) untold.push_back(std::move(problem));
    }
    return untold;
}

std::string ScanProblemText(const ScanProblem& problem) { return problem.node + ": " + problem.reason; }

void ResetScanProblems() {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_problems.clear();
    g_told.clear();
}
