#include <atomic>
#include <mutex>

#include "platform/threads.h"
#include "platform/time_base.h"
#include "visa_session.h"

namespace {
// 0 not created, 1 being created, 2 created.
std::atomic<int> IoMutexInit{0};
std::atomic<std::mutex*> IoMutex{nullptr};
}  // namespace

void IoLock() {
    if (IoMutex.load() == nullptr) {
        int expected = 0;
        if (IoMutexInit.compare_exchange_strong(expected, 1)) {
            IoMutex.store(new std::mutex);  // lives for the process
            IoMutexInit.exchange(2);
        } else {
            while (IoMutexInit.load() != 2) platform::Sleep(1);
        }
    }
    IoMutex.load()->lock();
}

void IoUnlock() {
    if (std::mutex* m = IoMutex.load()) m->unlock();
}

void Delay() { platform::Pause(kDelayMs); }
