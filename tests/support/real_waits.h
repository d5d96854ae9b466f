#pragma once
// For the tests of the protocol's real waits: the real time base while a RealWaits lives,
// and the pauses a thread asked the time base for.
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/time_base.h"

namespace test_support {

class RealWaits {
public:
    RealWaits() { platform::SetTimeScaleForTest(1); }
    ~RealWaits() { platform::ResetTimeScaleForTest(); }
    RealWaits(const RealWaits&) = delete;
    RealWaits& operator=(const RealWaits&) = delete;
};

// Every pause (its length in the protocol's time) taken on the creating thread while it lives.
class PauseLog {
public:
    PauseLog() {
        platform::SetPauseObserverForTest([this](unsigned ms) {
            if (std::this_thread::get_id() != thread_) return;
            std::lock_guard<std::mutex> lock(mutex_);
            pauses_.push_back(ms);
        });
    }
    ~PauseLog() { platform::SetPauseObserverForTest({}); }
    PauseLog(const PauseLog&) = delete;
    PauseLog& operator=(const PauseLog&) = delete;

    // The pauses so far; the log starts empty again.
    std::vector<unsigned> Take() {
        std::lock_guard<std::mutex> lock(mutex_);
        return std::exchange(pauses_, {});
    }

private:
    const std::thread::id thread_ = std::this_thread::get_id();
    std::mutex mutex_;
    std::vector<unsigned> pauses_;
};

// How long fn took.
template <typename Fn>
std::chrono::steady_clock::duration Took(Fn&& fn) {
    const auto start = std::chrono::steady_clock::now();
    fn();
    return std::chrono::steady_clock::now() - start;
}

}  // namespace test_support
