#include "threads.h"

#include <chrono>
#include <thread>

namespace platform {

void StartThread(std::function<void()> fn) {
    std::thread(std::move(fn)).detach();
}

void Sleep(unsigned ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

}  // namespace platform
