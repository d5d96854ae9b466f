#include "stop_signal.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

namespace {

int g_pipe[2] = {-1, -1};
volatile sig_atomic_t g_signal = 0;

void OnStopSignal(int signo) {
    const int saved = errno;
    g_signal = signo;
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = write(g_pipe[1], &byte, 1);  // a full pipe already says "stop"
    errno = saved;
}

}  // namespace

bool InstallStopSignals() {
    if (pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) return false;
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    // A collector that closes our standard output ends us by the write error, not by SIGPIPE.
    signal(SIGPIPE, SIG_IGN);
    return true;
}

bool WaitForStop(int timeoutMs) {
    if (g_signal != 0) return true;
    pollfd p{g_pipe[0], POLLIN, 0};
    int r;
    do {
        r = poll(&p, 1, timeoutMs < 0 ? 0 : timeoutMs);
    } while (r < 0 && errno == EINTR && g_signal == 0);
    return g_signal != 0;
}

bool StopRequested() { return g_signal != 0; }

int StopSignal() { return g_signal; }
