// The poll loop shared by every poller; what differs between them is in the poller table.
#include "pollers.h"

#include <memory>
#include <mutex>

#include "common/codes.h"
#include "common/shared_state.h"
#include "platform/time_base.h"
#include "poll_lifetime.h"
#include "poll_table.h"

namespace {

// Slept with the token already given back, so the export can take the meter meanwhile.
constexpr unsigned kPauseSleepMs = 50;

// Guards g_functionName, which the function poller's thread writes while other threads may read
// it; GetFunctionName returns a copy made under the lock.
std::mutex g_functionNameMutex;
std::string g_functionName;

// A closed gate only skips the query of this cycle. Whether the poller then ends is decided by the
// separate tests in RunPoller.
bool GateOpen(PollerKind kind) {
    switch (kind) {
    case PollerKind::Statistics: return StatisticsOn.load() == 1;
    case PollerKind::Limit: return LimitsOn.load() == 1;
    default: return true;
    }
}

bool YieldsToExport(PollerKind kind) { return kind == PollerKind::Main || kind == PollerKind::Dual; }

int RunPoller(PollerId id, PollThreadParam* param) {
    const platform::WindowHandle window = param != nullptr ? param->window : platform::kNoWindow;
    // The window was copied out above, so the block can go before any early return. FunctionQuery
    // passes nullptr, which delete accepts.
    delete param;
    const PollerSpec& spec = PollerSpecOf(id);
    const PollerLife life;
    if (spec.kind == PollerKind::Dual && DualOn.load() != 1) return 0;

    // The last reply obtained; a gated-off limit cycle posts it again.
    std::string reply;
    for (;;) {
        // The cycle gives back this same pointer, since a reconnect may replace IoTokenEvent
        // meanwhile. On null no token is held, so there is nothing to set.
        platform::AutoResetEvent* token = TakeToken(life);
        if (token == nullptr) return 0;
        if (YieldsToExport(spec.kind) && PausePolling.load() != 0) {
            token->Set();
            platform::Pause(kPauseSleepMs);
            continue;
        }
        // Slept while holding the token, so no other poller queries the meter during the pacing.
        if (spec.class4SleepMs != 0 && ModelClass.load() == model_class::Small) platform::Pause(spec.class4SleepMs);
        if (GateOpen(spec.kind)) reply = QueryMeter(spec.command);

        if (spec.kind == PollerKind::Function) {
            SetFunctionName(reply);
            token->Set();
            return 0;
        }
        // Tested after the query because the switch may go off while it runs; the reply just read
        // is then dropped.
        if (spec.kind == PollerKind::Statistics && StatisticsOn.load() == 0) {
            token->Set();
            return 0;
        }
        // A failed post frees the record here. Nobody will then draw the reading, so
        // waiting for the handshake would keep the token for ever.
        const bool posted = platform::PostUserMessage(
            window, spec.message, std::make_unique<platform::ReplyRecord>(platform::ReplyRecord{reply}));
        const bool handsOver = YieldsToExport(spec.kind) && posted;
        // False means the poller has to end without its reading having been confirmed; the token
        // must still go back or the other pollers would starve.
        if (handsOver && !AwaitDisplayDone(life)) {
            token->Set();
            return 0;
        }
        token->Set();
        // Tested after the post, so a limit poller switched off in mid-cycle still delivers its
        // record before it ends.
        if (spec.kind == PollerKind::Limit && LimitsOn.load() == 0) return 0;
    }
}

}  // namespace

int MainPoller(PollThreadParam* param) { return RunPoller(PollerId::Main, param); }
int FunctionQuery(PollThreadParam* param) { return RunPoller(PollerId::Function, param); }
int DualPoller(PollThreadParam* param) { return RunPoller(PollerId::Dual, param); }
int SamplesPoller(PollThreadParam* param) { return RunPoller(PollerId::Samples, param); }
int MinPoller(PollThreadParam* param) { return RunPoller(PollerId::Min, param); }
int MaxPoller(PollThreadParam* param) { return RunPoller(PollerId::Max, param); }
int AverPoller(PollThreadParam* param) { return RunPoller(PollerId::Aver, param); }
int LimitPoller(PollThreadParam* param) { return RunPoller(PollerId::Limit, param); }

std::string GetFunctionName() {
    std::lock_guard<std::mutex> lock(g_functionNameMutex);
    return g_functionName;
}

void SetFunctionName(const std::string& name) {
    std::lock_guard<std::mutex> lock(g_functionNameMutex);
    g_functionName = name;
}
