#pragma once
// Plain clients of the simulated meter for its own tests: a TCP socket speaking the LAN
// framing and a pseudo-terminal slave opened the way a serial program opens it. Every
// wait is bounded.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <string>

namespace sim_test {

// A file descriptor with bounded reads.
class Endpoint {
public:
    Endpoint() = default;
    explicit Endpoint(int fd) : fd_(fd) {}
    ~Endpoint() { Close(); }
    Endpoint(Endpoint&& o) noexcept : fd_(o.fd_), pending_(std::move(o.pending_)) { o.fd_ = -1; }
    Endpoint& operator=(Endpoint&& o) noexcept {
        Close();
        fd_ = o.fd_;
        pending_ = std::move(o.pending_);
        o.fd_ = -1;
        return *this;
    }
    bool ok() const { return fd_ >= 0; }
    int fd() const { return fd_; }
    void Close() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

    bool Send(const std::string& bytes) {
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
            if (n <= 0) return false;
            done += static_cast<std::size_t>(n);
        }
        return true;
    }

    // Bytes up to and including the first line feed, or whatever arrived when timeoutMs
    // passed without one (possibly empty).
    std::string ReadLine(int timeoutMs = 2000) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (true) {
            const auto lf = pending_.find('\n');
            if (lf != std::string::npos) {
                std::string line = pending_.substr(0, lf + 1);
                pending_.erase(0, lf + 1);
                return line;
            }
            if (!ReadSome(deadline)) {
                std::string rest;
                rest.swap(pending_);
                return rest;
            }
        }
    }

    // Everything that arrives within timeoutMs.
    std::string ReadFor(int timeoutMs) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (ReadSome(deadline)) {
        }
        std::string rest;
        rest.swap(pending_);
        return rest;
    }

    // True when the peer closed or hung up within timeoutMs.
    bool WaitClosed(int timeoutMs) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (std::chrono::steady_clock::now() < deadline) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 50) > 0) {
                if ((p.revents & (POLLHUP | POLLERR)) != 0) return true;
                char buf[256];
                const ssize_t n = ::read(fd_, buf, sizeof buf);
                if (n <= 0) return true;
            }
        }
        return false;
    }

private:
    bool ReadSome(std::chrono::steady_clock::time_point deadline) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        if (left <= 0) return false;
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(left)) <= 0) return false;
        char buf[4096];
        const ssize_t n = ::read(fd_, buf, sizeof buf);
        if (n <= 0) return false;
        pending_.append(buf, static_cast<std::size_t>(n));
        return true;
    }

    int fd_ = -1;
    std::string pending_;
};

inline Endpoint ConnectTcp(std::uint16_t port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        return Endpoint();
    }
    return Endpoint(fd);
}

inline Endpoint OpenPty(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return Endpoint();
    termios t{};
    ::tcgetattr(fd, &t);
    ::cfmakeraw(&t);
    ::tcsetattr(fd, TCSANOW, &t);
    ::tcflush(fd, TCIOFLUSH);
    return Endpoint(fd);
}

// One LAN exchange: command + CR LF + NUL, then the reply line.
inline std::string LanQuery(Endpoint& e, const std::string& command, int timeoutMs = 2000) {
    e.Send(command + std::string("\r\n\0", 3));
    return e.ReadLine(timeoutMs);
}

// One serial/USB exchange: command + LF, then the reply line.
inline std::string LineQuery(Endpoint& e, const std::string& command, int timeoutMs = 2000) {
    e.Send(command + "\n");
    return e.ReadLine(timeoutMs);
}

}  // namespace sim_test
