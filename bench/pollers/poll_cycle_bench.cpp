// The main poll cycle against the simulated meter on a pseudo-terminal, class 4 (one query
// and 150 ms of pacing per cycle), and the program's CPU while it polls. The meter runs in
// a child process so its work is not counted as the program's.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "acquire/acquisition_handlers.h"
#include "acquire/display_control.h"
#include "acquire/pollers.h"
#include "common/shared_state.h"
#include "link/visa/visa_config.h"
#include "link/visa_session.h"
#include "platform/control_registry.h"
#include "platform/window_post.h"
#include "sim/simulator.h"

namespace {

// Measures cycle length and CPU use on one shared polling session. The first benchmark to call
// Polling forks the meter, connects the link to its pseudo-terminal, times bare queries and starts
// the poll thread; later calls reuse all of that. The thread's messages reach DisplayHost as Qt
// events, which it draws and counts, so the count moves only while the main thread runs an event
// loop. The fork has to come before QApplication and the poll thread, because a forked child keeps
// only the thread that called fork.
constexpr double kClass4PacingMs = 150.0;

// The meter in a child process; returns the pty slave path it serves.
std::string StartMeterProcess(pid_t* child) {
    int fds[2];
    if (pipe(fds) != 0) std::abort();
    *child = fork();
    if (*child == 0) {
        // The child never returns into the benchmark code; it serves the pty until a signal ends
        // it. This one covers a parent that dies without running its exit handler, as abort does.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        close(fds[0]);
        sim::Simulator meter;
        meter.SetModelClass(4);
        const std::string path = meter.StartSerial();
        // The extra byte is the terminating NUL, which tells the parent that the path is complete.
        if (write(fds[1], path.c_str(), path.size() + 1) < 0) _exit(1);
        close(fds[1]);
        for (;;) pause();
    }
    // With the parent's own write end closed, read reports end of file if the child dies before
    // sending its path; left open, it would block forever.
    close(fds[1]);
    std::string path;
    char c;
    while (read(fds[0], &c, 1) == 1 && c != '\0') path += c;
    close(fds[0]);
    return path;
}

// The main window's share of the work: the real handlers drawing into a display control.
class DisplayHost : public QObject {
public:
    DisplayHost() : handlers_(controls_, &display_), handle_(platform::RegisterWindow(this)) {
        display_.resize(DisplayControl::kWidth, DisplayControl::kHeight);
    }
    platform::WindowHandle handle() const { return handle_; }
    int readings = 0;
    QEventLoop* waiting = nullptr;

