/*
 * Reduces the readings of a time span to what a chart needs: for each trace with readings in view,
 * a line thinned by pixel column and the statistics of the visible readings. SummariseSpan cuts
 * the span into index ranges by trace; DecimateColumns sends a range through ColumnWalk, which
 * fills one Column at a time and flushes it when time leaves that column or a gap arrives. Points
 * must come in time order, and the last column is written only by Finish.
 */
#include "span_summary.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace trend {
namespace {

// The points of one pixel column that the line must pass through.
class Column {
public:
    bool Empty() const { return count_ == 0; }
    // The first point sets the indices and both extremes, so Flush need only reset the count.
    // Strict comparisons keep the earliest of equal extremes.
    void Add(std::uint64_t index, double v) {
        if (count_++ == 0) {
            first_ = min_ = max_ = last_ = index;
            minV_ = maxV_ = v;
            return;
        }
        last_ = index;
        if (v < minV_) minV_ = v, min_ = index;
        if (v > maxV_) maxV_ = v, max_ = index;
    }
    // Emits the column's points in time order, each once.
    void Flush(const TrendSeries& series, std::vector<double>& keys, std::vector<double>& values) {
        if (count_ == 0) return;
        std::array<std::uint64_t, 4> picks = {first_, min_, max_, last_};
        // Sorting restores time order and puts repeats side by side: for steadily rising readings
        // 10 to 14, first and min are 10, max and last are 14, so two points are written.
        std::sort(picks.begin(), picks.end());
        for (std::size_t k = 0; k < picks.size(); ++k) {
            if (k > 0 && picks[k] == picks[k - 1]) continue;
            const Point& p = series.At(picks[k]);
            keys.push_back(p.t);
            values.push_back(p.v);
        }
        count_ = 0;
    }

private:
    std::uint64_t count_ = 0, first_ = 0, min_ = 0, max_ = 0, last_ = 0;
    double minV_ = 0, maxV_ = 0;
};

// Walks the points in time order, one pixel column at a time, and emits the points the
// line must pass through, with a NaN point where a gap begins.
class ColumnWalk {
public:
    ColumnWalk(const TrendSeries& series, double t0, double t1, int columns, std::vector<double>& keys,
               std::vector<double>& values)
        : series_(series),
          t0_(t0),
          perSecond_(t1 > t0 ? columns / (t1 - t0) : 0),
          columns_(columns),
          keys_(keys),
          values_(values) {}

    void Take(std::uint64_t index, const Point& p) {
        if (IsGap(p.v)) {
            Gap(p.t);
            return;
        }
        inGap_ = false;
        if (p.t >= columnEnd_ || column_.Empty()) EnterColumnAt(p.t);
        column_.Add(index, p.v);
    }
    void Finish() { column_.Flush(series_, keys_, values_); }

private:
    // The column goes out before the NaN, so that the break follows its points. A run of gaps
    // gives one NaN, and none while no point has been written; the reset end makes the next number
    // enter a column anew.
    void Gap(double t) {
        column_.Flush(series_, keys_, values_);
        columnEnd_ = -INFINITY;
        if (!inGap_ && !keys_.empty()) {
            keys_.push_back(t);
            values_.push_back(std::nan(""));
        }
        inGap_ = true;
    }
    void EnterColumnAt(double t) {
        // Points beyond the edges fall into columns of their own (-1 and columns).
        const long c = t < t0_ ? -1 : std::min(static_cast<long>((t - t0_) * perSecond_), static_cast<long>(columns_));
        if (!column_.Empty() && c != current_) column_.Flush(series_, keys_, values_);
        current_ = c;
        // With t0 = 0, t1 = 10 and 5 columns, a point at 3 s is in column 1, which ends at 4 s. A
        // span without width has perSecond_ 0, and one column takes everything from t0 on.
        columnEnd_ = c < 0 ? t0_ : c >= columns_ || perSecond_ == 0 ? INFINITY : t0_ + (c + 1) / perSecond_;
    }

