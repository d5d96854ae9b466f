#pragma once
// What each poller sends, how often, and what it does with the reply: one table that the
// single poll loop in pollers.cpp reads.
#include <string>

#include "link/meter_link.h"

// The query of one poll cycle on one link: sent count times in a row, only the last reply
// kept.
struct LinkQuery {
    const char* command;  // sent as written (some LAN commands end in the text "/r/n")
    int count;
    int smallModelCount = 0;  // the count on a class 4 meter, which answers one query per cycle; 0: count
};
using PollCommand = PerLink<LinkQuery>;

// The function query's poll cycle; its reply names the main function (IdentifyFunction).
constexpr PollCommand kFunctionPollCommand{{"FUNCtion?", 5}, {"FUNCtion?/r/n", 6}};

enum class PollerKind {
    Main,        // pauses for the export, paces class 4, hands over its reading
    Dual,        // as Main, and only starts working while DualOn is 1
    Function,    // one cycle, keeps the reply as the function name
    Statistics,  // gated by StatisticsOn, ends without posting once it is off
    Limit,       // gated by LimitsOn, posts one last record after it goes off
};

struct PollerSpec {
    const char* name;  // in diagnostics
    PollerKind kind;
    PollCommand command;
    unsigned message;        // posted with the kept reply; 0 for none
    unsigned class4SleepMs;  // pacing before the query on a class 4 meter
};

enum class PollerId { Main, Function, Dual, Samples, Min, Max, Aver, Limit };

const PollerSpec& PollerSpecOf(PollerId id);

// Sends command through the link of LinkKind its count of times and returns the last
// reply; "" without sending before a link is chosen.
std::string QueryMeter(const PollCommand& command);
