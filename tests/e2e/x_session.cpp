/*
 * Runs the X server, the programs under test and the command-line tools that act on the display.
 * Child and XServer each own a long-running process and end it in their destructors, while Run
 * starts a short command, collects its output and waits for it. XServer turns clicks, keys and
 * window searches into xdotool, xwininfo and xprop commands, so what it knows of a window is text
 * parsed from their output. Windows appear and vanish in their own time, so the waiting methods
 * poll through WaitFor.
 */
#include "x_session.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <sstream>
#include <thread>

#include "support/child_process.h"

namespace e2e {
namespace {

using Clock = std::chrono::steady_clock;

// The pointers lead into the strings themselves, so the vector passed in must outlive the result
// and stay unchanged. The closing null is what exec needs to find the end.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
    std::vector<char*> p;
    p.reserve(strings.size() + 1);
    for (std::string& s : strings) p.push_back(s.data());
    p.push_back(nullptr);
    return p;
}

// The parent's environment with extra (NAME=VALUE) in force over it.
std::vector<std::string> Environment(const std::vector<std::string>& extra) {
    child_process::EnvChanges changes;
    // The split is at the first '=', so "A=b=c" sets A to "b=c".
    for (const std::string& x : extra) changes[x.substr(0, x.find('='))] = x.substr(x.find('=') + 1);
    return child_process::ChildEnvironment(changes);
}

// Forks and execs; in the child, stdout goes to outFd and stderr to errFd (-1: unchanged).
pid_t Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv, int outFd, int errFd,
            int keepFd = -1, const std::function<void()>& inChild = {}) {
    // Arguments and environment are built before the fork, so the child need not allocate for
    // them; another thread may have held the allocator's lock at that moment.
    std::vector<std::string> args = argv, env = Environment(extraEnv);
    std::vector<char*> argp = Pointers(args), envp = Pointers(env);
    const pid_t pid = fork();
    // The parent leaves here, with the child's pid or with -1 when the fork failed.
    if (pid != 0) return pid;
    // A test program that is killed (a time-out) takes its X server and program along.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // dup2 leaves the copy without close-on-exec, so a log opened with O_CLOEXEC still reaches the
    // new program as stdout and stderr.
    if (outFd >= 0) dup2(outFd, 1);
    if (errFd >= 0) dup2(errFd, 2);
    const int devNull = open("/dev/null", O_RDONLY);
    dup2(devNull, 0);
    // Inherited descriptors are closed because a stray copy of a pipe's write end would keep its
    // reader from ever seeing the end. keepFd is the exception, for a descriptor the new program
    // is told about by number.
    for (int fd = 3; fd < 1024; ++fd) {
        if (fd != keepFd) close(fd);
    }
    // Runs after the closing loop, so it cannot count on descriptors the parent had open.
    if (inChild) inChild();
    execvpe(argp[0], argp.data(), envp.data());
    // Reached only when the exec failed. _exit skips the exit handlers and stdio buffers copied
    // from the parent, which would otherwise run or be written twice.
    _exit(127);
}

int OpenLog(const std::string& path) { return open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644); }

}  // namespace

// Make it from a thread that outlives the child, since the parent-death signal set in Spawn is
// sent when the forking thread ends.
Child::Child(const std::vector<std::string>& argv, const std::vector<std::string>& env, const std::string& logPath,
             const std::function<void()>& inChild) {
    const int log = OpenLog(logPath);
    pid_ = Spawn(argv, env, log, log, -1, inChild);
    if (log >= 0) close(log);
}

// The source's pid becomes -1, so its destructor does not kill the process that has just changed
// hands.
Child::Child(Child&& other) noexcept : pid_(other.pid_), status_(other.status_) { other.pid_ = -1; }

Child& Child::operator=(Child&& other) noexcept {
    if (this != &other) {
        // The process owned so far is ended first; once its pid is overwritten nothing could stop
        // or reap it.
        Kill();
        pid_ = other.pid_;
        status_ = other.status_;
        other.pid_ = -1;
    }
    return *this;
}

Child::~Child() { Kill(); }

std::optional<int> Child::WaitForExit(int timeoutMs) {
    // A process can be reaped only once, so the stored status answers later calls. It is empty
    // when there is no process.
    if (status_ || pid_ <= 0) return status_;
    WaitFor(
        [&] {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) != pid_) return false;
            // An exit code is kept as it is, and a death by signal becomes 128 plus its number:
            // SIGTERM, 15, gives 143.
            status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            return true;
        },
        timeoutMs, 20);
    return status_;
}

