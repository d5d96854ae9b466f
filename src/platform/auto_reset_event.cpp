/*
 * Set and the waits share one mutex and a queue of Waiters that live on the waiting threads'
 * stacks; Set takes out the oldest, marks it released and wakes it through its own condition
 * variable.
 */
#include "auto_reset_event.h"

#include <algorithm>
#include <chrono>

namespace platform {

void AutoResetEvent::Set() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (waiters_.empty()) {
        signalled_ = true;
        return;
    }
    Waiter* first = waiters_.front();
    waiters_.pop_front();
    first->released = true;
    // Notified with the mutex held: once it is free, the waiter may return and destroy its cv.
    first->cv.notify_one();
}

void AutoResetEvent::Wait() {
    std::unique_lock<std::mutex> lock(mutex_);
    if (signalled_) {
        signalled_ = false;
        return;
    }
    Waiter self;
    waiters_.push_back(&self);
    self.cv.wait(lock, [&self] { return self.released; });
}

bool AutoResetEvent::WaitFor(unsigned timeoutMs) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (signalled_) {
        signalled_ = false;
        return true;
    }
    if (timeoutMs == 0) return false;
    Waiter self;
    waiters_.push_back(&self);
    if (self.cv.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&self] { return self.released; })) return true;
    // released is still false under the mutex, so Set has not removed this Waiter and find must
    // succeed; left in the queue, its pointer would dangle.
    waiters_.erase(std::find(waiters_.begin(), waiters_.end(), &self));
    return false;
}

}  // namespace platform
