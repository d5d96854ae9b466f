#include "trend_csv.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace trend {
namespace {

void WriteSeries(std::ostream& out, const TrendSeries& series, const char* name, double t0, double t1,
                 std::uint64_t limit) {
    const std::uint64_t first = series.LowerBound(t0);
    const std::uint64_t end = std::min(series.LowerBound(std::nextafter(t1, INFINITY)), limit);
    const auto& traces = series.Traces();
    std::size_t trace = 0;
    char line[160];
    for (std::uint64_t i = first; i < end; ++i) {
        while (trace + 1 < traces.size() && traces[trace + 1].first <= i) ++trace;
        const Trace& tr = traces[trace];
        const Point& p = series.At(i);
        const std::string_view unit = BaseUnitSymbol(tr.unit);
        char value[32];
        if (!IsGap(p.v)) std::snprintf(value, sizeof value, "%.10g", p.v);
        std::snprintf(line, sizeof line, "%.6f,%s,%s,%.*s,%s\n", p.t, name, tr.label.c_str(),
                      static_cast<int>(unit.size()), unit.data(),
                      !IsGap(p.v) ? value : IsOverloadMark(p.v) ? "overload" : "open");
        out << line;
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
