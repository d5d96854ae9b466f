#pragma once
// Opens the meter named on the command line and identifies it as the window's connect
// command does.
#include <string>

#include "link/meter_link.h"
#include "logger_options.h"

// The link once connected; nullptr with *error set when the meter could not be reached.
const MeterLink* ConnectMeter(const LoggerOptions& options, std::string* error);

// The first line of a reply, without its line end.
std::string FirstLine(const std::string& reply);
// The meter's LAN address as given: A.B.C.D, or A.B.C.D:PORT.
std::string LanAddressText(const LoggerOptions& options);
