/*
 * Holds the fixed settings of the pollers, one row each, with the command given in two forms from
 * which the query code picks by link. The function poller takes its command from a shared constant
 * and has 0 as its message number.
 */
#include "poll_table.h"

#include "common/shared_state.h"
#include "poll_messages.h"

namespace {

// Indexed by PollerId.
const PollerSpec kPollers[] = {
    {"main", PollerKind::Main, {{"MEAS1:SHOW?", 6, 1}, {"MEAS1:SHOW?/r/n", 6}}, WM_MEAS_DATA, 150},
    {"function", PollerKind::Function, kFunctionPollCommand, 0, 0},
    {"dual", PollerKind::Dual, {{"MEAS2:SHOW?", 5, 1}, {"MEAS2:SHOW?", 5}}, WM_DUAL_DATA, 100},
    {"samples",
     PollerKind::Statistics,
     {{"CALCulate:AVERage:COUNt?", 1}, {"CALCulate:AVERage:COUNt?/r/n", 2}},
     WM_SAMPLES_DATA,
     0},
    {"min",
     PollerKind::Statistics,
     {{"CALCulate:AVERage:MINimum?", 1}, {"CALCulate:AVERage:MINimum?/r/n", 2}},
     WM_MIN_DATA,
     0},
    {"max",
     PollerKind::Statistics,
     {{"CALCulate:AVERage:MAXimum?", 1}, {"CALCulate:AVERage:MAXimum?", 2}},
     WM_MAX_DATA,
     0},
    {"average",
     PollerKind::Statistics,
     {{"CALCulate:AVERage:AVERage?", 1}, {"CALCulate:AVERage:AVERage?", 2}},
     WM_AVER_DATA,
     0},
    {"limit", PollerKind::Limit, {{"CALC:LIM:ALL?", 5}, {"CALC:LIM:ALL?", 5}}, WM_LIMIT_DATA, 0},
};

}  // namespace

// The id is not range-checked, so a new PollerId needs its row at the matching position. The table
// is static, so the reference stays valid.
const PollerSpec& PollerSpecOf(PollerId id) { return kPollers[static_cast<int>(id)]; }
