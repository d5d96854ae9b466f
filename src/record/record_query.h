#pragma once
// What the recording asks the meter for one reading.
#include <string>

#include "acquire/poll_table.h"
#include "common/codes.h"
#include "common/shared_state.h"
#include "platform/time_base.h"

// Five VISA or six LAN queries for a single reading (class 4 too); one for a dual reading.
constexpr PollCommand kRecordSingleQuery{{"MEAS?", 5}, {"MEAS?", 6}};
constexpr PollCommand kRecordDualQuery{{"MEAS?", 1}, {"MEAS?", 1}};
// A class 4 meter answers slowly: a pause before each query group.
constexpr unsigned kRecordClass4SleepMs = 100;

// One reading: the class 4 pause, then the query group, single or dual (one query).
inline std::string QueryRecordReading(bool dual) {
    if (ModelClass.load() == model_class::Small) platform::Pause(kRecordClass4SleepMs);
    return QueryMeter(dual ? kRecordDualQuery : kRecordSingleQuery);
}
