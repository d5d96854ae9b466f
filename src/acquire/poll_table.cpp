#include "poll_table.h"

#include "common/codes.h"
#include "common/shared_state.h"
#include "link/lan_link.h"
#include "link/visa_session.h"
#include "poll_messages.h"

namespace {

// Indexed by PollerId.
const PollerSpec kPollers[] = {
    {PollerKind::Main, {"MEAS1:SHOW?", 6, 1, "MEAS1:SHOW?/r/n", 6}, WM_MEAS_DATA, 150},
    {PollerKind::Function, {"FUNCtion?", 5, 5, "FUNCtion?/r/n", 6}, 0, 0},
    {PollerKind::Dual, {"MEAS2:SHOW?", 5, 1, "MEAS2:SHOW?", 5}, WM_DUAL_DATA, 100},
    {PollerKind::Statistics,
     {"CALCulate:AVERage:COUNt?", 1, 1, "CALCulate:AVERage:COUNt?/r/n", 2}, WM_SAMPLES_DATA, 0},
    {PollerKind::Statistics,
     {"CALCulate:AVERage:MINimum?", 1, 1, "CALCulate:AVERage:MINimum?/r/n", 2}, WM_MIN_DATA, 0},
    {PollerKind::Statistics,
     {"CALCulate:AVERage:MAXimum?", 1, 1, "CALCulate:AVERage:MAXimum?", 2}, WM_MAX_DATA, 0},
    {PollerKind::Statistics,
     {"CALCulate:AVERage:AVERage?", 1, 1, "CALCulate:AVERage:AVERage?", 2}, WM_AVER_DATA, 0},
    {PollerKind::Limit, {"CALC:LIM:ALL?", 5, 5, "CALC:LIM:ALL?", 5}, WM_LIMIT_DATA, 0},
};

}  // namespace

const PollerSpec& PollerSpecOf(PollerId id) { return kPollers[static_cast<int>(id)]; }

std::string QueryMeter(const PollCommand& command) {
    std::string reply;
    switch (LinkKind.load()) {
    case link_kind::Visa: {
        const int count = ModelClass.load() == model_class::Small ? command.visaCountClass4 : command.visaCount;
        for (int i = 0; i < count; ++i) reply = VisaQuery(command.visaCommand);
        break;
    }
    case link_kind::Lan:
        for (int i = 0; i < command.lanCount; ++i) reply = LanQuery(command.lanCommand);
        break;
    default:
        break;
    }
    return reply;
}
