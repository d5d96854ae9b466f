#pragma once
// The points of a time span as comma-separated text: one line per reading, gaps named.
#include <cstdint>
#include <ostream>

#include "trend_store.h"

namespace trend {

// Header "time_s,series,function,unit,value", then the main series' points in t0..t1
// (indexes below mainLimit) and the secondary's (below secondaryLimit). Values are in
// the base unit; a gap's value is "overload" or "open".
void WriteCsv(std::ostream& out, const TrendStore& store, double t0, double t1, std::uint64_t mainLimit = UINT64_MAX,
              std::uint64_t secondaryLimit = UINT64_MAX);

}  // namespace trend
