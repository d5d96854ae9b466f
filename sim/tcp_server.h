#pragma once
// The LAN side: a listening socket on 127.0.0.1 and one thread per client, so a client
// that reconnects (or several at once) is served.
#include <atomic>
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <thread>

#include "sim/sim_core.h"

namespace sim {

class TcpServer {
public:
    explicit TcpServer(SimCore& core) : core_(core) {}
    ~TcpServer();
    TcpServer(const TcpServer&) = delete;
    TcpServer& operator=(const TcpServer&) = delete;

    // Binds 127.0.0.1:port (0 = any free port) and starts accepting; returns the port.
    // Throws std::runtime_error when the port cannot be bound.
    std::uint16_t Start(std::uint16_t port);
    // Joins every thread; the core's stop signal must have been raised first.
    void Join();

private:
    struct Client {
        std::thread thread;
        std::atomic<bool> done{false};
    };
    void AcceptLoop();
    void Serve(int fd);
    void ReapFinished();

    SimCore& core_;
    int listenFd_ = -1;
    std::thread acceptThread_;
    std::mutex clientsMutex_;
    std::list<std::unique_ptr<Client>> clients_;
};

}  // namespace sim
