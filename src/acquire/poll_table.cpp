#include "poll_table.h"

#include "common/shared_state.h"
#include "poll_messages.h"

namespace {

// Indexed by PollerId.
const PollerSpec kPollers[] = {
    {PollerKind::Main, {{"MEAS1:SHOW?", 6, 1}, {"MEAS1:SHOW?/r/n", 6}}, WM_MEAS_DATA, 150},
    {PollerKind::Function, kFunctionPollCommand, 0, 0},
    {PollerKind::Dual, {{"MEAS2:SHOW?", 5, 1}, {"MEAS2:SHOW?", 5}}, WM_DUAL_DATA, 100},
    {PollerKind::Statistics,
     {{"CALCulate:AVERage:COUNt?", 1}, {"CALCulate:AVERage:COUNt?/r/n", 2}},
     WM_SAMPLES_DATA,
     0},
    {PollerKind::Statistics,
     {{"CALCulate:AVERage:MINimum?", 1}, {"CALCulate:AVERage:MINimum?/r/n", 2}},
     WM_MIN_DATA,
     0},
    {PollerKind::Statistics, {{"CALCulate:AVERage:MAXimum?", 1}, {"CALCulate:AVERage:MAXimum?", 2}}, WM_MAX_DATA, 0},
    {PollerKind::Statistics, {{"CALCulate:AVERage:AVERage?", 1}, {"CALCulate:AVERage:AVERage?", 2}}, WM_AVER_DATA, 0},
    {PollerKind::Limit, {{"CALC:LIM:ALL?", 5}, {"CALC:LIM:ALL?", 5}}, WM_LIMIT_DATA, 0},
};

}  // namespace

const PollerSpec& PollerSpecOf(PollerId id) { return kPollers[static_cast<int>(id)]; }
