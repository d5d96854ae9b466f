// The program's options: parsed by the rules of Qt programs, refused with status 2 when
// wrong, answered without a display for --help and --version, and in force through the
// real window: the dialog offers the given address, the COM list holds the given port
// and a connect through it reaches the simulated meter. Without options nothing changes.
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <algorithm>
#include <fstream>
#include <iterator>
#include <mutex>
#include <vector>

#include <QComboBox>
#include <QLoggingCategory>
#include <cstdio>
#include <string>

#include "app/app_test_support.h"
#include "app/connection_dialog.h"
#include "app/diagnostics_log.h"
#include "app/dialog_defaults.h"
#include "app/ip_address_control.h"
#include "app/main_window.h"
#include "link/visa/visa_paths.h"
#include "sim/simulator.h"

using app_test::App;
using app_test::Click;

namespace {

// Puts the program name first, as a real argv would, so Parse({}) stands for the program started
// bare. Nothing takes effect until a test hands the options to ApplyCommandLine.
CommandLineResult Parse(std::initializer_list<const char*> args) {
    QStringList list{QStringLiteral("multavi")};
    for (const char* a : args) list << QString::fromLatin1(a);
    return ParseCommandLine(list);
}

// The status stays -1 when the pipe cannot be opened and becomes -1 when the program did not exit
// by itself, so a comparison with an expected exit code fails in both cases.
struct ProgramRun {
    int status = -1;
    std::string output;  // stdout and stderr
};

// The real program, without a display: an option that needed one would fail here.
ProgramRun RunProgram(const std::string& args) {
    const std::string command =
        "env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb " MULTAVI_APP " " + args + " 2>&1";
    ProgramRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return run;
    char buf[4096];
    // Reads to the end before pclose, so the program is not cut off while it still writes. fread
    // adds no terminator, hence the explicit length.
    for (std::size_t n; (n = fread(buf, 1, sizeof buf, pipe)) > 0;) run.output.append(buf, n);
    const int status = pclose(pipe);
    // pclose gives a wait status, not an exit code: on Linux an exit with 2 arrives as 512, and
    // WEXITSTATUS turns it back into 2.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

}  // namespace

TEST(CommandLineParse, OptionsAndTheirErrors) {
    struct Case {
        // The array behind each initializer_list lives as long as cases only because the rows are
        // aggregates initialized in place. Giving Case a constructor, or copying the rows into a
        // vector, would leave args dangling.
        std::initializer_list<const char*> args;
        CommandLineResult::Status status;
        // Looked for anywhere in the result's text, so a row fixes the telling part of a message
        // and not its whole wording.
        const char* textPart;
    };
    const Case cases[] = {
        {{}, CommandLineResult::Run, ""},
        {{"--help"}, CommandLineResult::ShowHelp, "--serial-port <PATH>"},
        {{"-h"}, CommandLineResult::ShowHelp, "--lan-address <A.B.C.D>"},
        {{"--help-all"}, CommandLineResult::ShowHelp, "--lan-address <A.B.C.D>"},
        {{"--version"}, CommandLineResult::ShowVersion, "multavi " MULTAVI_VERSION},
        {{"--lan-address", "127.0.0.1", "--serial-port", "/dev/pts/7"}, CommandLineResult::Run, ""},
        // Qt's own options are the application object's business, not errors.
        {{"-platform", "offscreen", "-style", "fusion", "-reverse"}, CommandLineResult::Run, ""},
        {{"--bogus"}, CommandLineResult::BadUsage, "Unknown option 'bogus'"},
        {{"--lan-address"}, CommandLineResult::BadUsage, "Missing value after '--lan-address'"},
        {{"--lan-address", "192.168.1"}, CommandLineResult::BadUsage, "not a dotted IPv4 address"},
        {{"--lan-address", "meter.local"}, CommandLineResult::BadUsage, "not a dotted IPv4 address"},
        {{"--lan-address", "127.0.0.2", "--lan-address", "127.0.0.3"}, CommandLineResult::BadUsage, "more than once"},
        {{"--serial-port", ""}, CommandLineResult::BadUsage, "needs a path"},
        {{"--help"}, CommandLineResult::ShowHelp, "--trace <FILE>"},
        {{"--trace"}, CommandLineResult::BadUsage, "Missing value after '--trace'"},
        {{"--trace", ""}, CommandLineResult::BadUsage, "--trace needs a file"},
        {{"--trace", "a", "--trace", "b"}, CommandLineResult::BadUsage, "more than once"},
        {{"/dev/ttyUSB0"}, CommandLineResult::BadUsage, "Unexpected argument '/dev/ttyUSB0'"},
        {{"--help"}, CommandLineResult::ShowHelp, "--log <AREAS>"},
        {{"--log", "link,poll", "--log", "record"}, CommandLineResult::Run, ""},
        {{"--log", "all"}, CommandLineResult::Run, ""},
        {{"--log", "link,bogus"}, CommandLineResult::BadUsage, "'bogus' is not one of"},
        {{"--log", "poll,"}, CommandLineResult::BadUsage, "is not one of"},
        {{"--log"}, CommandLineResult::BadUsage, "Missing value after '--log'"},
    };
    for (const Case& c : cases) {
        const CommandLineResult r = Parse(c.args);
        // The loop gives no row number, so a failure is told apart by the text the parser
        // returned.
        SCOPED_TRACE(r.text.toStdString());
        EXPECT_EQ(r.status, c.status);
        EXPECT_TRUE(r.text.contains(QString::fromLatin1(c.textPart)));
    }
    // Repeating is allowed for two options, and each keeps every value in the order given: the
    // ports as a list, the log areas joined by commas, so "link,poll" and then "record" give
    // "link,poll,record". A second --lan-address or --trace is refused in the table above.
    const CommandLineResult ports = Parse({"--serial-port", "/dev/pts/7", "--serial-port", "/dev/serial/by-id/x"});
    EXPECT_EQ(ports.options.serialPorts, (QStringList{"/dev/pts/7", "/dev/serial/by-id/x"}));
    EXPECT_EQ(Parse({"--lan-address", "127.0.0.1"}).options.lanAddress, "127.0.0.1");
    EXPECT_EQ(Parse({"--trace", "/tmp/t"}).options.traceFile, "/tmp/t");
    EXPECT_EQ(Parse({"--log", "link,poll", "--log", "record"}).options.logAreas, "link,poll,record");
}

TEST(CommandLineProgram, HelpVersionAndBadOptionsNeedNoDisplay) {
    const ProgramRun version = RunProgram("--version");
    EXPECT_EQ(version.status, 0) << version.output;
    EXPECT_EQ(version.output, "multavi " MULTAVI_VERSION "\n");
    const ProgramRun help = RunProgram("--help");
    EXPECT_EQ(help.status, 0) << help.output;
    EXPECT_NE(help.output.find("Usage: "), std::string::npos);
    EXPECT_NE(help.output.find("--serial-port <PATH>"), std::string::npos);
    for (const char* bad : {"--bogus", "--lan-address 300.1.1.1", "stray"}) {
        const ProgramRun r = RunProgram(bad);
        EXPECT_EQ(r.status, kBadUsageExitCode) << bad << ": " << r.output;
        EXPECT_NE(r.output.find("multavi: "), std::string::npos) << r.output;
        EXPECT_NE(r.output.find("--help"), std::string::npos) << r.output;
    }
}

// Drives the real window against a simulated meter. A test starts the meter on TCP or a
// pseudo-terminal, applies its options, calls Connect, and then judges the result by the meter's
// transcript and the recorded message boxes.
class CommandLineWindow : public ::testing::Test {
protected:
    void SetUp() override { app_test::ResetProcessState(); }
    // Runs before the members are destroyed, so the pollers end while the window and the meter
    // still exist.
    void TearDown() override {
        EXPECT_TRUE(StopAllPollersForTest(5000));
        app_test::ResetProcessState();
    }