    const TrendSeries& series_;
    const double t0_;
    const double perSecond_;
    const int columns_;
    std::vector<double>& keys_;
    std::vector<double>& values_;
    Column column_;
    long current_ = 0;
    double columnEnd_ = -INFINITY;  // the time at which the current column ends
    bool inGap_ = false;
};

}  // namespace

void DecimateColumns(const TrendSeries& series, std::uint64_t first, std::uint64_t end, double t0, double t1,
                     int columns, std::vector<double>& keys, std::vector<double>& values) {
    ColumnWalk walk(series, t0, t1, columns, keys, values);
    series.ForEachRun(first, end, [&walk](std::uint64_t index, const Point* points, std::size_t n) {
        for (std::size_t k = 0; k < n; ++k) walk.Take(index + k, points[k]);
    });
    walk.Finish();
}

// Readings 10, 12 and 14 give reference 10, sum 6 and sumSquares 20, hence mean 12 and standard
// deviation sqrt((20 - 12) / 2) = 2.
SpanStatistics ComputeStatistics(const TrendSeries& series, std::uint64_t first, std::uint64_t end) {
    SpanStatistics s;
    if (first >= end) return s;
    double reference = 0, sum = 0, sumSquares = 0;
    series.ForEachRun(first, end, [&](std::uint64_t, const Point* points, std::size_t n) {
        for (std::size_t k = 0; k < n; ++k) {
            const double v = points[k].v;
            if (IsGap(v)) {
                if (IsOverloadMark(v)) ++s.overloads;
                else ++s.opens;
                continue;
            }
            if (s.count++ == 0) reference = s.minimum = s.maximum = v;
            s.minimum = std::min(s.minimum, v);
            s.maximum = std::max(s.maximum, v);
            // Sums about the first value keep the precision of readings far from zero.
            const double d = v - reference;
            sum += d;
            sumSquares += d * d;
            s.last = v;
        }
    });
    if (s.count > 0) s.mean = reference + sum / static_cast<double>(s.count);
    if (s.count > 1) {
        const double n = static_cast<double>(s.count);
        // Rounding can bring the difference slightly below zero when readings are nearly equal;
        // the clamp keeps sqrt from returning NaN.
        s.standardDeviation = std::sqrt(std::max(0.0, (sumSquares - sum * sum / n) / (n - 1)));
    }
    const double seconds = series.At(end - 1).t - series.At(first).t;
    // Gaps count as readings here: 11 readings across 2 s make 10 intervals, so 5 per second.
    if (end - first > 1 && seconds > 0) s.rate = static_cast<double>(end - first - 1) / seconds;
    return s;
}

std::vector<TraceSpan> SummariseSpan(const TrendSeries& series, double t0, double t1, int columns,
                                     std::uint64_t limit) {
    std::vector<TraceSpan> spans;
    if (series.Empty()) return spans;
    const std::uint64_t inFirst = series.LowerBound(t0);
    // Stepping to the next double after t1 keeps a reading exactly at t1 in view.
    const std::uint64_t inEnd = std::min(series.LowerBound(std::nextafter(t1, INFINITY)), limit);
    const auto& traces = series.Traces();
    for (std::size_t k = 0; k < traces.size(); ++k) {
        const std::uint64_t traceFirst = traces[k].first, traceEnd = std::min(series.TraceEnd(k), limit);
        const std::uint64_t first = std::max(inFirst, traceFirst), end = std::min(inEnd, traceEnd);
        if (first >= end) continue;
        TraceSpan span;
        span.trace = k;
        // The line takes one neighbour on each side so that it runs on to the edges: with 120 to
        // 149 visible inside a longer trace, 119 to 150 are drawn, but the statistics cover only
        // the visible ones. The neighbour stays within the trace and below limit.
        const std::uint64_t drawFirst = first > traceFirst ? first - 1 : first;
        const std::uint64_t drawEnd = end < traceEnd ? end + 1 : end;
        DecimateColumns(series, drawFirst, drawEnd, t0, t1, columns, span.keys, span.values);
        span.statistics = ComputeStatistics(series, first, end);
        spans.push_back(std::move(span));
    }
    return spans;
}

}  // namespace trend
