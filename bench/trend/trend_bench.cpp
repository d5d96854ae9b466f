// The trend chart's costs: handing a reading to the store, the memory of a million
// points, and a redraw of a visible span of a million points.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <qcustomplot.h>
#include <QApplication>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>

#include "acquire/display_state.h"
#include "acquire/trend_feed.h"
#include "common/codes.h"
#include "common/shared_state.h"
#include "trend/chart/trend_window.h"
#include "trend/span_summary.h"
#include "trend/trend_store.h"

namespace {

std::atomic<long> g_allocations{0};

}  // namespace

// Counts every allocation, to show that adding a reading makes none.
void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

QApplication& App() {
    static int argc = 1;
    static char name[] = "multavi";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Never destroyed: after the event loop has run, tearing it down among the other static
    // objects at exit crashes in Qt's input devices.
    static auto* app = new QApplication(argc, argv);
    return *app;
}

std::size_t HeapBytes() {
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

// A drifting, noisy reading at 1000 readings a second with an overload now and then.
void Fill(trend::TrendSeries& s, std::size_t n, double t0 = 0) {
    for (std::size_t i = 0; i < n; ++i) {
        const trend::ReadingValue r =
            i % 5000 == 4999 ? trend::ReadingValue{trend::Sample::Overload, 0, trend::BaseUnit::Volt}
                             : trend::ReadingValue{trend::Sample::Number,
                                                   1.2345 + 1e-4 * std::sin(i * 1e-3) + 1e-5 * ((i * 7919u) % 101),
                                                   trend::BaseUnit::Volt};
        s.Add(t0 + i * 1e-3, r, function_code::Dcv, "DCV");
    }
}

// The whole hook as the display handler calls it, main and secondary, with the store full
// (the oldest chunk gives way for the newest readings).
void BM_FeedTrend(benchmark::State& state) {
    const bool dual = state.range(0) != 0;
    trend::Store().Clear();
    CurrentFunction = function_code::Dcv;
    SecondaryIndex = 0;
    DisplayFrameContent content;
    content.dual = dual;
    content.main.value = "-12.034 ";
    content.main.unitCode = unit_code::mV;
    content.functionName = "DCV";
    content.secondaryLabel = "ACV";
    content.secondaryValue = "0.23012";
    content.secondaryUnitCode = secondary_unit_code::V;
    for (int i = 0; i < (1 << 20) + 1; ++i) FeedTrend(content, dual);
    const long before = g_allocations.load();
    for (auto _ : state) FeedTrend(content, dual);
    state.counters["allocs_per_reading"] =
        benchmark::Counter(static_cast<double>(g_allocations.load() - before) / state.iterations());
}
BENCHMARK(BM_FeedTrend)->Arg(0)->Arg(1)->ArgName("dual");

void BM_MemoryOfAMillionPoints(benchmark::State& state) {
    for (auto _ : state) {
        const std::size_t before = HeapBytes();
        auto* series = new trend::TrendSeries(1u << 20);
        Fill(*series, 1000000);
        state.counters["MB_per_million"] = static_cast<double>(HeapBytes() - before) / 1e6;
        delete series;
    }
}
BENCHMARK(BM_MemoryOfAMillionPoints)->Iterations(1)->Unit(benchmark::kMillisecond);

// Decimation and statistics of a million visible points to 900 columns.
void BM_SummariseAMillion(benchmark::State& state) {
    trend::TrendSeries series(1u << 20);
    Fill(series, 1000000);
    for (auto _ : state) benchmark::DoNotOptimize(trend::SummariseSpan(series, 0, 1000, 900));
}
BENCHMARK(BM_SummariseAMillion)->Unit(benchmark::kMillisecond);

// One redraw of the chart with a million points in view: a new reading arrives, the
// window summarises the span and the plot paints itself.
void BM_RedrawAMillionInView(benchmark::State& state) {
    App();
    trend::TrendStore store(1u << 20);
    Fill(store.Main(), 1000000);
    TrendWindow window(store);
    window.resize(1000, 540);
    window.show();
    window.SetFollowing(false);
    window.Plot()->xAxis->setRange(0, 1001);
    double t = 1000;
    for (auto _ : state) {
        store.Main().Add(t += 1e-3, {trend::Sample::Number, 1.2345, trend::BaseUnit::Volt}, function_code::Dcv, "DCV");
        window.Refresh();
        window.Plot()->replot(QCustomPlot::rpImmediateRefresh);
    }
    state.counters["points_drawn"] = static_cast<double>(window.Drawn(0).at(0).keys.size());
}
BENCHMARK(BM_RedrawAMillionInView)->Unit(benchmark::kMillisecond);

// One redraw as the window does it with a minute of readings in view: a new reading before
// each redraw, the statistics panel and the legend updated, the plot painted and shown. A
// paced meter (class 4) gives about 400 readings a minute, an unpaced one 120,000.
void BM_RedrawAMinuteInView(benchmark::State& state) {
    App();
    const auto readings = static_cast<std::size_t>(state.range(0));
    const double step = 60.0 / static_cast<double>(readings);
    trend::TrendStore store(1u << 20);
    for (std::size_t i = 0; i < readings; ++i)
        store.Main().Add(i * step, {trend::Sample::Number, 1.2345 + 1e-4 * std::sin(i * 0.1), trend::BaseUnit::Volt},
                         function_code::Dcv, "DCV");
    TrendWindow window(store);
    window.resize(1000, 540);
    window.show();
    double t = 60;
    for (auto _ : state) {
        store.Main().Add(t += step, {trend::Sample::Number, 1.2345, trend::BaseUnit::Volt}, function_code::Dcv, "DCV");
        window.Refresh();
        window.Plot()->replot(QCustomPlot::rpImmediateRefresh);
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_RedrawAMinuteInView)->ArgName("readings")->Arg(400)->Arg(120000)->Unit(benchmark::kMicrosecond);

}  // namespace
