/*
 * Scales waits by one factor: a test's override when set, otherwise the value read once from the
 * environment. Pause tells the observer the unscaled wait, then sleeps the scaled one. The
 * override is atomic and the observer has a mutex, so both can change while other threads pause.
 */
#include "time_base.h"

#include <atomic>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

namespace platform {
namespace {

// From the environment, read once.
double StartScale() {
    static const double scale = TimeScaleFrom(std::getenv("MULTAVI_TIME_SCALE"));
    return scale;
}

// A test's factor; 0 while none is set (constant-initialised, so safe at any start-up).
std::atomic<double> g_testScale{0};
std::mutex g_observerMutex;
std::function<void(unsigned)> g_observer;

}  // namespace

// from_chars, not strtod: the program may by then run under a decimal-comma locale.
double TimeScaleFrom(const char* text) {
    if (text == nullptr) return 1.0;
    double value = 0;
    const char* end = text + std::strlen(text);
    const auto [ptr, ec] = std::from_chars(text, end, value);
    return ec == std::errc() && ptr == end && value > 0 && std::isfinite(value) ? value : 1.0;
}

double TimeScale() {
    const double test = g_testScale.load(std::memory_order_relaxed);
    return test > 0 ? test : StartScale();
}

unsigned ScaledMs(unsigned ms) {
    const double scale = TimeScale();
    if (ms == 0 || scale == 1.0) return ms;
    // At factor 0.25, 10 ms gives 2.5, rounded up to 3.
    const double scaled = std::ceil(ms * scale);
    return scaled < 1 ? 1u : scaled > 4e9 ? 4000000000u : static_cast<unsigned>(scaled);
}

std::chrono::milliseconds Scaled(std::chrono::milliseconds ms) {
    return std::chrono::milliseconds(ScaledMs(static_cast<unsigned>(ms.count())));
}

void Pause(unsigned ms) {
    {
        // Held during the observer's call, so an observer must not call Pause itself; released
        // before the sleep, so pausing threads do not hold each other up.
        std::lock_guard<std::mutex> lock(g_observerMutex);
        if (g_observer) g_observer(ms);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(ScaledMs(ms)));
}

// A stored 0 means no override, so a factor of 0 or less becomes 1.
void SetTimeScaleForTest(double scale) { g_testScale = scale > 0 ? scale : 1.0; }
void ResetTimeScaleForTest() { g_testScale = 0; }

void SetPauseObserverForTest(std::function<void(unsigned ms)> observer) {
    std::lock_guard<std::mutex> lock(g_observerMutex);
    g_observer = std::move(observer);
}

}  // namespace platform
