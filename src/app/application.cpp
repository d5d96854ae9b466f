#include "application.h"

#include <cstdio>
#include <cstdlib>

#include "link/wire_trace.h"
#include "main_window.h"

CVoltaryxv1App::CVoltaryxv1App(int& argc, char** argv) : QApplication(argc, argv) {
    // The application's name, shown as the caption of its message boxes, is the
    // executable's base name, which Qt has taken already.
    StartWireTraceFromEnvironment();
}

bool CVoltaryxv1App::InitInstance() {
    CVoltaryxv1Dlg dlg;
    dlg.exec();
    return false;
}

namespace {
void FlushStdio() { std::fflush(nullptr); }
// Registered first, so it runs after every handler registered later.
const int g_flushRegistered = std::at_quick_exit(FlushStdio);
}  // namespace

void EndProcess(int code) {
    (void)g_flushRegistered;
    std::quick_exit(code);
}
