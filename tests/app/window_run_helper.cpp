// multavi-window-run-helper PTY END DIR
// One run of the program against the serial port PTY: the window opens, the user connects
// through "Via COM" to PTY, the pollers run, and the program ends. END: "close" (the user
// closes the window) or "crash" (a fault in a worker; the box closes at once). Exit status
// 5 when the connect found the port refused, else the program's own status. DIR: a folder
// with no serial ports in it, where the scan looks instead of /dev.
#include <QApplication>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include "app/app_test_support.h"
#include "app/application.h"
#include "app/command_line.h"
#include "app/main_window.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s PTY close|crash DIR\n", argv[0]);
        return 2;
    }
    const std::string pty = argv[1];
    const bool crash = std::strcmp(argv[2], "crash") == 0;
    int qtArgc = 1;
    CVoltaryxv1App app(qtArgc, argv);
    SetFatalBoxCommandForTest(crash ? "/bin/true" : "");
    visa::SetSerialDeviceDir(argv[3]);  // the pty alone
    ApplyCommandLine(ParseCommandLine({"multavi", "--serial-port", QString::fromStdString(pty)}).options);

    QTimer::singleShot(0, [crash] {
        app_test::PumpUntil([] { return app_test::ShownMainWindow() != nullptr; });
        CVoltaryxv1Dlg* window = app_test::ShownMainWindow();
        if (window == nullptr) std::_Exit(3);
        app_test::AnswerConnectionDialog([](CMySelecConnecDlg& dlg) {
            app_test::Click(dlg, IDC_VIA_COM);
            app_test::Click(dlg, IDC_OK);
        });
        window->OnConnect();
        if (InstrSession == VI_NULL) std::_Exit(5);
        app_test::PumpFor(300);  // the pollers use the port
        if (crash) std::thread([] { std::raise(SIGSEGV); }).join();
        window->close();
    });
    app.InitInstance();
    EndProcess(0);
}
