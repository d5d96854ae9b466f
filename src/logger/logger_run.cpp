#include "logger_run.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "acquire/poll_table.h"
#include "acquire/reading_parser.h"
#include "common/function_names.h"
#include "common/shared_state.h"
#include "control/function_block.h"
#include "lab_outputs.h"
#include "link/link_message.h"
#include "link/wire_trace.h"
#include "meter_connection.h"
#include "platform/time_base.h"
#include "reading_output.h"
#include "record/file/record_format.h"
#include "record/file/record_names.h"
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

// The messages' time stamps are the output's, so that a gap can be found among the
// readings: UTC as the stream's lines, local time as the record file's.
using Timestamp = std::string (*)();
Timestamp MessageTimestamp(LoggerFormat format) {
    return format == LoggerFormat::Record ? RecordTimestamp : StreamTimestamp;
}

// One "MEAS?" per reading on every link, as the recording asks for a dual reading: the
// logger paces itself by --interval, so the single reading's group of queries (six on
// LAN, each with the link's 300 ms pause) would only stretch the interval and the wait
// for a stop signal.
std::string TakeReading() { return QueryMeter(kRecordDualQuery); }

ReadingContext ContextNow() {
    const bool dual = DualOn.load() == 1;
    return {.dual = dual,
            .linkKind = LinkKind.load(),
            .modelClass = ModelClass.load(),
            .function = CurrentFunction.load(),
            .secondaryName = dual ? std::string(FunctionName(SecondaryFunction.load())) : std::string(),
            .time = StreamTimestamp()};
}

// Waits until deadline or a stop signal; true when stopped.
bool WaitUntil(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<milliseconds>(deadline - Clock::now()).count();
    return WaitForStop(left > 0 ? static_cast<int>(left) : 0);
}

// Tracks a gap in the readings: when it began and how long the next retry waits.
class Gap {
public:
    explicit Gap(Timestamp now) : now_(now) {}
    bool Open() const { return open_; }
    milliseconds Failed(StatusLine& status) {
        if (!open_) {
            open_ = true;
            began_ = Clock::now();
            beganText_ = now_();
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
                     now_().c_str(), beganText_.c_str(), seconds);
    }

private:
    Timestamp now_;
    bool open_ = false;
    Clock::time_point began_;
    std::string beganText_;
    milliseconds next_ = kFirstRetry;
};

// The wire trace of --trace, else of MULTAVI_TRACE; false when its file cannot be opened.
bool StartTrace(const LoggerOptions& options) {
    if (options.tracePath.empty()) {
        StartWireTraceFromEnvironment();
        return true;
    }
    if (SetWireTraceFile(options.tracePath)) return true;
    std::fprintf(stderr, "multavi-log: cannot append the wire trace to %s\n", options.tracePath.c_str());
    return false;
}

// Connects and identifies the meter; false, with the reason on standard error, when none
// could be reached.
bool Connect(const LoggerOptions& options) {
    // The link's own message of a failed connect says what ours says; only ours is shown.
    SetLinkMessageHook([](const std::string&) {});
    std::string error;
    const MeterLink* link = ConnectMeter(options, &error);
    SetLinkMessageHook([](const std::string& text) { std::fprintf(stderr, "multavi-log: %s\n", text.c_str()); });
    if (link != nullptr) return true;
    std::fprintf(stderr, "multavi-log: cannot connect: %s\n", error.c_str());
    return false;
}

// Switches to --function, or learns the meter's own; warns when its readings have no column.
void SetUpFunction(const LoggerOptions& options) {
    if (options.function != function_code::None) {
        control::SwitchMeterFunction(options.function);
    } else if (CurrentFunction.load() == function_code::None) {
        IdentifyFunction(QueryMeter(kFunctionPollCommand), DualOn.load() == 1);
    }
    if (RecordColumnOf(CurrentFunction.load(), DualOn.load() == 1) >= 0) return;
    std::fprintf(
        stderr,
        "multavi-log: the meter's function (%s) has no column: its readings are not logged; "
        "choose one with --function\n",
        CurrentFunction.load() == function_code::None ? "unknown" : std::string(FunctionName(CurrentFunction)).c_str());
}

// Takes readings into output every --interval until --count or --duration is reached or a
// stop signal arrives; kExitClean, or kExitNoMeter when the output could not go on.
int TakeReadings(const LoggerOptions& options, ReadingOutput& output, LabOutputs& lab) {
    StatusLine status(options.format != LoggerFormat::Record);
    Gap gap(MessageTimestamp(options.format));
    long long taken = 0;
    Clock::time_point next = Clock::now();
    const Clock::time_point end =
        options.durationMs > 0 ? next + milliseconds(options.durationMs) : Clock::time_point::max();
    while (options.count == 0 || taken < options.count) {
        if (WaitUntil(std::min(next, end)) || Clock::now() >= end) break;
        const Clock::time_point started = Clock::now();
        const std::string reply = TakeReading();
        lab.Queried(std::chrono::duration<double>(Clock::now() - started).count(), !IsBlank(reply));
        if (IsBlank(reply)) {
            next = Clock::now() + platform::Scaled(gap.Failed(status));
            continue;
        }
        gap.Answered(status);
        const ReadingContext context = ContextNow();
        if (!output.Take(reply, context)) return kExitNoMeter;
        lab.Reading(reply, context);
        ++taken;
        status.Reading(FirstLine(reply));
        next = std::max(started + milliseconds(options.intervalMs), Clock::now());
    }
    return kExitClean;
}

}  // namespace

int RunLogger(const LoggerOptions& options) {
    if (!InstallStopSignals()) {
        std::perror("multavi-log: signals");
        return kExitNoMeter;
    }
    if (!StartTrace(options)) return kExitBadOptions;
    if (!Connect(options)) return kExitNoMeter;
    SetUpFunction(options);
    LabOutputs lab(options, MessageTimestamp(options.format));
    if (!lab.Start(*CurrentMeterLink())) return kExitNoMeter;
    const std::unique_ptr<ReadingOutput> output =
        options.format == LoggerFormat::Record ? MakeRecordOutput(options) : MakeStreamOutput(options);
    const int result = TakeReadings(options, *output, lab);
    const int finished = output->Finish();
    lab.Finish();
    return finished != 0 ? kExitNoMeter : result;
}
