#pragma once
// Threads that are started and never joined, and the plain sleep every worker uses.
#include <functional>

namespace platform {

// Starts fn on a new detached thread. An exception escaping fn ends the process
// through std::terminate, where the crash handler takes over.
void StartThread(std::function<void()> fn);

// Sleeps the calling thread for ms milliseconds (no busy wait).
void Sleep(unsigned ms);

}  // namespace platform
