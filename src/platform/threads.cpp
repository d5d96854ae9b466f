#include "threads.h"

#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

namespace platform {
namespace {

// Each worker gets an alternate signal stack, so the crash handler can still run when a
// worker faults by overflowing its own stack.
class AltSignalStack {
public:
    AltSignalStack() : memory_(kSize) {
        stack_t ss{};
        ss.ss_sp = memory_.data();
        ss.ss_size = memory_.size();
        installed_ = sigaltstack(&ss, nullptr) == 0;
    }
    ~AltSignalStack() {
        if (!installed_) return;
        stack_t ss{};
        ss.ss_flags = SS_DISABLE;
        sigaltstack(&ss, nullptr);
    }
    AltSignalStack(const AltSignalStack&) = delete;
    AltSignalStack& operator=(const AltSignalStack&) = delete;

private:
    static constexpr std::size_t kSize = 64 * 1024;
    std::vector<char> memory_;
    bool installed_ = false;
};

}  // namespace

void StartThread(std::function<void()> fn) {
    std::thread([fn = std::move(fn)] {
        AltSignalStack altStack;
        fn();
    }).detach();
}

void Sleep(unsigned ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

}  // namespace platform