    // Control > Connect; answer runs in the open dialog (the transcript starts there).
    void Connect(const std::function<void(CMySelecConnecDlg&)>& answer) {
        // Must be set up before OnConnect, because the dialog opens and is answered inside that
        // call; *found has its final value only afterwards.
        auto found = app_test::AnswerConnectionDialog([this, answer](CMySelecConnecDlg& dlg) {
            meter->ClearTranscript();
            answer(dlg);
        });
        window->OnConnect();
        EXPECT_TRUE(*found) << "the connection dialog did not open";
    }

    // The transport stands in front of each command, so two runs compare unequal when the same
    // command went over another link.
    std::vector<std::string> Commands() const {
        std::vector<std::string> out;
        for (const auto& e : meter->Transcript()) out.push_back(sim::TransportName(e.transport) + (" " + e.command));
        return out;
    }

    // Members are initialized in the order they are declared, so this one creates the application
    // before window is built, which a Qt widget requires. SetUp would be too late, since it runs
    // after the fixture's constructor. The comma expression merely gives the call a value to
    // store.
    bool appReady_ = (App(), true);
    // Declared before window and therefore destroyed after it.
    std::unique_ptr<sim::Simulator> meter = std::make_unique<sim::Simulator>();
    std::unique_ptr<CVoltaryxv1Dlg> window = std::make_unique<CVoltaryxv1Dlg>();
    app_test::MessageBoxRecorder boxes;
};

TEST_F(CommandLineWindow, LanAddressIsWhatViaLanOffersAndConnectsWithoutTyping) {
    SetLanPortForTest(meter->StartTcp(0));
    ApplyCommandLine(Parse({"--lan-address", "127.0.0.1"}).options);
    std::string shown;
    Connect([&](CMySelecConnecDlg& dlg) {
        Click(dlg, IDC_VIA_LAN);
        shown = dlg.Controls().GetText(IDC_ADDRESS);
        Click(dlg, IDC_OK);
    });
    EXPECT_EQ(shown, "127.0.0.1");
    // Connect emptied the transcript when the dialog opened, so the 3 counts this connect alone.
    EXPECT_EQ(meter->Count("*IDN?"), 3);
    EXPECT_TRUE(boxes.texts.empty());
}

TEST_F(CommandLineWindow, TraceFileReceivesTheConnectsExchanges) {
    SetLanPortForTest(meter->StartTcp(0));
    const std::string trace = app_test::UniqueDir("trace") + "/wire.trace";
    ApplyCommandLine(Parse({"--lan-address", "127.0.0.1", "--trace", trace.c_str()}).options);
    Connect([&](CMySelecConnecDlg& dlg) {
        Click(dlg, IDC_VIA_LAN);
        Click(dlg, IDC_OK);
    });
    // The pollers go on after the connect returns, so they are stopped before the file is read.
    // How many exchanges they add varies, which is why only fragments of the text are checked.
    EXPECT_TRUE(StopAllPollersForTest(5000));
    std::ifstream in(trace);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("LAN query"), std::string::npos) << text;
    EXPECT_NE(text.find("*IDN?"), std::string::npos) << text;
    EXPECT_NE(text.find("SYStem:Remote"), std::string::npos) << text;
}