void Child::Kill() {
    if (pid_ <= 0) return;
    // With a status the process is already reaped and its pid may belong to another, so no signal
    // is sent.
    if (!status_) {
        kill(pid_, SIGTERM);
        // This tests whether there is a status, not its value: an exit with 0 counts as ended and
        // spares the SIGKILL.
        if (!WaitForExit(3000)) {
            kill(pid_, SIGKILL);
            WaitForExit(3000);
        }
    }
    pid_ = -1;
}

CommandResult Run(const std::vector<std::string>& argv, const std::vector<std::string>& env) {
    int out[2];
    CommandResult result;
    if (pipe2(out, O_CLOEXEC) != 0) return result;
    const pid_t pid = Spawn(argv, env, out[1], -1);
    // The parent's copy of the write end must go, or the read loop below would never reach the end
    // of the output.
    close(out[1]);
    char buf[4096];
    // Output is drained before waitpid, because a child that fills the pipe would block and never
    // exit.
    for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) result.out.append(buf, static_cast<std::size_t>(n));
    close(out[0]);
    int status = 0;
    // Unlike Child, a death by signal is reported here as -1.
    if (pid > 0 && waitpid(pid, &status, 0) == pid) result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// The condition is tested at least once, even with a time-out of 0, and once more after the last
// sleep. With 50 ms and a period of 20 ms, a quick condition is tested at about 0, 20, 40 and 60
// ms.
bool WaitFor(const std::function<bool()>& cond, int timeoutMs, int periodMs) {
    const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!cond()) {
        if (Clock::now() >= end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(periodMs));
    }
    return true;
}

XServer::XServer(const std::string& logPath) {
    int fds[2];
    // Plain pipe without O_CLOEXEC, since the server has to inherit the write end; Spawn keeps it
    // open as keepFd.
    if (pipe(fds) != 0) return;
    const int log = OpenLog(logPath);
    // -displayfd: the server takes the first free display and writes its number.
    const pid_t pid = Spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1600x1000x24", "-dpi", "96",
                             "-nolisten", "tcp", "-noreset"},
                            {}, log, log, fds[1]);
    if (log >= 0) close(log);
    // With this copy closed, a server that dies early ends the read loop at once instead of after
    // 20 seconds.
    close(fds[1]);
    serverPid_ = pid;
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    const auto end = Clock::now() + std::chrono::seconds(20);
    // The number may come in pieces and is complete only at the newline: "99\n" becomes ":99".
    // Without a newline display_ is not set. The short poll lets the deadline be checked.
    while (number.find('\n') == std::string::npos && Clock::now() < end) {
        if (poll(&p, 1, 200) <= 0) continue;
        char c[16];
        const ssize_t n = read(fds[0], c, sizeof c);
        if (n <= 0) break;
        number.append(c, static_cast<std::size_t>(n));
    }
    close(fds[0]);
    if (number.find('\n') != std::string::npos) display_ = ":" + number.substr(0, number.find('\n'));
}

XServer::~XServer() {
    if (serverPid_ > 0) {
        kill(serverPid_, SIGTERM);
        int status = 0;
        waitpid(serverPid_, &status, 0);
    }
}

CommandResult XServer::XdoTool(const std::vector<std::string>& args) const {
    std::vector<std::string> argv{"xdotool"};
    argv.insert(argv.end(), args.begin(), args.end());
    return Run(argv, Environment());
}

namespace {

// What xwininfo says of a window: its place on the screen and whether it is a pop-up.
struct WindowInfo {
    QRect geometry;
    bool overrideRedirect = false;
};

// Reads the number after the first occurrence of the label, so "Width: 640" gives 640. A missing
// label gives 0.
int Field(const std::string& text, const std::string& label) {
    const std::size_t at = text.find(label);
    return at == std::string::npos ? 0 : std::atoi(text.c_str() + at + label.size());
}

}  // namespace

std::vector<XWindow> XServer::Windows(const std::string& title) const {
    std::vector<XWindow> windows;
    for (const XWindow& w : VisibleWindows(false)) {
        // xdotool ends the name with a newline, so the title has to match as a whole.
        if (XdoTool({"getwindowname", std::to_string(w.id)}).out == title + "\n") windows.push_back(w);
    }
    return windows;
}

std::vector<XWindow> XServer::PopupWindows() const { return VisibleWindows(true); }