    bool event(QEvent* e) override {
        if (!platform::PostedMessageEvent::Is(e)) return QObject::event(e);
        auto* posted = static_cast<platform::PostedMessageEvent*>(e);
        const unsigned message = posted->message();
        // Handled before it is counted, so a waiter wakes only once the reading has been dealt
        // with and the cycle time includes that work.
        handlers_.Dispatch(message, posted->TakeRecord());
        if (message == WM_MEAS_DATA) {
            ++readings;
            if (waiting != nullptr) waiting->quit();
        }
        return true;
    }

private:
    // handlers_ is built from the two members above it, and members are constructed in declaration
    // order, so it has to stay below them.
    platform::ControlRegistry controls_;
    DisplayControl display_;
    AcquisitionHandlers handlers_;
    platform::WindowHandle handle_;
};

struct Session {
    pid_t child = -1;
    double exchangeMs = 0;
    DisplayHost* host = nullptr;
};

Session& Polling() {
    static Session s = [] {
        Session session;
        const std::string path = StartMeterProcess(&session.child);
        static int argc = 1;
        static char name[] = "pollers_bench";
        static char* argv[] = {name, nullptr};
        // The final 0 keeps a platform the caller has already chosen. It has to be set before
        // QApplication is constructed, which reads it.
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        static QApplication app(argc, argv);
        visa::SetSerialExtraPaths({path});
        UseSerial = 1;
        VisaScan(3);
        VisaReconnect();
        LinkKind = link_kind::Visa;
        ConnectState = 1;
        ModelClass = model_class::Small;
        CurrentFunction = function_code::Dcv;
        // One exchange on this link, the median of a few, before polling starts.
        std::vector<double> ms;
        for (int i = 0; i < 21; ++i) {
            const auto t0 = std::chrono::steady_clock::now();
            if (VisaQuery("MEAS1:SHOW?").empty()) {
                std::fprintf(stderr, "the simulated meter on %s does not answer\n", path.c_str());
                std::abort();
            }
            ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        }
        // Of 21 samples, index 10 has ten on either side, so a few slow exchanges do not shift the
        // result.
        std::nth_element(ms.begin(), ms.begin() + 10, ms.end());
        session.exchangeMs = ms[10];
        CreatePollEvents();
        // Never deleted: the poll thread posts to its handle until the exit handler stops it.
        session.host = new DisplayHost;
        StartPollThread(MainPoller, session.host->handle());
        // Registered after the static QApplication was built, so it runs before that is destroyed.
        // The pollers stop first, while the meter can still answer them; waitpid then reaps the
        // child.
        std::atexit([] {
            StopAllPollersForTest(3000);
            kill(Polling().child, SIGTERM);
            waitpid(Polling().child, nullptr, 0);
        });
        return session;
    }();
    return s;
}

void WaitForReading(DisplayHost& host) {
    QEventLoop loop;
    host.waiting = &loop;
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    const int before = host.readings;
    while (host.readings == before) loop.exec();
    // The loop is local to this call, so a reading that arrives later must not find a pointer to
    // it.
    host.waiting = nullptr;
}

void BM_MainCycleClass4Serial(benchmark::State& state) {
    Session& s = Polling();
    WaitForReading(*s.host);  // start on a cycle boundary
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) WaitForReading(*s.host);
    const double cycleMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count() /
                           static_cast<double>(state.iterations());
    // The pacing plus one bare exchange. If an exchange takes 2 ms the minimum is 152 ms, and a
    // measured cycle of 155 ms is about 2 % over it.
    const double minimumMs = kClass4PacingMs + s.exchangeMs;
    state.counters["exchange_ms"] = s.exchangeMs;
    state.counters["minimum_ms"] = minimumMs;
    state.counters["cycle_ms"] = cycleMs;
    state.counters["over_minimum_pct"] = 100.0 * (cycleMs - minimumMs) / minimumMs;
}
// Real time, because the main thread mostly sleeps and its CPU time would say little about the
// cycle.
BENCHMARK(BM_MainCycleClass4Serial)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

double CpuSeconds() {
    rusage u{};
    // Covers every thread of this process, the poll thread included, but not the meter's child
    // process.
    getrusage(RUSAGE_SELF, &u);
    return u.ru_utime.tv_sec + u.ru_utime.tv_usec / 1e6 + u.ru_stime.tv_sec + u.ru_stime.tv_usec / 1e6;
}

void BM_PollingCpuClass4Serial(benchmark::State& state) {
    Session& s = Polling();
    for (auto _ : state) {
        const int before = s.host->readings;
        const double cpu0 = CpuSeconds();
        QElapsedTimer wall;
        wall.start();
        QEventLoop loop;
        QTimer::singleShot(static_cast<int>(state.range(0)), &loop, &QEventLoop::quit);
        loop.exec();
        const double seconds = wall.elapsed() / 1000.0;
        // CPU seconds over wall seconds: 0.02 s spent in a 4 s run gives 0.5 % of one core.
        state.counters["cpu_pct_of_core"] = 100.0 * (CpuSeconds() - cpu0) / seconds;
        state.counters["readings"] = s.host->readings - before;
    }
}
BENCHMARK(BM_PollingCpuClass4Serial)->Arg(4000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace
