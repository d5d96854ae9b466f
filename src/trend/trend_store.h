#pragma once
// The process's store of readings for the trend chart: the main and the secondary series
// on one clock. The display handler adds to it as it draws each reading, whether the
// chart is open or not, so the chart shows the history when it opens. Window thread only.
#include <chrono>
#include <string_view>

#include "trend_series.h"

namespace trend {

class TrendStore {
public:
    explicit TrendStore(std::size_t capacityPoints = 1u << 20) : main_(capacityPoints), secondary_(capacityPoints) {}

    TrendSeries& Main() { return main_; }
    TrendSeries& Secondary() { return secondary_; }
    const TrendSeries& Main() const { return main_; }
    const TrendSeries& Secondary() const { return secondary_; }

    // Seconds since the store was made or last cleared.
    double Now() const { return std::chrono::duration<double>(std::chrono::steady_clock::now() - epoch_).count(); }
    // Empties both series; the clock starts again at 0.
    void Clear();
    std::uint64_t Revision() const { return main_.Revision() + secondary_.Revision(); }

private:
    TrendSeries main_;
    TrendSeries secondary_;
    std::chrono::steady_clock::time_point epoch_ = std::chrono::steady_clock::now();
};

TrendStore& Store();

// The display's parsed main reading: value text, UnitCode, the function (CurrentFunction)
// and its display name, and the display's classification of the text.
void AddMainReading(std::string_view value, int unitCode, int function, std::string_view name, bool overload,
                    bool open);
// The secondary reading: cut DualText, SecondaryUnitCode, a key of the secondary function
// and its label.
void AddSecondaryReading(std::string_view value, int secondaryUnitCode, int functionKey, std::string_view label,
                         bool overload, bool open);

}  // namespace trend
