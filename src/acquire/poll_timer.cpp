#include "poll_timer.h"

#include "common/shared_state.h"

namespace {

constexpr int kLimitsButton = 1026;
constexpr int kStatisticsButton = 1027;
constexpr int kStatisticsTimer = 2;
constexpr int kLimitsTimer = 3;

void GiveBackLimitsButton(platform::ControlRegistry& controls, platform::WindowTimers& timers) {
    // Limit testing exists only on the classes 1 and 2.
    const int modelClass = ModelClass.load();
    controls.Enable(kLimitsButton, modelClass != 3 && modelClass != 4);
    timers.KillTimer(kLimitsTimer);
}

}  // namespace

void OnPollTimer(platform::ControlRegistry& controls, platform::WindowTimers& timers, int id) {
    if (id == kStatisticsTimer) {
        controls.Enable(kStatisticsButton, true);
        timers.KillTimer(kStatisticsTimer);
        GiveBackLimitsButton(controls, timers);
    } else if (id == kLimitsTimer) {
        GiveBackLimitsButton(controls, timers);
    }
}
