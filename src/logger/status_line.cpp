#include "status_line.h"

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>

#include "link/wire_trace.h"

namespace {

constexpr double kRedrawSeconds = 0.5;

double Now() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

// Whether what goes to standard output may reach the terminal of standard error: that
// terminal itself, or a pipe or socket whose reader may print there (| jq, | tee).
bool StdoutMayReachTheTerminal() {
    struct stat out {};
    struct stat err {};
    if (fstat(STDOUT_FILENO, &out) != 0 || fstat(STDERR_FILENO, &err) != 0) return true;
    if (S_ISFIFO(out.st_mode) || S_ISSOCK(out.st_mode)) return true;
    return isatty(STDOUT_FILENO) == 1 && out.st_rdev == err.st_rdev;
}

}  // namespace

StatusLine::StatusLine(bool readingsOnStdout)
    : shown_(isatty(STDERR_FILENO) == 1 && !(readingsOnStdout && StdoutMayReachTheTerminal())),
      startedSeconds_(Now()) {}

StatusLine::~StatusLine() { Clear(); }

void StatusLine::Reading(const std::string& value) {
    ++readings_;
    // The meter's bytes as the wire trace writes them: a garbled reply's ESC or DEL must
    // not reach the terminal.
    last_ = EscapeWireBytes(value);
    Update();
}

void StatusLine::Error() {
    ++errors_;
    Update(true);
}

void StatusLine::Update(bool force) {
    if (!shown_) return;
    const double now = Now();
    if (!force && drawn_ && now - drawnSeconds_ < kRedrawSeconds) return;
    const double minutes = (now - startedSeconds_) / 60.0;
    const double rate = minutes > 0 ? static_cast<double>(readings_) / minutes : 0;
    std::fprintf(stderr, "\r\033[K%lld readings, last %s, %.1f/min, %lld errors", readings_,
                 last_.empty() ? "-" : last_.c_str(), rate, errors_);
    std::fflush(stderr);
    drawnSeconds_ = now;
    drawn_ = true;
}

void StatusLine::Clear() {
    if (!shown_ || !drawn_) return;
    std::fputs("\r\033[K", stderr);
    std::fflush(stderr);
    drawn_ = false;
}
