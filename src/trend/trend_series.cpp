/*
 * Keeps time-ordered points in chunks under ever-growing indexes and divides them into traces.
 * Adding settles the trace first, then makes room, then writes the point, so a new trace starts at
 * the index about to be filled. Dropping a chunk moves the base index and trims the traces to
 * match. The binary search depends on times that never decrease.
 */
#include "trend_series.h"

namespace trend {

// Capacity 100000 gives 2 chunks of 65536. Capacity 0 still gives one, as the first Add would
// otherwise try to drop a chunk that does not exist.
TrendSeries::TrendSeries(std::size_t capacityPoints)
    : maxChunks_(capacityPoints == 0 ? 1 : (capacityPoints + kChunkPoints - 1) / kChunkPoints) {
    chunks_.reserve(maxChunks_ + 1);
    traces_.reserve(64);
}

void TrendSeries::Add(double t, const ReadingValue& reading, int function, std::string_view label) {
    if (reading.sample == Sample::Unreadable) return;
    const bool gap = reading.sample != Sample::Number;
    // After this the function matches, so the test for a new trace below lets the reading join the
    // renamed one.
    if (!traces_.empty() && traces_.back().function == 0 && function != 0 &&
        (gap || !traces_.back().hasNumber || traces_.back().unit == reading.unit)) {
        // Readings taken before the function was known belong to the function then learnt.
        traces_.back().function = function;
        traces_.back().label = std::string(label);
    }
    const bool newTrace = traces_.empty() || traces_.back().function != function ||
                          (!gap && traces_.back().hasNumber && traces_.back().unit != reading.unit);
    if (newTrace) {
        traces_.push_back({end_, function, reading.unit, std::string(label), !gap});
    } else if (!gap && !traces_.back().hasNumber) {
        // A trace opened by gaps takes its unit from its first number.
        traces_.back().unit = reading.unit;
        traces_.back().hasNumber = true;
    }
    // Also true while there are no chunks, so the first point allocates one.
    if (end_ - chunkBase_ == chunks_.size() * kChunkPoints) {
        if (chunks_.size() == maxChunks_) DropOldestChunk();
        chunks_.push_back(spare_ ? std::move(spare_) : std::make_unique<Point[]>(kChunkPoints));
    }
    const std::uint64_t offset = end_ - chunkBase_;
    const double v = reading.sample == Sample::Number     ? reading.value
                     : reading.sample == Sample::Overload ? kOverloadMark
                                                          : kOpenMark;
    chunks_[offset / kChunkPoints][offset % kChunkPoints] = {t, v};
    ++end_;
    ++revision_;
}

void TrendSeries::DropOldestChunk() {
    // Taken before the erase, which would otherwise free the memory.
    spare_ = std::move(chunks_.front());
    chunks_.erase(chunks_.begin());
    chunkBase_ += kChunkPoints;
    first_ = chunkBase_;
    // Traces wholly before the kept points go; the one running into them starts there.
    std::size_t keep = 0;
    while (keep + 1 < traces_.size() && traces_[keep + 1].first <= first_) ++keep;
    // With traces starting at 0, 60000 and 70000 and first_ at 65536, keep is 1: the first goes
    // and the second now starts at 65536.
    traces_.erase(traces_.begin(), traces_.begin() + static_cast<std::ptrdiff_t>(keep));
    if (!traces_.empty() && traces_.front().first < first_) traces_.front().first = first_;
}

void TrendSeries::Clear() {
    if (!chunks_.empty() && !spare_) spare_ = std::move(chunks_.front());
    chunks_.clear();
    // The next point opens a fresh chunk at offset 0 while its index carries on from end_.
    chunkBase_ = first_ = end_;
    traces_.clear();
    ++revision_;
}

std::uint64_t TrendSeries::LowerBound(double t) const {
    std::uint64_t lo = first_, hi = end_;
    while (lo < hi) {
        const std::uint64_t mid = lo + (hi - lo) / 2;
        if (At(mid).t < t) lo = mid + 1;
        else hi = mid;
    }
    return lo;
}

}  // namespace trend
