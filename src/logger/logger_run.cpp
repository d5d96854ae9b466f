#include "logger_run.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <memory>
#include <string>

#include "acquire/poll_table.h"
#include "acquire/reading_parser.h"
#include "common/function_names.h"
#include "common/shared_state.h"
#include "control/function_block.h"
#include "link/link_message.h"
#include "link/wire_trace.h"
#include "meter_connection.h"
#include "platform/time_base.h"
#include "reading_output.h"
#include "record/file/record_format.h"
#include "record/record_query.h"
#include "status_line.h"
#include "stop_signal.h"

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// A meter that stopped answering is asked again after 1 s, then 2, 4 and every 8 s.
constexpr milliseconds kFirstRetry{1000};
constexpr milliseconds kLongestRetry{8000};

bool IsBlank(const std::string& reply) { return reply.find_first_not_of(" \t\r\n") == std::string::npos; }

// The reply's first line, for the status line and the messages.
std::string FirstLine(const std::string& reply) { return reply.substr(0, reply.find_first_of("\r\n")); }

std::string WallClock() {
    const std::time_t now = std::time(nullptr);
    tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

// One reading as the recording thread takes it. While the meter is silent one query
// stands for the group, so that a retry costs one time-out, not a group of them.
std::string TakeReading(bool probing) { return QueryRecordReading(DualOn.load() == 1 || probing); }

ReadingContext ContextNow() {
    const bool dual = DualOn.load() == 1;
    return {.dual = dual,
            .linkKind = LinkKind.load(),
            .modelClass = ModelClass.load(),
            .function = CurrentFunction.load(),
            .secondaryName = dual ? std::string(FunctionName(SecondaryFunction.load())) : std::string()};
}

// Waits until deadline or a stop signal; true when stopped.
bool WaitUntil(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<milliseconds>(deadline - Clock::now()).count();
    return WaitForStop(left > 0 ? static_cast<int>(left) : 0);
}

// Tracks a gap in the readings: when it began and how long the next retry waits.
class Gap {
public:
    bool Open() const { return open_; }
    milliseconds Failed(StatusLine& status) {
        if (!open_) {
            open_ = true;
            began_ = Clock::now();
            beganText_ = WallClock();
            next_ = kFirstRetry;
            status.Clear();
            std::fprintf(stderr, "multavi-log: %s: the meter does not answer; retrying\n", beganText_.c_str());
        }
        status.Error();
        const milliseconds wait = next_;
        next_ = std::min(next_ * 2, kLongestRetry);
        return wait;
    }
    void Answered(StatusLine& status) {
        if (!open_) return;
        open_ = false;
        const double seconds = std::chrono::duration<double>(Clock::now() - began_).count();
        status.Clear();
        std::fprintf(stderr, "multavi-log: %s: the meter answers again; no readings from %s on (%.1f s)\n",
                     WallClock().c_str(), beganText_.c_str(), seconds);
    }

private:
    bool open_ = false;
    Clock::time_point began_;
    std::string beganText_;
    milliseconds next_ = kFirstRetry;
};

}  // namespace

int RunLogger(const LoggerOptions& options) {
    if (!InstallStopSignals()) {
        std::perror("multavi-log: signals");
        return kExitNoMeter;
    }
    if (options.tracePath.empty()) {
        StartWireTraceFromEnvironment();
    } else if (!SetWireTraceFile(options.tracePath)) {
        std::fprintf(stderr, "multavi-log: cannot append the wire trace to %s\n", options.tracePath.c_str());
        return kExitBadOptions;
    }

    // The link's own message of a failed connect says what ours says; only ours is shown.
    SetLinkMessageHook([](const std::string&) {});
    std::string error;
    const MeterLink* link = ConnectMeter(options, &error);
    SetLinkMessageHook([](const std::string& text) { std::fprintf(stderr, "multavi-log: %s\n", text.c_str()); });
    if (link == nullptr) {
        std::fprintf(stderr, "multavi-log: cannot connect: %s\n", error.c_str());
        return kExitNoMeter;
    }
    if (options.function != function_code::None) {
        control::SwitchMeterFunction(options.function);
    } else if (CurrentFunction.load() == function_code::None) {
        IdentifyFunction(QueryMeter(kFunctionPollCommand), DualOn.load() == 1);
    }
    if (RecordColumnOf(CurrentFunction.load(), DualOn.load() == 1) < 0) {
        std::fprintf(stderr,
                     "multavi-log: the meter's function (%s) has no column: its readings are not logged; "
                     "choose one with --function\n",
                     CurrentFunction.load() == function_code::None
                         ? "unknown"
                         : std::string(FunctionName(CurrentFunction)).c_str());
    }

    std::unique_ptr<ReadingOutput> output =
        options.format == LoggerFormat::Record ? MakeRecordOutput(options) : MakeStreamOutput(options);
    StatusLine status(options.format != LoggerFormat::Record);
    Gap gap;
    long long taken = 0;
    int result = kExitClean;
    Clock::time_point next = Clock::now();
    while (options.count == 0 || taken < options.count) {
        if (WaitUntil(next)) break;
        const Clock::time_point started = Clock::now();
        const std::string reply = TakeReading(gap.Open());
        if (IsBlank(reply)) {
            next = Clock::now() + platform::Scaled(gap.Failed(status));
            continue;
        }
        gap.Answered(status);
        if (!output->Take(reply, ContextNow())) {
            result = kExitNoMeter;
            break;
        }
        ++taken;
        status.Reading(FirstLine(reply));
        next = std::max(started + milliseconds(options.intervalMs), Clock::now());
    }
    status.Clear();
    if (output->Finish() != 0) result = kExitNoMeter;
    return result;
}
