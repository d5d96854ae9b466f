/*
 * Guards the shared meter and the fault settings with separate mutexes and carries the stop signal
 * in an eventfd. The waits here poll that descriptor, so a sleep or a stalled write ends as soon
 * as SignalStop runs. The signal stays up until ClearStop, so it also reaches threads that begin
 * waiting late.
 */
#include "sim/sim_core.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

namespace sim {

SimCore::SimCore() : stopFd_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

SimCore::~SimCore() {
    if (stopFd_ >= 0) close(stopFd_);
}

MeterReply SimCore::Run(const std::string& command) {
    std::lock_guard<std::mutex> lock(meterMutex_);
    return meter_.Execute(command);
}

Fault SimCore::GetFault(Transport t) const {
    std::lock_guard<std::mutex> lock(faultMutex_);
    return faults_[static_cast<std::size_t>(t)];
}

void SimCore::SetFault(Transport t, const Fault& f) {
    std::lock_guard<std::mutex> lock(faultMutex_);
    faults_[static_cast<std::size_t>(t)] = f;
}

void SimCore::SignalStop() {
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = write(stopFd_, &one, sizeof one);
}

void SimCore::ClearStop() {
    std::uint64_t value = 0;
    // Reading resets the counter to zero; on this non-blocking descriptor it returns at once when
    // no stop was signalled.
    [[maybe_unused]] const ssize_t n = read(stopFd_, &value, sizeof value);
}

bool SimCore::Stopping() const {
    pollfd p{stopFd_, POLLIN, 0};
    return poll(&p, 1, 0) > 0;
}

bool SimCore::SleepUnlessStopped(int ms) const {
    // A negative time-out would make poll wait without limit, so such values only check the stop
    // state.
    if (ms <= 0) return !Stopping();
    pollfd p{stopFd_, POLLIN, 0};
    return poll(&p, 1, ms) == 0;
}

// A send may take only part of the bytes; done marks where the next one resumes. MSG_NOSIGNAL
// turns a vanished peer into an error instead of SIGPIPE.
bool WriteAllBytes(int fd, const std::string& bytes, const SimCore& core, int timeoutMs, bool socket) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = socket ? send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL)
                                 : write(fd, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return false;
        pollfd p[2] = {{fd, POLLOUT, 0}, {core.stopFd(), POLLIN, 0}};
        const int r = poll(p, 2, timeoutMs);
        if (r <= 0 || (p[1].revents & POLLIN) != 0) return false;
        if ((p[0].revents & (POLLERR | POLLNVAL)) != 0) return false;
    }
    return true;
}

}  // namespace sim
