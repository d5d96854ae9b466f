#pragma once
// The application object: runs the main window modally; the program ends when it closes.
#include <QApplication>

class CVoltaryxv1App : public QApplication {
    Q_OBJECT
public:
    CVoltaryxv1App(int& argc, char** argv);
    // Shows the main window and returns when it has been closed (false: no further loop).
    bool InitInstance();
};

// Ends the process after the window has closed. The pollers are detached threads that
// never end, so static destructors must not run under them: the handlers registered with
// std::at_quick_exit (open record files) flush their data, then stdio is flushed and the
// process ends with code.
[[noreturn]] void EndProcess(int code);
