#include "app/crash_handler.h"

#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <exception>
#include <filesystem>
#include <string>
#include <string_view>

extern char** environ;

namespace {

constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
constexpr std::size_t kAltStackSize = 64 * 1024;

// Everything the handler needs is prepared at install time: it may not allocate.
char g_boxPath[PATH_MAX];
char* g_boxArgv[3];
bool g_boxChosenByTest = false;
alignas(16) char g_mainAltStack[kAltStackSize];

// Run after the box, before the end; async-signal-safe.
std::atomic<void (*)()> g_cleanup{nullptr};

// Thread id of the thread that reports the crash; 0 while nobody does.
std::atomic<long> g_reporter{0};
static_assert(std::atomic<long>::is_always_lock_free, "used from signal handlers");

void WriteAll(int fd, const char* text, std::size_t size) {
    while (size > 0) {
        const ssize_t n = write(fd, text, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return;
        }
        text += n;
        size -= static_cast<std::size_t>(n);
    }
}

void SetBoxPath(std::string_view path) {
    // A path that does not fit is no path: a truncated one could name another program.
    const std::size_t n = path.size() < sizeof g_boxPath ? path.size() : 0;
    std::memcpy(g_boxPath, path.data(), n);
    g_boxPath[n] = '\0';
    g_boxArgv[0] = g_boxPath;
    g_boxArgv[1] = const_cast<char*>(kFatalErrorMessage);
    g_boxArgv[2] = nullptr;
}

bool IsExecutable(const std::filesystem::path& path) {
    std::error_code ec;
    return access(path.c_str(), X_OK) == 0 && std::filesystem::is_regular_file(path, ec);
}

// The box program beside the executable or in its installed place, else the first one
// on PATH.
std::string FindBoxProgram() {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        const std::filesystem::path dir = self.parent_path();
        for (const std::filesystem::path& candidate :
             {dir / kFatalBoxProgram, (dir / kFatalBoxInstalledDir / kFatalBoxProgram).lexically_normal()}) {
            if (IsExecutable(candidate)) return candidate.string();
        }
    }
    const char* searchPath = std::getenv("PATH");
    std::string_view dirs = searchPath != nullptr ? searchPath : "";
    while (!dirs.empty()) {
        const std::size_t colon = dirs.find(':');
        const std::string_view dir = dirs.substr(0, colon);
        dirs = colon == std::string_view::npos ? std::string_view() : dirs.substr(colon + 1);
        if (dir.empty()) continue;
        const std::filesystem::path candidate = std::filesystem::path(dir) / kFatalBoxProgram;
        if (IsExecutable(candidate)) return candidate.string();
    }
    return {};
}

// Starts the box program and waits until it ends, whether the user dismissed the box or
// it could not start at all. A raw clone without CLONE_VM is fork without the fork
// handlers: those take library locks (the allocator's among them) that the faulting
// thread may hold.
void ShowBoxAndWait() {
    if (g_boxPath[0] == '\0') return;
    const long pid = syscall(SYS_clone, SIGCHLD, 0, 0, 0, 0);
    if (pid < 0) return;
    if (pid == 0) {
        // The faulting thread has the fatal signals blocked; the box program must not
        // inherit that mask.
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        execve(g_boxPath, g_boxArgv, environ);
        _exit(127);
    }
    int status = 0;
    while (waitpid(static_cast<pid_t>(pid), &status, 0) < 0 && errno == EINTR) {
    }
}

void OnFatalSignal(int, siginfo_t*, void*) { CrashFilter(); }

void OnTerminate() { CrashFilter(); }

void InstallAltStack() {
    stack_t current{};
    // Keep one that is already there (a sanitizer runtime sets up its own).
    if (sigaltstack(nullptr, &current) == 0 && !(current.ss_flags & SS_DISABLE)) return;
    stack_t stack{};
    stack.ss_sp = g_mainAltStack;
    stack.ss_size = sizeof g_mainAltStack;
    sigaltstack(&stack, nullptr);
}

}  // namespace

void CrashFilter() {
    const long self = syscall(SYS_gettid);
    long expected = 0;
    if (!g_reporter.compare_exchange_strong(expected, self)) {
        // A fault inside the report itself: end at once rather than loop.
        if (expected == self) _exit(kCrashExitCode);
        // Another thread is already showing the box; it ends the process.
        for (;;) pause();
    }
    // Nobody may be reading stderr any more (a closed pipe): that must end neither this
    // report nor the box program, which inherits the ignored disposition across exec.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &ignore, nullptr);
    WriteAll(STDERR_FILENO, kFatalErrorMessage, sizeof kFatalErrorMessage - 1);
    WriteAll(STDERR_FILENO, "\n", 1);
    ShowBoxAndWait();
    if (void (*cleanup)() = g_cleanup.load()) cleanup();
    _exit(kCrashExitCode);
}

void SetCrashCleanup(void (*cleanup)()) { g_cleanup = cleanup; }

void SetFatalBoxCommandForTest(const char* path) {
    SetBoxPath(path != nullptr ? path : "");
    g_boxChosenByTest = true;
}

void InstallCrashHandler() {
    if (!g_boxChosenByTest) SetBoxPath(FindBoxProgram());
    InstallAltStack();
    std::set_terminate(OnTerminate);

    struct sigaction action {};
    action.sa_sigaction = OnFatalSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    // While one is being reported the others are blocked on that thread: a second fault
    // there makes the kernel end the process at once.
    sigemptyset(&action.sa_mask);
    for (int sig : kFatalSignals) sigaddset(&action.sa_mask, sig);
    for (int sig : kFatalSignals) sigaction(sig, &action, nullptr);
}
