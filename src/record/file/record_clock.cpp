/*
 * Gives the time from a replaceable clock, or from the system when none is set.
 */
#include "record_clock.h"

#include <ctime>
#include <mutex>

namespace {

std::mutex g_clockMutex;
RecordClock g_clock;

}  // namespace

RecordTime RecordNow() {
    RecordClock clock;
    {
        std::lock_guard<std::mutex> lock(g_clockMutex);
        // Copied so that the clock runs outside the lock and may itself call SetRecordClock.
        clock = g_clock;
    }
    if (clock) return clock();
    RecordTime t;
    t.seconds = static_cast<std::int64_t>(std::time(nullptr));
    t.local = platform::GetLocalTime();
    return t;
}

void SetRecordClock(RecordClock clock) {
    std::lock_guard<std::mutex> lock(g_clockMutex);
    g_clock = std::move(clock);
}
