#pragma once
// An auto-reset event: each Set releases exactly one waiter; a Set with no waiter
// is remembered (once) and releases the next Wait at once.
#include <condition_variable>
#include <mutex>

namespace platform {

class AutoResetEvent {
public:
    explicit AutoResetEvent(bool initiallySignalled = false) : signalled_(initiallySignalled) {}
    AutoResetEvent(const AutoResetEvent&) = delete;
    AutoResetEvent& operator=(const AutoResetEvent&) = delete;

    void Set();
    // Waits without limit.
    void Wait();
    // Waits at most timeoutMs; false on time-out (the event is then left unsignalled).
    bool WaitFor(unsigned timeoutMs);

private:
    std::mutex mutex_;
    std::condition_variable cv_;
    bool signalled_;
};

}  // namespace platform
