#pragma once
// The application object of a test program and bounded event pumping.
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <functional>

namespace test_support {

// One application object per test program (QApplication, or QCoreApplication for tests
// that draw nothing). Never destroyed: Qt's own static objects (input devices) must not
// outlive it at exit.
template <typename AppT = QApplication>
AppT& App() {
    static int argc = 1;
    static char name[] = "multavi";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static AppT* app = new AppT(argc, argv);
    return *app;
}

// Runs the event loop until done() or timeoutMs; returns done(). The loop sleeps between
// checks, so the threads under test have the cores to themselves.
inline bool PumpUntil(const std::function<bool()>& done, int timeoutMs = 5000) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < timeoutMs) {
        QEventLoop loop;
        QTimer::singleShot(2, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return done();
}

inline void PumpFor(int ms) {
    PumpUntil([] { return false; }, ms);
}

}  // namespace test_support
