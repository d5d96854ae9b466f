/*
 * Writes the readings of a time span as text, first the main series and then the secondary. One
 * helper serves both: it turns the span into an index range by binary search and walks it once.
 * The trace position moves along with the point index, so label and unit are at hand for each line
 * without a search.
 */
#include "trend_csv.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace trend {
namespace {

void WriteSeries(std::ostream& out, const TrendSeries& series, const char* name, double t0, double t1,
                 std::uint64_t limit) {
    const std::uint64_t first = series.LowerBound(t0);
    // nextafter keeps a point exactly at t1: the search for the next larger double lands just past
    // it. A limit at or below first leaves an empty range and writes no lines.
    const std::uint64_t end = std::min(series.LowerBound(std::nextafter(t1, INFINITY)), limit);
    const auto& traces = series.Traces();
    std::size_t trace = 0;
    for (std::uint64_t i = first; i < end; ++i) {
        while (trace + 1 < traces.size() && traces[trace + 1].first <= i) ++trace;
        const Trace& tr = traces[trace];
        const Point& p = series.At(i);
        // to_chars writes a decimal point whatever the locale: the user's decimal comma
        // (which printf takes from the process's locale) would split the fields.
        char time[64], value[64];
        const char* timeEnd = std::to_chars(time, time + sizeof time, p.t, std::chars_format::fixed, 6).ptr;
        out.write(time, timeEnd - time);
        out << ',' << name << ',' << tr.label << ',' << BaseUnitSymbol(tr.unit) << ',';
        if (IsGap(p.v)) {
            out << (IsOverloadMark(p.v) ? "overload" : "open");
        } else {
            // Ten significant digits, with an exponent where that is shorter.
            const char* valueEnd = std::to_chars(value, value + sizeof value, p.v, std::chars_format::general, 10).ptr;
            out.write(value, valueEnd - value);
        }
        out << '\n';
    }
}

}  // namespace

void WriteCsv(std::ostream& out, const TrendStore& store, double t0, double t1, std::uint64_t mainLimit,
              std::uint64_t secondaryLimit) {
    out << "time_s,series,function,unit,value\n";
    WriteSeries(out, store.Main(), "main", t0, t1, mainLimit);
    WriteSeries(out, store.Secondary(), "secondary", t0, t1, secondaryLimit);
}

}  // namespace trend
