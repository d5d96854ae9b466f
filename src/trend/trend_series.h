#pragma once
// One series of readings against time (the main reading or the secondary one), kept in
// fixed-size chunks so that adding a reading never allocates once the store is full: the
// oldest chunk is dropped and its memory takes the next readings. A run of readings of
// one function and one unit family is a trace; a change of either starts a new one.
// Window thread only: the display handler adds, the chart reads, both on that thread.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "reading_value.h"

namespace trend {

// A stored point; a gap keeps its place in time with a value that is not finite.
struct Point {
    double t;  // seconds on the store's clock
    double v;  // base-unit value, or one of the gap marks
};

inline constexpr double kOverloadMark = std::numeric_limits<double>::infinity();
inline const double kOpenMark = std::numeric_limits<double>::quiet_NaN();
inline bool IsGap(double v) { return !std::isfinite(v); }
inline bool IsOverloadMark(double v) { return std::isinf(v); }

struct Trace {
    std::uint64_t first = 0;  // index of its first point
    int function = 0;         // the caller's key of the function measured; 0 not known yet
    BaseUnit unit = BaseUnit::None;
    std::string label;       // the function's name for the legend
    bool hasNumber = false;  // false while it holds gaps only: its unit is not known yet
};

class TrendSeries {
public:
    static constexpr std::size_t kChunkPoints = std::size_t{1} << 16;

    // capacityPoints is rounded up to whole chunks; the oldest chunk goes when it is full.
    explicit TrendSeries(std::size_t capacityPoints = 1u << 20);

    // Adds one reading taken at t (not before the last one). An unreadable reading is
    // not stored; a gap joins the current trace whatever its unit; a trace of function 0
    // (not known yet) becomes the first known function's if the unit agrees.
    void Add(double t, const ReadingValue& reading, int function, std::string_view label);
    void Clear();

    // Indexes run from First() to End() - 1 and grow without reuse.
    std::uint64_t First() const { return first_; }
    std::uint64_t End() const { return end_; }
    bool Empty() const { return first_ == end_; }
    const Point& At(std::uint64_t index) const {
        const std::uint64_t offset = index - chunkBase_;
        return chunks_[offset / kChunkPoints][offset % kChunkPoints];
    }
    // Calls f(index, points, n) for each stretch of contiguous storage in first..end-1.
    template <typename F>
    void ForEachRun(std::uint64_t first, std::uint64_t end, F&& f) const {
        while (first < end) {
            const std::uint64_t offset = first - chunkBase_;
            const std::size_t inChunk = offset % kChunkPoints;
            const std::size_t n =
                static_cast<std::size_t>(std::min<std::uint64_t>(end - first, kChunkPoints - inChunk));
            f(first, &chunks_[offset / kChunkPoints][inChunk], n);
            first += n;
        }
    }
    // The first index whose time is at or after t (End() when none is).
    std::uint64_t LowerBound(double t) const;

    // Traces that still hold points, oldest first; a trace ends where the next begins.
    const std::vector<Trace>& Traces() const { return traces_; }
    std::uint64_t TraceEnd(std::size_t trace) const {
        return trace + 1 < traces_.size() ? traces_[trace + 1].first : end_;
    }
    // Counts every change of Traces() and of the points, for a reader that redraws on change.
    std::uint64_t Revision() const { return revision_; }

private:
    void DropOldestChunk();

    std::vector<std::unique_ptr<Point[]>> chunks_;
    std::unique_ptr<Point[]> spare_;  // a dropped chunk, reused for the next readings
    std::size_t maxChunks_;
    std::uint64_t chunkBase_ = 0;  // index of chunks_[0][0]
    std::uint64_t first_ = 0;
    std::uint64_t end_ = 0;
    std::vector<Trace> traces_;
    std::uint64_t revision_ = 0;
};

}  // namespace trend
