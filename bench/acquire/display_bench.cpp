// One WM_MEAS_DATA on the window's side: prepare, parse, draw the frame, copy it to the
// display control. "Direct" is the frame drawn straight through Qt, as before the cache of
// rendered texts; "NewValue" sends a value the cache has not seen on every frame.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <memory>
#include <string>

#include "acquire/acquisition_handlers.h"
#include "acquire/display_control.h"
#include "acquire/display_state.h"
#include "acquire/display_text.h"
#include "common/shared_state.h"
#include "platform/control_registry.h"

namespace {

QApplication& App() {
    static int argc = 1;
    static char name[] = "multavi";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    return app;
}

enum class Drawing { Cached, Direct, NewValue };

void RunMeasData(benchmark::State& state, bool dual, Drawing drawing) {
    App();
    ResetProcessWords();
    SetDisplayTextCacheEnabled(drawing != Drawing::Direct);
    ClearDisplayTextCache();
    LinkKind = link_kind::Visa;
    CurrentFunction = dual ? function_code::Acv : function_code::Dcv;
    DualOn = dual ? 1 : 0;
    SecondaryIndex = 3;
    platform::ControlRegistry controls;
    DisplayControl display;
    AcquisitionHandlers handlers(controls, &display);
    int frame = 0;
    for (auto _ : state) {
        DualText = "1.00012 KHz\n";
        const std::string reply =
            drawing == Drawing::NewValue ? "-12." + std::to_string(100 + frame++ % 900) + " mV\n" : "-12.034 mV\n";
        handlers.OnMeasData(std::make_unique<platform::ReplyRecord>(platform::ReplyRecord{reply}));
        benchmark::DoNotOptimize(display.Shown().constBits());
    }
    SetDisplayTextCacheEnabled(true);
}

void BM_OnMeasDataSingleDirect(benchmark::State& state) { RunMeasData(state, false, Drawing::Direct); }
void BM_OnMeasDataSingle(benchmark::State& state) { RunMeasData(state, false, Drawing::Cached); }
void BM_OnMeasDataSingleNewValue(benchmark::State& state) { RunMeasData(state, false, Drawing::NewValue); }
void BM_OnMeasDataDualDirect(benchmark::State& state) { RunMeasData(state, true, Drawing::Direct); }
void BM_OnMeasDataDual(benchmark::State& state) { RunMeasData(state, true, Drawing::Cached); }
void BM_OnMeasDataDualNewValue(benchmark::State& state) { RunMeasData(state, true, Drawing::NewValue); }

}  // namespace

BENCHMARK(BM_OnMeasDataSingleDirect)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OnMeasDataSingle)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OnMeasDataSingleNewValue)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OnMeasDataDualDirect)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OnMeasDataDual)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OnMeasDataDualNewValue)->Unit(benchmark::kMicrosecond);
