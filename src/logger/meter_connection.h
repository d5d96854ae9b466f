#pragma once
// Opens the meter named on the command line and identifies it as the window's connect
// command does.
#include <string>

#include "link/meter_link.h"
#include "logger_options.h"

// The link once connected; nullptr with *error set when the meter could not be reached.
const MeterLink* ConnectMeter(const LoggerOptions& options, std::string* error);
