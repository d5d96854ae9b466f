#pragma once
// The numbers and addresses of the command line, read alike by the meter's options and
// the lab's.
#include <cstdint>
#include <string>

// A whole number in decimal, nothing after it; false when text is none or out of range.
bool ParseInteger(const std::string& text, long long* value);
// A TCP port: decimal digits only, 1 to 65535; *port is left as it was when text is none.
bool ParsePort(const std::string& text, std::uint16_t* port);
// A dotted IPv4 address, A.B.C.D.
bool IsIpv4Address(const std::string& text);
