/*
 * Handles early command-line cases before the application object exists, then parses Qt's argument
 * list, applies the options and starts the program.
 */
#include "application.h"
#include "command_line.h"

int main(int argc, char** argv) {
    HandleCommandLineBeforeStart(argc, argv);
    CVoltaryxv1App app(argc, argv);
    const CommandLineResult options = ParseCommandLine(QCoreApplication::arguments());
    if (options.status == CommandLineResult::BadUsage) ExitForBadUsage(options.text);
    ApplyCommandLine(options.options);
    app.InitInstance();
    EndProcess(0);
}
