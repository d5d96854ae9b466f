#pragma once
// The meter's stored records, as "INT:RECORD?" returns them:
//   start:N,function,value,unit,function,value,unit,...end\r\n
// and the export file text made of them.
#include <string>
#include <string_view>

// The most records a reply of at most 100,000 bytes can hold (each needs three commas);
// a larger count is taken as this many.
constexpr int kMaxDeviceRecords = 100000 / 3;

// The header line of an export file.
inline constexpr char kExportHeader[] = "NO\tMODE\tVALUE\t\n";

struct DeviceData {
    bool valid = false;  // framed by "start:" and "end\r\n"
    int count = 0;       // N, bounded by kMaxDeviceRecords; 0 for an invalid reply
    std::string lines;   // "i\tfunction\tvalue+unit\n" for i = 1 .. N
};

// Exactly N lines for a valid reply, also when it holds fewer records (the missing ones
// give empty fields); the value of an "overload" or "open" record is dropped. Linear in
// the length of the reply.
DeviceData ParseDeviceData(std::string_view reply);
