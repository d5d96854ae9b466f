// One VisaQuery exchange with the simulated meter, over a pseudo-terminal and over the USB
// fixture, against the floor: the same bytes written and read back by hand on the same
// device (one write, poll, read to the line feed).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "bench_meter.h"

namespace {

using link_bench::Meter;

const std::string kCommand = "MEAS1:SHOW?";

void VisaQueryOn(benchmark::State& state, bool serial) {
    Meter meter(serial);
    if (!meter.Connect()) {
        state.SkipWithError("could not connect to the simulator");
        return;
    }
    for (auto _ : state) {
        std::string reply = VisaQuery(kCommand);
        if (reply.empty()) state.SkipWithError("no reply");
        benchmark::DoNotOptimize(reply);
    }
}

// The floor: write the command with its line feed, read to the reply's line feed.
void BareRoundTrip(benchmark::State& state, bool serial) {
    Meter meter(serial);
    const int fd = open(meter.devicePath.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        state.SkipWithError("could not open the device");
        return;
    }
    termios t{};
    if (tcgetattr(fd, &t) == 0) {
        cfmakeraw(&t);
        tcsetattr(fd, TCSANOW, &t);
    }
    const std::string out = kCommand + "\n";
    char buf[256];
    for (auto _ : state) {
        if (write(fd, out.data(), out.size()) != static_cast<ssize_t>(out.size())) {
            state.SkipWithError("write failed");
            break;
        }
        std::size_t got = 0;
        for (;;) {
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, 2000) <= 0) break;
            const ssize_t n = read(fd, buf + got, sizeof buf - got);
            if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
            if (n <= 0) break;  // the line hung up: poll would report it again at once
            got += static_cast<std::size_t>(n);
            if (buf[got - 1] == '\n' || got == sizeof buf) break;
        }
        benchmark::DoNotOptimize(got);
    }
    close(fd);
}

void BM_VisaQuery_Serial(benchmark::State& s) { VisaQueryOn(s, true); }
void BM_Floor_Serial(benchmark::State& s) { BareRoundTrip(s, true); }
void BM_VisaQuery_Usb(benchmark::State& s) { VisaQueryOn(s, false); }
void BM_Floor_Usb(benchmark::State& s) { BareRoundTrip(s, false); }

BENCHMARK(BM_VisaQuery_Serial)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Floor_Serial)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_VisaQuery_Usb)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Floor_Usb)->Unit(benchmark::kMicrosecond);

}  // namespace
