#pragma once
// What every transport of one simulator shares: the meter behind its lock, the faults,
// the transcript and the stop signal that wakes every waiting thread.
#include <array>
#include <atomic>
#include <mutex>
#include <string>

#include "sim/meter.h"
#include "sim/simulator.h"
#include "sim/transcript.h"

namespace sim {

class SimCore {
public:
    SimCore();
    ~SimCore();
    SimCore(const SimCore&) = delete;
    SimCore& operator=(const SimCore&) = delete;

    // Runs a command on the meter under its lock.
    MeterReply Run(const std::string& command);
    template <typename Fn>
    auto WithMeter(Fn fn) {
        std::lock_guard<std::mutex> lock(meterMutex_);
        return fn(meter_);
    }

    Fault GetFault(Transport t) const;
    void SetFault(Transport t, const Fault& f);

    Transcript& transcript() { return transcript_; }
    const Transcript& transcript() const { return transcript_; }

    // Readable (POLLIN) once Stop was signalled; poll it beside every blocking fd.
    int stopFd() const { return stopFd_; }
    void SignalStop();
    void ClearStop();
    bool Stopping() const;
    // Sleeps ms unless stop is signalled first; false when stopping.
    bool SleepUnlessStopped(int ms) const;

    std::atomic<bool> logUnknown{false};
    std::atomic<int> unknownCount{0};
    std::array<std::atomic<int>, 3> connections{};

private:
    mutable std::mutex meterMutex_;
    Meter meter_;
    mutable std::mutex faultMutex_;
    std::array<Fault, 3> faults_{};
    Transcript transcript_;
    int stopFd_ = -1;
};

// Writes all bytes to a non-blocking fd (socket or pty master), waiting for room at most
// timeoutMs each time; false on error, stop or time-out.
bool WriteAllBytes(int fd, const std::string& bytes, const SimCore& core, int timeoutMs, bool socket);

}  // namespace sim
