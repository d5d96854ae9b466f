#pragma once
// What the recording asks the meter for one reading.
#include "acquire/poll_table.h"

// Five VISA or six LAN queries for a single reading (class 4 too); one for a dual reading.
constexpr PollCommand kRecordSingleQuery{{"MEAS?", 5}, {"MEAS?", 6}};
constexpr PollCommand kRecordDualQuery{{"MEAS?", 1}, {"MEAS?", 1}};
// A class 4 meter answers slowly: a pause before each query group.
constexpr unsigned kRecordClass4SleepMs = 100;