TEST(CommandLineProgram, ATraceFileThatCannotBeOpenedIsBadUsage) {
    // The offscreen platform on the command line overrides the xcb set by RunProgram, so the
    // missing display cannot be the cause of the refusal. The file's folder does not exist, so the
    // open fails even for root.
    const ProgramRun r = RunProgram("-platform offscreen --trace /nonexistent-dir/x.trace");
    EXPECT_EQ(r.status, kBadUsageExitCode) << r.output;
    EXPECT_NE(r.output.find("cannot open the trace file"), std::string::npos) << r.output;
}

TEST_F(CommandLineWindow, SerialPortJoinsTheComListAndConnectsThroughThePseudoTerminal) {
    visa::SetSerialDeviceDir(app_test::UniqueDir("no_ports"));  // no other ports
    const std::string pty = meter->StartSerial();
    ApplyCommandLine(Parse({"--serial-port", pty.c_str()}).options);
    std::vector<std::string> listed;
    Connect([&](CMySelecConnecDlg& dlg) {
        Click(dlg, IDC_VIA_COM);
        auto* list = dlg.Controls().FindAs<QComboBox>(IDC_COM_LIST);
        // The entries are copied while the dialog is open, after Via COM was chosen. With an empty
        // device folder, the port from the option must be the only one.
        for (int i = 0; i < list->count(); ++i) listed.push_back(list->itemText(i).toStdString());
        Click(dlg, IDC_OK);
    });
    // Has to be an ASSERT, because the next line reads listed[0].
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_NE(listed[0].find(pty), std::string::npos) << listed[0];
    EXPECT_EQ(meter->Count("*IDN?"), 3);
    for (const auto& e : meter->Transcript()) EXPECT_EQ(e.transport, sim::Transport::Serial) << e.command;
    EXPECT_EQ(UseSerial.load(), 1);
    EXPECT_TRUE(boxes.texts.empty());
}

