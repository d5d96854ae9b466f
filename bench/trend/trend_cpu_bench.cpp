// CPU use of the whole program (window, pollers, and the simulated meter in the same
// process) over a run with the Trend window closed and open; the difference is the chart's
// cost. Two meters: an unpaced one (class 1 over USB, as fast as the link answers), where the
// chart must not cost the display a reading, and a paced one (class 4 over the serial port,
// 150 ms between readings), where it must cost next to nothing.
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

enum Meter { kUnpacedUsb = 0, kPacedSerial = 1 };

void BM_ProgramCpu(benchmark::State& state) {
    const bool chartOpen = state.range(0) != 0;
    const bool dual = state.range(1) != 0;
    const bool paced = state.range(2) == kPacedSerial;
    const int runMs = paced ? 20000 : 10000;
    for (auto _ : state) {
        trend_test::MeterSession s(chartOpen ? "cpu_open" : "cpu_closed");
        s.meter.SetNoise(1e-4);
        if (dual) s.meter.Execute("FUNCtion2 \"VOLT:AC\"");
        if (chartOpen) s.window->MenuItem(ID_TREND_CHART)->trigger();
        if (!s.Connect(paced ? 4 : 1, paced) || !s.WaitForReadings(10)) {
            state.SkipWithError("no readings");
            return;
        }
        int replots = 0;
        if (chartOpen) QObject::connect(s.window->Trend()->Plot(), &QCustomPlot::afterReplot, [&] { ++replots; });
        const std::size_t readings0 = s.log.mainTexts.size();
        const double cpu0 = CpuSeconds();
        QElapsedTimer wall;
        wall.start();
        app_test::PumpFor(runMs);
        const double seconds = wall.elapsed() / 1000.0;
        const double cpu = CpuSeconds() - cpu0;
        const double readings = static_cast<double>(s.log.mainTexts.size() - readings0);
        state.counters["cpu_pct_of_core"] = 100 * cpu / seconds;
        state.counters["readings_per_s"] = readings / seconds;
        state.counters["cpu_us_per_reading"] = readings > 0 ? 1e6 * cpu / readings : 0;
        if (chartOpen) {
            state.counters["replot_ms"] = s.window->Trend()->Plot()->replotTime(true);
            state.counters["replots_per_s"] = replots / seconds;
        }
    }
}
BENCHMARK(BM_ProgramCpu)
    ->ArgsProduct({{0, 1}, {0, 1}, {kUnpacedUsb}})
    ->Args({0, 0, kPacedSerial})
    ->Args({1, 0, kPacedSerial})
    ->ArgNames({"chart", "dual", "paced"})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

}  // namespace
