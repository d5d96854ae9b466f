#pragma once
// An auto-reset event: each Set releases exactly one waiter; a Set with no waiter
// is remembered (once) and releases the next Wait at once. A Set that finds waiters hands
// the event to the one waiting longest, so a thread that sets it and waits again at once
// cannot take it back before the others (the meter token relies on this).
#include <condition_variable>
#include <deque>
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
    struct Waiter {
        std::condition_variable cv;
        bool released = false;
    };

    std::mutex mutex_;
    std::deque<Waiter*> waiters_;  // oldest first
    bool signalled_;
};

}  // namespace platform