TEST_F(CommandLineWindow, NoOptionsChangeNothing) {
    SetLanPortForTest(meter->StartTcp(0));
    // The connect a user makes by typing the address, once as the program always ran and
    // once after an empty command line: the dialog offers the same, the wire carries the same.
    std::vector<std::vector<std::string>> transcripts;
    std::vector<std::string> offered;
    // The first round uses the fixture's own window and meter and never calls ApplyCommandLine;
    // the second starts afresh and applies an empty set of options.
    for (bool parsed : {false, true}) {
        if (parsed) {
            // The assignments below destroy the old window and the old meter, so the pollers have
            // to end first.
            EXPECT_TRUE(StopAllPollersForTest(5000));
            app_test::ResetProcessState();
            window = std::make_unique<CVoltaryxv1Dlg>();
            meter = std::make_unique<sim::Simulator>();
            // Set again because the new simulator listens on a port of its own.
            SetLanPortForTest(meter->StartTcp(0));
            const CommandLineResult none = Parse({});
            ASSERT_EQ(none.status, CommandLineResult::Run);
            ApplyCommandLine(none.options);
        }
        Connect([&](CMySelecConnecDlg& dlg) {
            Click(dlg, IDC_VIA_LAN);
            // Taken before TypeAddress, which replaces what the dialog offered.
            offered.push_back(dlg.Controls().GetText(IDC_ADDRESS));
            app_test::TypeAddress(dlg, QStringLiteral("127.0.0.1"));
            Click(dlg, IDC_OK);
        });
        // The pollers run on after the sequence, which ends with its third "FUNC2?".
        std::vector<std::string> sequence;
        int func2 = 0;
        for (const std::string& c : Commands()) {
            // Tested before the push, so the third "FUNC2?" is still kept and whatever follows it
            // is dropped. For A, FUNC2?, B, FUNC2?, FUNC2?, C the first five are kept. With fewer
            // than three, the whole transcript is compared.
            if (func2 == 3) break;
            sequence.push_back(c);
            func2 += c.find("FUNC2?") != std::string::npos;
        }
        transcripts.push_back(sequence);
    }
    EXPECT_EQ(offered, (std::vector<std::string>{"192.168.1.99", "192.168.1.99"}));
    EXPECT_EQ(transcripts[0], transcripts[1]);
    EXPECT_TRUE(visa::CurrentPaths().serialExtra.empty());
}

namespace {
// Qt calls a message handler on the thread that logs, and the pollers log from threads of their
// own, so g_messages needs the lock.
std::mutex g_messagesMutex;
std::vector<std::string> g_messages;  // "category: text"
void KeepMessage(QtMsgType, const QMessageLogContext& context, const QString& text) {
    std::lock_guard<std::mutex> lock(g_messagesMutex);
    g_messages.push_back(std::string(context.category) + ": " + text.toStdString());
}
}  // namespace

TEST_F(CommandLineWindow, LogTellsTheAreasAskedAndNoOthers) {
    SetLanPortForTest(meter->StartTcp(0));
    g_messages.clear();
    // Installed before the options are applied and the connect begins, so no line of either is
    // missed.
    const QtMessageHandler previous = qInstallMessageHandler(KeepMessage);
    ApplyCommandLine(Parse({"--lan-address", "127.0.0.1", "--log", "connect,poll"}).options);
    Connect([&](CMySelecConnecDlg& dlg) {
        Click(dlg, IDC_VIA_LAN);
        Click(dlg, IDC_OK);
    });
    // The "ended" lines come only when the pollers stop, so this must precede putting the old
    // handler back.
    EXPECT_TRUE(StopAllPollersForTest(5000));
    qInstallMessageHandler(previous);
    // Checked while the rules from --log are still in force: the two areas not asked for must be
    // off.
    EXPECT_FALSE(lcLink().isInfoEnabled());
    EXPECT_FALSE(lcRecord().isInfoEnabled());
    // Filter rules hold for the whole process and would reach later tests. Once they are cleared,
    // lcPoll returns to its default, where info lines are off.
    QLoggingCategory::setFilterRules({});
    EXPECT_FALSE(lcPoll().isInfoEnabled());
    std::lock_guard<std::mutex> lock(g_messagesMutex);
    // The function query and the main poller run side by side: their lines in any order.
    std::sort(g_messages.begin() + 1, g_messages.end());
    const std::vector<std::string> expected = {"multavi.connect: identified over LAN: model class 1, dual off",
                                               "multavi.poll: function poller ended",
                                               "multavi.poll: function poller started",
                                               "multavi.poll: main poller ended", "multavi.poll: main poller started"};
    EXPECT_EQ(g_messages, expected);
}