std::vector<XWindow> XServer::VisibleWindows(bool popups) const {
    // Every visible window: a name search misses the pop-ups and matches inside longer titles.
    const CommandResult found = XdoTool({"search", "--onlyvisible", "--name", ".*"});
    std::vector<XWindow> windows;
    std::istringstream ids(found.out);
    for (unsigned long id; ids >> id;) {
        const std::string info = Run({"xwininfo", "-id", std::to_string(id)}, Environment()).out;
        const bool overrideRedirect = info.find("Override Redirect State: yes") != std::string::npos;
        if (overrideRedirect != popups) continue;
        const QRect geometry(Field(info, "Absolute upper-left X:"), Field(info, "Absolute upper-left Y:"),
                             Field(info, "Width:"), Field(info, "Height:"));
        if (geometry.width() >= 1600 && geometry.height() >= 1000) continue;  // the root window
        windows.push_back({id, geometry});
    }
    return windows;
}

// On a time-out the returned window is empty and tests false; with several matches the first one
// listed is taken.
XWindow XServer::WaitForWindow(const std::string& title, int timeoutMs) const {
    XWindow found;
    WaitFor(
        [&] {
            const std::vector<XWindow> windows = Windows(title);
            if (!windows.empty()) found = windows.front();
            return static_cast<bool>(found);
        },
        timeoutMs);
    return found;
}

bool XServer::WaitUntilGone(const std::string& title, int timeoutMs) const {
    return WaitFor([&] { return Windows(title).empty(); }, timeoutMs);
}

std::string XServer::WindowType(unsigned long id) const {
    const CommandResult r = Run({"xprop", "-id", std::to_string(id), "_NET_WM_WINDOW_TYPE"}, Environment());
    // The trailing underscore passes over the property's own name and finds its first value:
    // "_NET_WM_WINDOW_TYPE(ATOM) = _NET_WM_WINDOW_TYPE_DIALOG" gives "DIALOG".
    const std::size_t at = r.out.find("_NET_WM_WINDOW_TYPE_");
    if (at == std::string::npos) return {};
    const std::size_t begin = at + std::strlen("_NET_WM_WINDOW_TYPE_");
    return r.out.substr(begin, r.out.find_first_of(",\n", begin) - begin);
}

bool XServer::WaitForFocus(const XWindow& window, int timeoutMs) const {
    const std::string id = std::to_string(window.id) + "\n";
    // The top-level window holding the focus (xdotool climbs from a child to it).
    return WaitFor([&] { return XdoTool({"getwindowfocus"}).out == id; }, timeoutMs, 20);
}

// Returns the move as arguments instead of making it, so that Click and DoubleClick send move and
// click in one xdotool command. The blank closing the compared text keeps y:20 from matching
// y:200.
std::vector<std::string> XServer::MoveTo(QPoint screen) const {
    // xdotool's --sync waits for the pointer to move, which it never does when it is
    // there already (it gave up only after seconds), so a second click on the same spot
    // skips the move.
    const std::string there = "x:" + std::to_string(screen.x()) + " y:" + std::to_string(screen.y()) + " ";
    if (XdoTool({"getmouselocation"}).out.rfind(there, 0) == 0) return {};
    return {"mousemove", "--sync", std::to_string(screen.x()), std::to_string(screen.y())};
}

void XServer::Click(QPoint screen, int button) const {
    std::vector<std::string> args = MoveTo(screen);
    args.insert(args.end(), {"click", std::to_string(button)});
    XdoTool(args);
}

void XServer::DoubleClick(QPoint screen) const {
    std::vector<std::string> args = MoveTo(screen);
    args.insert(args.end(), {"click", "--repeat", "2", "1"});
    XdoTool(args);
}

void XServer::MovePointer(QPoint screen) const {
    const std::vector<std::string> args = MoveTo(screen);
    if (!args.empty()) XdoTool(args);
}

void XServer::Key(const std::string& keys) const { XdoTool({"key", "--delay", "30", keys}); }

void XServer::Type(const std::string& text) const { XdoTool({"type", "--delay", "30", text}); }

XWindow XServer::Move(const XWindow& window, QPoint to) const {
    XdoTool({"windowmove", "--sync", std::to_string(window.id), std::to_string(to.x()), std::to_string(to.y())});
    // The new place is the one asked for, not read back from the server. The caller's window keeps
    // its old geometry, so later clicks must use the returned one.
    XWindow moved = window;
    moved.geometry.moveTopLeft(to);
    return moved;
}

bool XServer::Screenshot(const std::string& path, unsigned long window) const {
    std::vector<std::string> argv{E2E_SCREENSHOT_TOOL, path};
    // Window 0 stands for the whole screen and is left out of the command.
    if (window != 0) argv.push_back(std::to_string(window));
    return Run(argv, Environment()).status == 0;
}

}  // namespace e2e
