#pragma once
// A pseudo-terminal in raw mode standing in for a serial port or a usbtmc node. The
// simulator keeps a slave fd of its own open, so the master never sees the hang-up of a
// program that closes and reopens the port. A drop fault hangs the line up for real:
// the master is closed and a fresh pseudo-terminal (a new slave path) takes its place.
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "sim/sim_core.h"

namespace sim {

class PtyPort {
public:
    // Called with the new slave path after a hang-up replaced the pseudo-terminal.
    using ReopenHook = std::function<void(const std::string&)>;
    PtyPort(SimCore& core, Transport transport) : core_(core), transport_(transport) {}
    ~PtyPort();
    PtyPort(const PtyPort&) = delete;
    PtyPort& operator=(const PtyPort&) = delete;

    // Opens the first pseudo-terminal and starts serving it; returns the slave path.
    // Throws std::runtime_error when no pseudo-terminal can be had.
    std::string Start(ReopenHook onReopen = {});
    std::string SlavePath() const;
    // Joins the thread; the core's stop signal must have been raised first.
    void Join();

private:
    void Open();
    void CloseFds();
    void Loop();
    void WaitForLastReplyRead();

    SimCore& core_;
    const Transport transport_;
    ReopenHook onReopen_;
    int master_ = -1;
    int slave_ = -1;
    mutable std::mutex pathMutex_;
    std::string path_;
    std::thread thread_;
};

}  // namespace sim
