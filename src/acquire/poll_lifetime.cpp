#include "poll_lifetime.h"

#include <chrono>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/threads.h"
#include "platform/time_base.h"
#include "pollers.h"

ProcessWord<std::atomic<platform::AutoResetEvent*>> IoTokenEvent{nullptr};
ProcessWord<std::atomic<platform::AutoResetEvent*>> DisplayDoneEvent{nullptr};
ProcessWord<std::atomic<int>> PausePolling{0};

namespace {

// Bounded slices of the waits, so a stop request is seen; no effect on what is waited for.
constexpr unsigned kWaitSliceMs = 100;

std::atomic<unsigned> g_stopGeneration{0};
std::atomic<int> g_livePollers{0};
// Set by StartPollThread on the new thread, so a stop requested before the poller has run
// its first line still reaches it.
thread_local bool t_started = false;
thread_local unsigned t_startGeneration = 0;

}  // namespace

void CreatePollEvents() {
    // Every pair ever made stays alive for the process: a poller of an earlier pass may
    // still be waiting on it. Reachable from here, so leak checkers stay quiet.
    static std::mutex keptMutex;
    static auto* kept = new std::vector<std::unique_ptr<platform::AutoResetEvent>>;
    std::lock_guard<std::mutex> lock(keptMutex);
    kept->push_back(std::make_unique<platform::AutoResetEvent>(true));
    IoTokenEvent = kept->back().get();
    kept->push_back(std::make_unique<platform::AutoResetEvent>(false));
    DisplayDoneEvent = kept->back().get();
}

PollerLife::PollerLife() : generation_(t_started ? t_startGeneration : g_stopGeneration.load()) {}

bool PollerLife::StopRequested() const { return g_stopGeneration.load() != generation_; }

platform::AutoResetEvent* TakeToken(const PollerLife& life) {
    while (!life.StopRequested()) {
        platform::AutoResetEvent* token = IoTokenEvent.load();
        if (token == nullptr) platform::Sleep(platform::ScaledMs(kWaitSliceMs));
        else if (token->WaitFor(platform::ScaledMs(kWaitSliceMs))) {
            if (!life.StopRequested()) return token;
            token->Set();  // handed over just as the stop came: pass it on
            return nullptr;
        }
    }
    return nullptr;
}

bool AwaitDisplayDone(const PollerLife& life) {
    while (!life.StopRequested()) {
        platform::AutoResetEvent* done = DisplayDoneEvent.load();
        if (done == nullptr || done->WaitFor(platform::ScaledMs(kWaitSliceMs))) return true;
    }
    return false;
}

void StartPollThread(PollThreadProc proc, platform::WindowHandle window) {
    PollThreadParam* param = window == platform::kNoWindow ? nullptr : new PollThreadParam{window};
    const unsigned generation = g_stopGeneration.load();
    ++g_livePollers;
    platform::StartThread([proc, param, generation] {
        t_started = true;
        t_startGeneration = generation;
        proc(param);
        --g_livePollers;
    });
}

bool StopAllPollersForTest(unsigned timeoutMs) {
    ++g_stopGeneration;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (g_livePollers.load() != 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return g_livePollers.load() == 0;
}

int LivePollerCount() { return g_livePollers.load(); }
