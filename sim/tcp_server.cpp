/*
 * Listens on the loopback address and gives each accepted connection its own thread and Session.
 * AcceptLoop adds clients and removes finished ones, while Serve moves bytes between a socket and
 * its Session; both loops also watch the core's stop descriptor. Join relies on that: the stop
 * must be signalled first, or it blocks for as long as the accept thread runs.
 */
#include "sim/tcp_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

#include "sim/session.h"

namespace sim {
namespace {
constexpr int kWriteTimeoutMs = 5000;
}

TcpServer::~TcpServer() { Join(); }

std::uint16_t TcpServer::Start(std::uint16_t port) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) throw std::runtime_error(std::string("socket: ") + std::strerror(errno));
    const int yes = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);  // loopback only, never another address
    if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(fd, 16) != 0) {
        // close can change errno, so the reason is taken first.
        const std::string why = std::strerror(errno);
        close(fd);
        throw std::runtime_error("cannot listen on 127.0.0.1:" + std::to_string(port) + ": " + why);
    }
    socklen_t len = sizeof addr;
    // With port 0 the kernel picks a free port, and getsockname reads back which one.
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    listenFd_ = fd;
    acceptThread_ = std::thread([this] { AcceptLoop(); });
    return ntohs(addr.sin_port);
}

void TcpServer::AcceptLoop() {
    while (true) {
        pollfd p[2] = {{listenFd_, POLLIN, 0}, {core_.stopFd(), POLLIN, 0}};
        // The time-out lets ReapFinished run about twice a second even when nobody connects; the
        // stop signal wakes poll without it.
        const int r = poll(p, 2, 500);
        if (r < 0 && errno != EINTR) break;
        if ((p[1].revents & POLLIN) != 0) break;
        ReapFinished();
        if ((p[0].revents & POLLIN) == 0) continue;
        const int fd = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) continue;
        const int yes = 1;
        // Without TCP_NODELAY small writes, such as a reply trickled byte by byte, could be held
        // back and merged.
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
        ++core_.connections[static_cast<std::size_t>(Transport::Tcp)];
        std::lock_guard<std::mutex> lock(clientsMutex_);
        clients_.push_back(std::make_unique<Client>());
        Client* c = clients_.back().get();
        c->thread = std::thread([this, c, fd] {
            Serve(fd);
            // Set last, once Serve has closed the socket, so the join in ReapFinished hardly
            // waits.
            c->done = true;
        });
    }
}

void TcpServer::Serve(int fd) {
    Session session(core_, Transport::Tcp, [this, fd](const std::string& bytes) {
        return WriteAllBytes(fd, bytes, core_, kWriteTimeoutMs, /*socket=*/true);
    });
    bool open = !session.DropAtOnce();
    char buf[4096];
    while (open) {
        pollfd p[2] = {{fd, POLLIN, 0}, {core_.stopFd(), POLLIN, 0}};
        const int r = poll(p, 2, -1);
        if (r < 0 && errno == EINTR) continue;
        if (r < 0 || (p[1].revents & POLLIN) != 0) break;
        const ssize_t n = recv(fd, buf, sizeof buf, 0);
        if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
        if (n <= 0) break;
        open = session.OnBytes(std::string_view(buf, static_cast<std::size_t>(n)));
    }
    close(fd);
}

void TcpServer::ReapFinished() {
    std::lock_guard<std::mutex> lock(clientsMutex_);
    for (auto it = clients_.begin(); it != clients_.end();) {
        if ((*it)->done) {
            (*it)->thread.join();
            it = clients_.erase(it);
        } else {
            ++it;
        }
    }
}

// The accept thread ends first, so no client is added after the swap, and listenFd_ is closed only
// once that thread no longer polls it. A second call finds nothing left to do.
void TcpServer::Join() {
    if (acceptThread_.joinable()) acceptThread_.join();
    std::list<std::unique_ptr<Client>> clients;
    {
        std::lock_guard<std::mutex> lock(clientsMutex_);
        clients.swap(clients_);
    }
    for (auto& c : clients)
        if (c->thread.joinable()) c->thread.join();
    if (listenFd_ >= 0) close(listenFd_);
    listenFd_ = -1;
}

}  // namespace sim
