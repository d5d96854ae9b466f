#pragma once
// What a chart needs of a series over a visible time span: for each trace, a polyline
// decimated to the pixel columns (the first, minimum, maximum and last point of each
// column, so every column keeps its true extremes and the line its true shape; a
// not-a-number point where a gap breaks the line), and the statistics of the points.
#include <cstdint>
#include <vector>

#include "trend_series.h"

namespace trend {

struct SpanStatistics {
    std::uint64_t count = 0;  // numbers in the span
    double last = 0, minimum = 0, maximum = 0, mean = 0;
    double standardDeviation = 0;  // sample deviation; 0 below two numbers
    double rate = 0;               // readings (gaps included) per second; 0 below two readings
    std::uint64_t overloads = 0, opens = 0;
};

struct TraceSpan {
    std::size_t trace = 0;  // position in TrendSeries::Traces()
    std::vector<double> keys, values;
    SpanStatistics statistics;
};

// The span t0..t1 across columns pixel columns; traces with no reading in it are left
// out. The nearest point beyond each edge joins the polyline so the line runs to the
// border; the statistics count the points inside the span only. Points from index limit
// on are left out (a paused view keeps the points it had).
std::vector<TraceSpan> SummariseSpan(const TrendSeries& series, double t0, double t1, int columns,
                                     std::uint64_t limit = UINT64_MAX);

// Adds the decimated polyline of the points first..end-1 (inside [t0, t1], columns wide)
// to keys and values. Exposed for its own tests.
void DecimateColumns(const TrendSeries& series, std::uint64_t first, std::uint64_t end, double t0, double t1,
                     int columns, std::vector<double>& keys, std::vector<double>& values);

// The statistics of the points first..end-1.
SpanStatistics ComputeStatistics(const TrendSeries& series, std::uint64_t first, std::uint64_t end);

}  // namespace trend
