#include "application.h"

#include <cstdio>
#include <cstdlib>

#include <QEventLoop>

#include "link/visa/held_ports.h"
#include "link/wire_trace.h"
#include "main_window.h"
#include "platform/click_activation.h"

CVoltaryxv1App::CVoltaryxv1App(int& argc, char** argv) : QApplication(argc, argv) {
    // The application's name, shown as the caption of its message boxes, is the
    // executable's base name, which Qt has taken already.
    StartWireTraceFromEnvironment();
    platform::InstallClickActivation();
}

bool CVoltaryxv1App::InitInstance() {
    // The main window runs without a modal loop of its own: Qt's exec() would make it
    // application-modal and block the program's other top-level windows (the record
    // settings, the trend chart). The run ends when the window closes, as a modal run would.
    CVoltaryxv1Dlg dlg;
    QEventLoop run;
    QObject::connect(&dlg, &QDialog::finished, &run, &QEventLoop::quit);
    dlg.show();
    run.exec();
    return false;
}

namespace {
void FlushStdio() { std::fflush(nullptr); }
// Registered first, so it runs after every handler registered later.
const int g_flushRegistered = std::at_quick_exit(FlushStdio);
// Nothing closes the sessions at the end (the pollers may still be using them), but the
// serial port must not stay in exclusive mode for the next program.
const int g_portsRegistered = std::at_quick_exit(visa::GiveBackHeldPorts);
}  // namespace

void EndProcess(int code) {
    (void)g_flushRegistered;
    (void)g_portsRegistered;
    std::quick_exit(code);
}
