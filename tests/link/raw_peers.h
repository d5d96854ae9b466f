#pragma once
// Byte-level peers for the link tests: a pseudo-terminal and a TCP listener on 127.0.0.1
// that record every byte they receive and answer each command through a responder.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <functional>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>

namespace link_test {

// Reply bytes for one command ("" sends nothing).
using Responder = std::function<std::string(const std::string& command)>;

// Runs fn(fd) for every readable byte batch until stopped; shared by both peers.
class PeerBase {
public:
    std::string Received() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return received_;
    }
    int Commands() const { return commands_; }
    // From now on each reply goes out in two pieces: its first firstBytes bytes, then the
    // rest gapMs later.
    void SplitReplies(std::size_t firstBytes, int gapMs) {
        splitAt_ = firstBytes;
        splitGapMs_ = gapMs;
    }
    // Waits (at most 2 s) until n bytes have arrived; returns everything received.
    std::string WaitForBytes(std::size_t n) const {
        for (int i = 0; i < 200 && Received().size() < n; ++i) usleep(10000);
        return Received();
    }

protected:
    // Appends bytes, cuts complete commands at delimiter and answers each one on fd.
    void Feed(int fd, const char* data, std::size_t n, char delimiter) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            received_.append(data, n);
        }
        pending_.append(data, n);
        std::size_t end;
        while ((end = pending_.find(delimiter)) != std::string::npos) {
            const std::string command = pending_.substr(0, end);
            pending_.erase(0, end + 1);
            ++commands_;
            const std::string reply = responder_ ? responder_(command) : std::string();
            const std::size_t first = splitAt_ > 0 && splitAt_ < reply.size() ? splitAt_.load() : reply.size();
            if (first > 0 && write(fd, reply.data(), first) < 0) return;
            if (first == reply.size()) continue;
            usleep(static_cast<useconds_t>(splitGapMs_) * 1000);
            if (write(fd, reply.data() + first, reply.size() - first) < 0) return;
        }
    }

    Responder responder_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    std::string pending_;
    mutable std::mutex mutex_;
    std::string received_;
    std::atomic<int> commands_{0};
    std::atomic<std::size_t> splitAt_{0};
    std::atomic<int> splitGapMs_{0};
};

// A raw pseudo-terminal; commands end with a line feed. The peer keeps a descriptor of the
// slave open so the terminal survives the link closing and reopening it. The link is given
// Path(), a symbolic link to the slave that disappears with the peer: the slave's own
// name may soon belong to another program's terminal.
class PtyPeer : public PeerBase {
public:
    explicit PtyPeer(Responder responder) {
        responder_ = std::move(responder);
        master_ = posix_openpt(O_RDWR | O_NOCTTY);
        grantpt(master_);
        unlockpt(master_);
        slavePath_ = ptsname(master_);
        slaveHold_ = open(slavePath_.c_str(), O_RDWR | O_NOCTTY);
        char dir[] = "/tmp/link_pty_XXXXXX";
        linkDir_ = mkdtemp(dir);
        linkPath_ = linkDir_ + "/port";
        if (symlink(slavePath_.c_str(), linkPath_.c_str()) != 0)
            throw std::system_error(errno, std::generic_category());
        termios t{};
        tcgetattr(slaveHold_, &t);
        cfmakeraw(&t);
        tcsetattr(slaveHold_, TCSANOW, &t);
        thread_ = std::thread([this] { Run(); });
    }
    ~PtyPeer() { Hangup(); }

    const std::string& Path() const { return linkPath_; }

    // Bytes the meter sends unasked.
    bool Send(const std::string& bytes) {
        return write(master_, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    }
    // Waits (at most 2 s) until n bytes wait in the terminal for a reader.
    bool WaitQueued(std::size_t n) const {
        for (int i = 0; i < 200; ++i, usleep(10000)) {
            int queued = 0;
            if (ioctl(slaveHold_, TIOCINQ, &queued) == 0 && queued >= static_cast<int>(n)) return true;
        }
        return false;
    }
    // The terminal's settings as the port has them now.
    termios Settings() const {
        termios t{};
        tcgetattr(slaveHold_, &t);
        return t;
    }

    // The meter goes away: the terminal is closed and its path disappears.
    void Hangup() {
        if (!linkPath_.empty()) {
            unlink(linkPath_.c_str());
            rmdir(linkDir_.c_str());
        }
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        if (slaveHold_ >= 0) close(slaveHold_);
        if (master_ >= 0) close(master_);
        slaveHold_ = master_ = -1;
    }

private:
    void Run() {
        char buf[4096];
        while (!stop_) {
            pollfd p{master_, POLLIN, 0};
            if (poll(&p, 1, 20) <= 0 || !(p.revents & POLLIN)) continue;
            const ssize_t n = read(master_, buf, sizeof buf);
            if (n > 0) Feed(master_, buf, static_cast<std::size_t>(n), '\n');
        }
    }

    int master_ = -1;
    int slaveHold_ = -1;
    std::string slavePath_;
    std::string linkDir_;
    std::string linkPath_;
};

// A TCP listener on 127.0.0.1 (a free port); LAN commands end with a zero byte. Serves
// one connection at a time; closeAfter > 0 drops each connection after that many commands.
class TcpPeer : public PeerBase {
public:
    explicit TcpPeer(Responder responder, int closeAfter = 0) : closeAfter_(closeAfter) {
        responder_ = std::move(responder);
        listen_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const int one = 1;
        setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(listen_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        listen(listen_, 4);
        socklen_t len = sizeof a;
        getsockname(listen_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        thread_ = std::thread([this] { Run(); });
    }
    ~TcpPeer() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        close(listen_);
    }

    std::uint16_t Port() const { return port_; }
    int Connections() const { return connections_; }

private:
    void Run() {
        int conn = -1;
        int served = 0;
        char buf[4096];
        while (!stop_) {
            pollfd p{conn >= 0 ? conn : listen_, POLLIN, 0};
            if (poll(&p, 1, 20) <= 0) continue;
            if (conn < 0) {
                conn = accept(listen_, nullptr, nullptr);
                served = commands_;
                pending_.clear();
                if (conn >= 0) ++connections_;
                continue;
            }
            const ssize_t n = read(conn, buf, sizeof buf);
            if (n > 0) Feed(conn, buf, static_cast<std::size_t>(n), '\0');
            if (n <= 0 || (closeAfter_ > 0 && commands_ - served >= closeAfter_)) {
                close(conn);
                conn = -1;
            }
        }
        if (conn >= 0) close(conn);
    }

    int closeAfter_;
    int listen_ = -1;
    std::uint16_t port_ = 0;
    std::atomic<int> connections_{0};
};

}  // namespace link_test
