// CPU use of the whole program (window, pollers, and the simulated meter in the same
// process) over a run against an unpaced meter (class 1 over USB), with the Trend window
// closed and open; the difference is the chart's cost.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QElapsedTimer>

#include "app/command_ids.h"
#include "tests/trend/meter_session.h"
#include "trend/chart/trend_window.h"

#include <qcustomplot.h>

namespace {

double CpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

void BM_ProgramCpu(benchmark::State& state) {
    const bool chartOpen = state.range(0) != 0;
    const bool dual = state.range(1) != 0;
    constexpr int kRunMs = 10000;
    for (auto _ : state) {
        trend_test::MeterSession s(chartOpen ? "cpu_open" : "cpu_closed");
        s.meter.SetNoise(1e-4);
        if (dual) s.meter.Execute("FUNCtion2 \"VOLT:AC\"");
        if (chartOpen) s.window->MenuItem(ID_TREND_CHART)->trigger();
        if (!s.Connect(1) || !s.WaitForReadings(10)) {
            state.SkipWithError("no readings");
            return;
        }
        const std::size_t readings0 = s.log.mainTexts.size();
        const double cpu0 = CpuSeconds();
        QElapsedTimer wall;
        wall.start();
        app_test::PumpFor(kRunMs);
        const double seconds = wall.elapsed() / 1000.0;
        state.counters["cpu_pct_of_core"] = 100 * (CpuSeconds() - cpu0) / seconds;
        state.counters["readings_per_s"] = (s.log.mainTexts.size() - readings0) / seconds;
        if (chartOpen) state.counters["replot_ms"] = s.window->Trend()->Plot()->replotTime(true);
    }
}
BENCHMARK(BM_ProgramCpu)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"chart", "dual"})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

}  // namespace
