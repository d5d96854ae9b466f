/*
 * Breaks the system clock down into local time and formats such a time with strftime, converting
 * between full years and months from 1 here and tm's years since 1900 and months from 0.
 */
#include "local_time.h"

#include <chrono>
#include <ctime>

namespace platform {

LocalTime GetLocalTime() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t secs = std::chrono::system_clock::to_time_t(now);
    std::tm tm{};
    localtime_r(&secs, &tm);
    LocalTime t;
    t.year = tm.tm_year + 1900;
    t.month = tm.tm_mon + 1;
    t.day = tm.tm_mday;
    t.hour = tm.tm_hour;
    t.minute = tm.tm_min;
    t.second = tm.tm_sec;
    // Comes from the same now as the seconds, so the two cannot straddle a second's change.
    t.millisecond =
        static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000);
    return t;
}

std::string FormatLocalTime(const LocalTime& t, const char* format) {
    // Weekday and day of the year stay 0, so %a or %j would not describe t.
    std::tm tm{};
    tm.tm_year = t.year - 1900;
    tm.tm_mon = t.month - 1;
    tm.tm_mday = t.day;
    tm.tm_hour = t.hour;
    tm.tm_min = t.minute;
    tm.tm_sec = t.second;
    char buf[256];
    // strftime returns 0 when the text does not fit into buf, and the result is then empty.
    const size_t n = std::strftime(buf, sizeof buf, format, &tm);
    return std::string(buf, n);
}

}  // namespace platform
