#include "sim/pty_port.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "sim/session.h"

namespace sim {
namespace {
constexpr int kWriteTimeoutMs = 2000;
}

PtyPort::~PtyPort() { Join(); }

void PtyPort::Open() {
    const int m = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (m < 0 || grantpt(m) != 0 || unlockpt(m) != 0)
        throw std::runtime_error(std::string("pseudo-terminal: ") + std::strerror(errno));
    char name[128];
    if (ptsname_r(m, name, sizeof name) != 0) {
        close(m);
        throw std::runtime_error("ptsname failed");
    }
    const int s = open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (s < 0) {
        close(m);
        throw std::runtime_error(std::string("open ") + name + ": " + std::strerror(errno));
    }
    termios t{};
    tcgetattr(s, &t);
    cfmakeraw(&t);
    cfsetispeed(&t, B115200);
    cfsetospeed(&t, B115200);
    tcsetattr(s, TCSANOW, &t);
    fcntl(m, F_SETFL, fcntl(m, F_GETFL) | O_NONBLOCK);
    master_ = m;
    slave_ = s;
    std::lock_guard<std::mutex> lock(pathMutex_);
    path_ = name;
}

void PtyPort::CloseFds() {
    if (master_ >= 0) close(master_);
    if (slave_ >= 0) close(slave_);
    master_ = slave_ = -1;
}

std::string PtyPort::Start(ReopenHook onReopen) {
    onReopen_ = std::move(onReopen);
    Open();
    ++core_.connections[static_cast<std::size_t>(transport_)];
    thread_ = std::thread([this] { Loop(); });
    return SlavePath();
}

std::string PtyPort::SlavePath() const {
    std::lock_guard<std::mutex> lock(pathMutex_);
    return path_;
}

void PtyPort::Loop() {
    char buf[4096];
    while (!core_.Stopping()) {
        Session session(core_, transport_, [this](const std::string& bytes) {
            WriteAllBytes(master_, bytes, core_, kWriteTimeoutMs, /*socket=*/false);
            return true;  // nobody reading is no reason to hang up
        });
        bool open = true;
        while (open) {
            pollfd p[2] = {{master_, POLLIN, 0}, {core_.stopFd(), POLLIN, 0}};
            const int r = poll(p, 2, -1);
            if (r < 0 && errno == EINTR) continue;
            if (r < 0 || (p[1].revents & POLLIN) != 0) return;
            const ssize_t n = read(master_, buf, sizeof buf);
            if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
            if (n <= 0) {
                core_.SleepUnlessStopped(20);  // cannot happen while our slave is open
                continue;
            }
            open = session.OnBytes(std::string_view(buf, static_cast<std::size_t>(n)));
        }
        if (core_.Stopping()) return;
        WaitForLastReplyRead();
        // Hang up: every open slave sees the line go, then a new line appears.
        CloseFds();
        try {
            Open();
        } catch (const std::exception&) {
            return;
        }
        ++core_.connections[static_cast<std::size_t>(transport_)];
        if (onReopen_) onReopen_(SlavePath());
    }
}

// A hang-up throws away what the slave has not read yet, so the program gets a moment to
// read the last reply: first until it reaches the slave's queue (a little after the
// write), then until the queue is empty.
void PtyPort::WaitForLastReplyRead() {
    auto queued = [this] {
        int n = 0;
        return ioctl(slave_, TIOCINQ, &n) == 0 ? n : 0;
    };
    int waited = 0;
    while (waited < 300 && queued() == 0 && core_.SleepUnlessStopped(10)) waited += 10;
    while (waited < 1000 && queued() > 0 && core_.SleepUnlessStopped(10)) waited += 10;
}

void PtyPort::Join() {
    if (thread_.joinable()) thread_.join();
    CloseFds();
}

}  // namespace sim
