#pragma once
// The program's options (Qt's QCommandLineParser conventions). Started without options,
// the program behaves exactly as it always has; the options only preset what the user
// would otherwise type or could not reach: the address the connection dialog offers and
// serial ports the scan does not find.
#include <QString>
#include <QStringList>

struct CommandLine {
    QString lanAddress;       // --lan-address: shown by "Via LAN" in place of the factory address
    QStringList serialPorts;  // --serial-port, in the order given: listed first under "Via COM"
    QString traceFile;        // --trace: the wire trace's file, in place of MULTAVI_TRACE
    QString logAreas;         // --log: the diagnostic categories to switch on ("link,poll", "all")
};

struct CommandLineResult {
    enum Status { Run, ShowHelp, ShowVersion, BadUsage };
    Status status = Run;
    CommandLine options;
    QString text;  // the help or version text, or the error message for BadUsage
};

// Exit status for options the program does not understand.
inline constexpr int kBadUsageExitCode = 2;

// Parses the arguments (the program's name first, Qt's own options already removed).
CommandLineResult ParseCommandLine(const QStringList& arguments);

// Checks the arguments before any application object exists, so --help, --version and
// bad options need no display: prints the text and ends the process with 0 or
// kBadUsageExitCode. Returns only when the program should run.
void HandleCommandLineBeforeStart(int argc, char** argv);

// Prints the message and a hint at --help to stderr and ends the process with
// kBadUsageExitCode.
[[noreturn]] void ExitForBadUsage(const QString& message);

// Puts the options into force for this run. A trace file that cannot be opened ends the
// process as bad usage.
void ApplyCommandLine(const CommandLine& options);
