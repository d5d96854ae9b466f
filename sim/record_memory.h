#pragma once
// The meter's stored records and the text "INT:RECORD?" returns for them:
// "start:" N "," then function "," value "," unit "," per record, then "end" CR LF.
#include <string>
#include <vector>

#include "sim/meter_state.h"

namespace sim {

inline constexpr int kMaxRecords = 3000;
inline constexpr char kRecordLineEnd[] = "\r\n";

// count records (clamped to 0..3000) of a few functions; every seventh is an overload and
// every eleventh an open reading.
std::vector<StoredRecord> SyntheticRecords(int count);

// The reply without its closing CR LF (UTF-8).
std::string RecordMemoryText(const std::vector<StoredRecord>& records);

}  // namespace sim
