// The serial port the window held exclusively is given back when the program ends, by a
// close of the window or through the crash box: the next run against the same
// pseudo-terminal (whose other end outlives every run) connects.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>
#include <cerrno>
#include <string>

#include "app/crash_handler.h"
#include "sim/simulator.h"
#include "support/child_process.h"

using namespace child_process;

namespace {

// Whether the tty at path is in exclusive mode (opening it fails with EBUSY then, unless
// we are root, who may ask).
bool Exclusive(const std::string& path) {
    const int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return errno == EBUSY;
    int held = 0;
    const bool exclusive = ioctl(fd, TIOCGEXCL, &held) == 0 && held != 0;
    close(fd);
    return exclusive;
}

}  // namespace

class PortGiveBack : public TempDirTest {};

TEST_F(PortGiveBack, RunsOfTheWindowInARowAgainstTheSamePseudoTerminalAllConnect) {
    sim::Simulator meter;
    meter.SetModelClass(1);
    const std::string pty = meter.StartSerial();
    for (const std::string end : {"close", "crash", "close"}) {
        SCOPED_TRACE(end);
        const int identities = meter.Count("*IDN?");
        const pid_t run = Spawn({WINDOW_RUN_HELPER, pty, end, dir_.string()}, dir_ / "stderr.txt",
                                {{"QT_QPA_PLATFORM", "offscreen"}});
        const Outcome outcome = Wait(run, std::chrono::seconds(30));
        ASSERT_FALSE(outcome.timedOut);
        ASSERT_TRUE(WIFEXITED(outcome.status)) << "ended by signal " << WTERMSIG(outcome.status);
        ASSERT_EQ(WEXITSTATUS(outcome.status), end == "close" ? 0 : kCrashExitCode) << "5: the port was refused\n"
                                                                                    << ReadFile(dir_ / "stderr.txt");
        EXPECT_EQ(meter.Count("*IDN?"), identities + 3);
        EXPECT_FALSE(Exclusive(pty));
    }
}
