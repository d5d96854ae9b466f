// One WM_MEAS_DATA on the window's side: prepare, parse, draw the frame, copy it to the
// display control.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <memory>

#include "acquire/acquisition_handlers.h"
#include "acquire/display_control.h"
#include "acquire/display_state.h"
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

void RunMeasData(benchmark::State& state, bool dual) {
    App();
    ResetSharedState();
    ResetDisplayState();
    LinkKind = 1;
    CurrentFunction = dual ? 2 : 1;
    DualOn = dual ? 1 : 0;
    SecondaryIndex = 3;
    platform::ControlRegistry controls;
    DisplayControl display;
    AcquisitionHandlers handlers(controls, &display);
    for (auto _ : state) {
        DualText = "1.00012 KHz\n";
        handlers.OnMeasData(std::make_unique<platform::ReplyRecord>(platform::ReplyRecord{"-12.034 mV\n"}));
        benchmark::DoNotOptimize(display.Shown().constBits());
    }
}

void BM_OnMeasDataSingle(benchmark::State& state) { RunMeasData(state, false); }
void BM_OnMeasDataDual(benchmark::State& state) { RunMeasData(state, true); }

}  // namespace

BENCHMARK(BM_OnMeasDataSingle)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OnMeasDataDual)->Unit(benchmark::kMicrosecond);
