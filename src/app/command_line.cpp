/*
 * Parses the program's options, answers help, version and usage errors on the console, and hands
 * the accepted values to the parts that use them. HandleCommandLineBeforeStart checks the raw
 * arguments before a GUI application exists and returns only if the program is to run.
 * ParseCommandLine merely fills a result and changes no settings, so it can be called repeatedly
 * on the same arguments. The settings take effect in ApplyCommandLine, which can still end the
 * process when the trace file does not open.
 */
#include "command_line.h"

#include <arpa/inet.h>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "application.h"
#include "diagnostics_log.h"
#include "dialog_defaults.h"
#include "link/visa/visa_config.h"
#include "link/wire_trace.h"

namespace {

// Each name serves both to register the option and to read it back, so the two cannot drift apart.
const QString kLanAddress = QStringLiteral("lan-address");
const QString kSerialPort = QStringLiteral("serial-port");
const QString kTrace = QStringLiteral("trace");
const QString kLog = QStringLiteral("log");

bool IsDottedIpv4(const QString& text) {
    in_addr parsed{};
    return inet_pton(AF_INET, text.toLatin1().constData(), &parsed) == 1;
}

// Qt's own options (QGuiApplication, QApplication), which the application object takes
// out of the arguments. Known here, they are no error when the arguments are checked
// before the application object exists.
const char* const kQtValueOptions[] = {"platform",      "platformpluginpath",
                                       "platformtheme", "plugin",
                                       "qmljsdebugger", "qwindowgeometry",
                                       "geometry",      "qwindowicon",
                                       "icon",          "qwindowtitle",
                                       "title",         "session",
                                       "display",       "name",
                                       "style",         "stylesheet"};
const char* const kQtFlagOptions[] = {"reverse", "widgetcount", "nograb", "dograb", "sync"};

void AddQtOptions(QCommandLineParser& parser) {
    for (const char* name : kQtValueOptions) {
        // The value name makes the parser take the next argument as the option's value. Without it
        // the "offscreen" of "-platform offscreen" would count as a positional argument and be
        // refused.
        QCommandLineOption option(QString::fromLatin1(name), QString(), QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    for (const char* name : kQtFlagOptions) {
        QCommandLineOption option(QString::fromLatin1(name));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
}

}  // namespace

CommandLineResult ParseCommandLine(const QStringList& arguments) {
    QCommandLineParser parser;
    // Qt's options are single-dash words ("-platform offscreen"), not clusters of letters.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    AddQtOptions(parser);
    parser.setApplicationDescription(
        QStringLiteral("Remote control and logging of bench digital multimeters over USB, serial or LAN."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    parser.addOption({kLanAddress,
                      QStringLiteral("The address \"Via LAN\" offers in the connection dialog (in place of "
                                     "192.168.1.99)."),
                      QStringLiteral("A.B.C.D")});
    parser.addOption({kSerialPort,
                      QStringLiteral("Adds PATH to the \"Via COM\" list (a pseudo-terminal, a /dev/serial/by-id "
                                     "link, an adaptor the scan does not find). Repeatable."),
                      QStringLiteral("PATH")});
    parser.addOption({kTrace, QStringLiteral("Appends every exchange with the meter to FILE (as MULTAVI_TRACE does)."),
                      QStringLiteral("FILE")});
    parser.addOption({kLog,
                      QStringLiteral("Diagnostics on standard error for AREAS: link, poll, record, connect "
                                     "(comma-separated) or all."),
                      QStringLiteral("AREAS")});

    CommandLineResult result;
    // Fills in the shared result and returns a copy, so a failed check can leave with one
    // statement. Options read before the failure may already be set in it; callers have to look at
    // status first.
    const auto bad = [&result](const QString& message) {
        result.status = CommandLineResult::BadUsage;
        result.text = message;
        return result;
    };
    // parse() reports errors through its return value, whereas process() would print and exit by
    // itself.
    if (!parser.parse(arguments)) return bad(parser.errorText());
    // addHelpOption also registers "help-all" as an option of its own, hence the test by name.
    // Help wins over version and over the value checks below, but an unknown option has already
    // failed in parse().
    if (parser.isSet(help) || parser.isSet(QStringLiteral("help-all"))) {
        result.status = CommandLineResult::ShowHelp;
        result.text = parser.helpText();
        return result;
    }
    if (parser.isSet(version)) {
        result.status = CommandLineResult::ShowVersion;
        // Drops the directory of the program path; value(0) gives an empty string for an empty
        // list instead of failing.
        result.text = QFileInfo(arguments.value(0)).fileName() + QStringLiteral(" " MULTAVI_VERSION);
        return result;
    }
    if (!parser.positionalArguments().isEmpty()) {
        return bad(QStringLiteral("Unexpected argument '%1'.").arg(parser.positionalArguments().constFirst()));
    }
    // value() returns the last occurrence, so without this test an earlier address would be
    // dropped silently.
    if (parser.values(kLanAddress).size() > 1) return bad(QStringLiteral("--lan-address is given more than once."));
    result.options.lanAddress = parser.value(kLanAddress);
    // An absent option leaves the text empty, which ApplyCommandLine takes as not given. isSet
    // tells that apart from an empty address typed by the user, which is refused.
    if (parser.isSet(kLanAddress) && !IsDottedIpv4(result.options.lanAddress)) {
        return bad(QStringLiteral("--lan-address '%1' is not a dotted IPv4 address (A.B.C.D).")
                       .arg(result.options.lanAddress));
    }
    if (parser.values(kTrace).size() > 1) return bad(QStringLiteral("--trace is given more than once."));
    result.options.traceFile = parser.value(kTrace);
    if (parser.isSet(kTrace) && result.options.traceFile.isEmpty()) return bad(QStringLiteral("--trace needs a file."));
    // The option may be repeated: "--log link --log poll,record" becomes "link,poll,record".
    result.options.logAreas = parser.values(kLog).join(QLatin1Char(','));
    if (parser.isSet(kLog)) {
        const QString unknown = UnknownLogArea(result.options.logAreas);
        if (!unknown.isEmpty())
            return bad(QStringLiteral("--log: '%1' is not one of link, poll, record, connect, all.").arg(unknown));
    }
    result.options.serialPorts = parser.values(kSerialPort);
    // One empty path rejects the whole command line, so the list passed on holds no empty entries.
    for (const QString& port : result.options.serialPorts) {
        if (port.isEmpty()) return bad(QStringLiteral("--serial-port needs a path."));
    }
    return result;
}

void HandleCommandLineBeforeStart(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    // Nothing has been changed at this point, so the GUI application can start from the same argc
    // and argv.
    if (ParseCommandLine(arguments).status == CommandLineResult::Run) return;
    // No window is wanted: a core application gives the texts the program's name without
    // a display.
    QCoreApplication core(argc, argv);
    // Parsed again from the core application's own argument list, now that the application object
    // exists.
    const CommandLineResult result = ParseCommandLine(core.arguments());
    if (result.status == CommandLineResult::BadUsage) ExitForBadUsage(result.text);
    const QByteArray text = result.text.toLocal8Bit();
    std::fputs(text.constData(), stdout);
    // The version text has no line end of its own; a text that already ends in one gets no second.
    if (!text.endsWith('\n')) std::fputc('\n', stdout);
    // Ends through std::quick_exit, which does not flush stdio itself; the handler registered
    // beside EndProcess writes out the text. The destructor of core does not run.
    EndProcess(0);
}

// Needs a live application object, since the program name in the message is taken from it. Does
// not return.
void ExitForBadUsage(const QString& message) {
    const QByteArray program = QCoreApplication::applicationName().toLocal8Bit();
    std::fprintf(stderr, "%s: %s\nTry '%s --help' for the options.\n", program.constData(),
                 message.toLocal8Bit().constData(), program.constData());
    EndProcess(kBadUsageExitCode);
}

void ApplyCommandLine(const CommandLine& options) {
    // The trace file comes first, so a failure ends the process before any other option has taken
    // effect. encodeName turns the path into the file system's 8-bit form.
    if (!options.traceFile.isEmpty() && !SetWireTraceFile(QFile::encodeName(options.traceFile).toStdString())) {
        ExitForBadUsage(QStringLiteral("cannot open the trace file '%1'.").arg(options.traceFile));
    }
    if (!options.logAreas.isEmpty()) EnableDiagnosticsLog(options.logAreas);
    if (!options.lanAddress.isEmpty()) SetDialogLanAddress(options.lanAddress.toStdString());
    // Without the option the extra paths are left untouched rather than replaced by an empty list.
    if (options.serialPorts.isEmpty()) return;
    std::vector<std::string> ports;
    for (const QString& port : options.serialPorts) ports.push_back(QFile::encodeName(port).toStdString());
    visa::SetSerialExtraPaths(ports);
}
