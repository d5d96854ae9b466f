// Cost of one full repaint of a button (gradient rows, frame, caption, one block copy),
// the work done on every hover change.
#include "widgets/xp_button.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <cstdlib>

namespace {

QApplication& App() {
    static int argc = 1;
    static char name[] = "multavi";
    static char* argv[] = {name, nullptr};
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

void BM_DrawItem(benchmark::State& state) {
    App();
    CXPButton button("Period");
    const QSize size(state.range(0), state.range(1));
    button.resize(size);
    QImage screen(size, QImage::Format_ARGB32_Premultiplied);
    CXPButton::ItemState look;
    look.focus = true;
    for (auto _ : state) {
        QPainter painter(&screen);
        button.DrawItem(&painter, QRect(QPoint(0, 0), size), look);
        benchmark::DoNotOptimize(screen.constBits());
    }
}
// A function button of the main window, and a tall one where the 64 steps all show.
BENCHMARK(BM_DrawItem)->Args({57, 28})->Args({120, 80})->Unit(benchmark::kMicrosecond);

}  // namespace
