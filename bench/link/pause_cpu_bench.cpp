// CPU spent while the link pauses: the long query's twenty Delays and a reconnect that
// fails all its attempts (15 pauses of 200 ms). Both should cost next to no CPU.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>

#include "common/shared_state.h"
#include "link/visa/visa_config.h"
#include "link/visa_session.h"
#include "link/visa_state.h"

namespace {

double ThreadCpuUs() {
    rusage u{};
    getrusage(RUSAGE_THREAD, &u);
    return u.ru_utime.tv_sec * 1e6 + u.ru_utime.tv_usec + u.ru_stime.tv_sec * 1e6 + u.ru_stime.tv_usec;
}

// Runs fn once per iteration and reports CPU time per iteration against wall time.
template <typename Fn>
void MeasureCpu(benchmark::State& state, Fn fn) {
    double cpu = 0, wall = 0;
    for (auto _ : state) {
        const double c0 = ThreadCpuUs();
        const auto w0 = std::chrono::steady_clock::now();
        fn();
        wall += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - w0).count();
        cpu += ThreadCpuUs() - c0;
    }
    state.counters["cpu_us"] = benchmark::Counter(cpu, benchmark::Counter::kAvgIterations);
    state.counters["wall_ms"] = benchmark::Counter(wall / 1000, benchmark::Counter::kAvgIterations);
    state.counters["cpu_share"] = wall > 0 ? cpu / wall : 0;
}

void BM_TwentyDelays(benchmark::State& state) {
    MeasureCpu(state, [] {
        for (int i = 0; i < 20; ++i) Delay();
    });
}

void BM_FailedReconnect(benchmark::State& state) {
    CloseVisaForTest();
    ResetProcessWords();
    visa::SetUsbPaths("/nonexistent", "/nonexistent");
    MeasureCpu(state, [] { VisaReconnect(); });
    CloseVisaForTest();
    visa::ResetConfig();
}

BENCHMARK(BM_TwentyDelays)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_FailedReconnect)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
