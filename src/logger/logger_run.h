#pragma once
// One run of multavi-log: connect, switch the function, take readings until the count
// is reached or a stop signal arrives, retry a meter that stopped answering.
#include "logger_options.h"

// Exit statuses.
constexpr int kExitClean = 0;
constexpr int kExitNoMeter = 1;
constexpr int kExitBadOptions = 2;

int RunLogger(const LoggerOptions& options);
