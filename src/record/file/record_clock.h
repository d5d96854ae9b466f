#pragma once
// The clock of the record files: time stamps, final names and the rotation span all read
// it, so a test can move time on without waiting.
#include <cstdint>
#include <functional>

#include "platform/local_time.h"

struct RecordTime {
    std::int64_t seconds = 0;   // since the epoch, for spans
    platform::LocalTime local;  // the same moment as local wall-clock time
};

using RecordClock = std::function<RecordTime()>;

RecordTime RecordNow();
// Replaces the system clock; an empty clock restores it.
void SetRecordClock(RecordClock clock);
