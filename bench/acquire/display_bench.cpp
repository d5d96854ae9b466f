// One WM_MEAS_DATA on the window's side: prepare, parse, draw the frame into the display
// control's image. "Direct" is the frame drawn straight through Qt with a value never seen
// before, the peer of the glyph cache; "NewValue" sends such a value through the cache;
// "Recurring/N" cycles through N values (1: the same value every frame). "Floor" is a frame
// with no text: filled in the control's image, as frames are drawn.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <cstdio>
#include <memory>
#include <string>

#include "acquire/acquisition_handlers.h"
#include "acquire/display_control.h"
#include "acquire/display_frame.h"
#include "acquire/display_state.h"
#include "acquire/display_text.h"
#include "common/shared_state.h"
#include "platform/control_registry.h"

namespace {

QApplication& App() {
    static int argc = 1;
    static char name[] = "multavi";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
    return app;
}

// A reading as the meter sends it: the n-th of a run of distinct values.
std::string Reading(long n) {
    char text[32];
    std::snprintf(text, sizeof text, "-%ld.%03ld mV\n", 10 + n / 1000 % 90, n % 1000);
    return text;
}

// distinct: how many values recur; 0 for a value never seen before on every frame.
void RunMeasData(benchmark::State& state, bool dual, bool cached, long distinct) {
    App();
    ResetProcessWords();
    SetDisplayTextCacheEnabled(cached);
    ClearDisplayTextCache();
    LinkKind = link_kind::Visa;
    CurrentFunction = dual ? function_code::Acv : function_code::Dcv;
    DualOn = dual ? 1 : 0;
    SecondaryIndex = 3;
    platform::ControlRegistry controls;
    DisplayControl display;
    AcquisitionHandlers handlers(controls, &display);
    static long unseen = 0;  // across runs, so no run repeats another's values
    long frame = 0;
    for (auto _ : state) {
        DualText = "1.00012 KHz\n";
        const std::string reply = Reading(distinct == 0 ? unseen++ : frame++ % distinct);
        handlers.OnMeasData(std::make_unique<platform::ReplyRecord>(platform::ReplyRecord{reply}));
        benchmark::DoNotOptimize(display.Shown().constBits());
    }
    state.counters["cache_KB"] = static_cast<double>(DisplayTextCacheBytes()) / 1024;
    SetDisplayTextCacheEnabled(true);
}

void BM_Frame_Direct(benchmark::State& s) { RunMeasData(s, s.range(0) != 0, false, 0); }
void BM_Frame_NewValue(benchmark::State& s) { RunMeasData(s, s.range(0) != 0, true, 0); }
void BM_Frame_Recurring(benchmark::State& s) { RunMeasData(s, s.range(0) != 0, true, s.range(1)); }

void BM_Frame_Floor(benchmark::State& state) {
    App();
    DisplayControl display;
    for (auto _ : state) {
        display.DrawFrame(QRect(QPoint(0, 0), kDisplayFrameSize),
                          [](QImage& frame) { frame.fill(display_colours::kBlack); });
        benchmark::DoNotOptimize(display.Shown().constBits());
    }
}

}  // namespace

BENCHMARK(BM_Frame_Direct)->ArgName("dual")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Frame_NewValue)->ArgName("dual")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Frame_Recurring)
    ->ArgNames({"dual", "values"})
    ->ArgsProduct({{0, 1}, {1, 10, 100, 1000}})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Frame_Floor)->Unit(benchmark::kMicrosecond);
