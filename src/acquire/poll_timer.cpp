/*
 * Ends the press delay of the Statistics and Limits buttons: an expired timer is killed and its
 * button enabled again as far as the meter's class allows.
 */
#include "poll_timer.h"

#include "common/codes.h"
#include "common/control_ids.h"
#include "common/shared_state.h"

namespace {

constexpr int kStatisticsTimer = 2;
constexpr int kLimitsTimer = 3;

void EnableLimitsButton(platform::ControlRegistry& controls, platform::WindowTimers& timers) {
    // Limit testing exists only on the classes 1 and 2.
    const int modelClass = ModelClass.load();
    controls.Enable(IDC_LIMITS, modelClass != model_class::Class3 && modelClass != model_class::Small);
    timers.KillTimer(kLimitsTimer);
}

}  // namespace

void OnPollTimer(platform::ControlRegistry& controls, platform::WindowTimers& timers, int id) {
    if (id == kStatisticsTimer) {
        controls.Enable(IDC_STATISTICS, true);
        timers.KillTimer(kStatisticsTimer);
        // Timer 2 also settles the Limits button and kills timer 3, even when that one is still
        // pending.
        EnableLimitsButton(controls, timers);
    } else if (id == kLimitsTimer) {
        EnableLimitsButton(controls, timers);
    }
}
