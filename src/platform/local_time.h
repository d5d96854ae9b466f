#pragma once
// Local wall-clock time and its text forms.
#include <string>

namespace platform {

struct LocalTime {
    int year = 0;    // e.g. 2026
    int month = 0;   // 1..12
    int day = 0;     // 1..31
    int hour = 0;    // 0..23
    int minute = 0;  // 0..59
    int second = 0;  // 0..59
    int millisecond = 0;
};

LocalTime GetLocalTime();

// strftime-style formatting of t ("%Y-%m-%d %H:%M:%S" and the like).
std::string FormatLocalTime(const LocalTime& t, const char* format);

}  // namespace platform
