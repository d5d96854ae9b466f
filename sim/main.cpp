// multavi-sim: the simulated meter as a program. Prints where it listens, then serves
// until SIGINT or SIGTERM.
#include <signal.h>

#include <csignal>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "sim/simulator.h"

#ifndef MULTAVI_VERSION
// Used by --version when the build defines no MULTAVI_VERSION.
#define MULTAVI_VERSION "0"
#endif

namespace {

// The defaults quoted here are set elsewhere: port 3000 and SIM0001 in main, 10 records in Meter's
// constructor, the line end in Meter::LineEnd. Change both places together.
const char kHelp[] =
    "Usage: multavi-sim [options]\n"
    "A simulated bench multimeter speaking the meter's SCPI dialect.\n"
    "\n"
    "Transports (any combination; with none given, --tcp 3000 is assumed):\n"
    "  --tcp PORT            listen on 127.0.0.1:PORT (0 picks a free port)\n"
    "  --serial              open a raw pseudo-terminal (commands end with a line feed)\n"
    "  --usb DIR             make a usbtmc fixture under DIR (DIR/sys, DIR/dev/usbtmc0)\n"
    "  --usb-serial TEXT     serial number of the USB device (default SIM0001)\n"
    "\n"
    "Meter:\n"
    "  --class N             model class 1..4 (default 1)\n"
    "  --model NAME          model name in *IDN? and *ODN? (class 4: QVX3050 or QVX3250)\n"
    "  --idn-serial TEXT     serial number field of *IDN?\n"
    "  --setpoint F=VALUE    set point of function F (1 DCV .. 11 Temp) in its base unit\n"
    "  --noise FRACTION      reading noise as a fraction of the value (0 = exact)\n"
    "  --seed N              seed of the noise\n"
    "  --force TEXT          show TEXT as the main reading (\"overload\", \"OPEN\", \"9.9E+37 V\")\n"
    "  --force2 TEXT         show TEXT as the secondary reading\n"
    "  --signs               classes 1-3 send $, #, & instead of the code page 936 signs\n"
    "  --line-end lf|crlf    line end of every reply (default: crlf on class 3, lf otherwise)\n"
    "  --records N           records in the record memory, 0..3000 (default 10)\n"
    "  --no-ack              class 3 in answering mode does not reply \"OK\"\n"
    "\n"
    "Faults (T is tcp, serial, usb or all):\n"
    "  --delay T=MS          wait MS milliseconds before each reply\n"
    "  --silent T            receive but never reply\n"
    "  --drop-after T=N      close the connection / hang up the pty after N commands\n"
    "  --long-reply T=BYTES  pad every reply to BYTES bytes before its line end\n"
    "  --garbage T           put garbage bytes before every reply\n"
    "  --no-line-end T       send replies without their line end\n"
    "  --trickle T=MS        send each reply one byte at a time, MS apart\n"
    "  --late-ack T=MS       send each class 3 \"OK\" after a random pause of 0 to MS ms\n"
    "\n"
    "Diagnostics:\n"
    "  --transcript FILE     append every command received (time, transport, bytes) to FILE\n"
    "  --quiet               do not report commands the meter does not understand\n"
    "                        (by default each one is reported on stderr and ignored)\n"
    "  --help                this text\n"
    "  --version             the version, as \"multavi-sim 2.1.6\"\n"
    "\n"
    "At start it prints one line per transport on stdout: \"tcp-port N\", \"serial PATH\",\n"
    "\"usb-resource NAME\", \"usb-sysfs DIR\", \"usb-dev DIR\", \"usb-node PATH\", then \"ready\".\n";

// Being [[noreturn]] lets TransportsOf end on a call to this without returning a value. Exit
// status 2 covers bad options and, through the catch in main, transports that throw while
// starting.
[[noreturn]] void Fail(const std::string& why) {
    std::fprintf(stderr, "multavi-sim: %s (try --help)\n", why.c_str());
    std::exit(2);
}

// "all" expands to the three transports, so a fault given for it is written to three separate
// Fault records.
std::vector<sim::Transport> TransportsOf(const std::string& name) {
    if (name == "tcp") return {sim::Transport::Tcp};
    if (name == "serial") return {sim::Transport::Serial};
    if (name == "usb") return {sim::Transport::Usb};
    if (name == "all") return {sim::Transport::Tcp, sim::Transport::Serial, sim::Transport::Usb};
    Fail("unknown transport '" + name + "'");
}

int ToInt(const std::string& text) {
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    // strtol stops at the first character it cannot use, so "12ms" leaves end at 'm' and is
    // refused. Empty text needs its own test, because end then points at the terminating zero just
    // as it does after a good number.
    if (text.empty() || *end != '\0') Fail("not a number: '" + text + "'");
    return static_cast<int>(v);
}

double ToDouble(const std::string& text) {
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    // Same two tests as in ToInt; strtod also takes exponents such as "1e-3".
    if (text.empty() || *end != '\0') Fail("not a number: '" + text + "'");
    return v;
}

// "T=VALUE" -> T and VALUE.
// Fault flags: "--flag TRANSPORTS=N" sets a number, "--flag TRANSPORTS" switches one on.
template <typename T>
struct FaultFlag {
    const char* name;
    // A pointer to member: it tells which field of a sim::Fault to set, and eachFault supplies the
    // objects.
    T sim::Fault::*field;
};
// A new numeric fault needs a row here and a line in kHelp; the option loop picks it up through
// FindFlag.
constexpr FaultFlag<int> kNumberFaults[] = {
    {"--delay", &sim::Fault::replyDelayMs},        {"--drop-after", &sim::Fault::dropAfter},
    {"--long-reply", &sim::Fault::longReplyBytes}, {"--trickle", &sim::Fault::trickleMs},
    {"--late-ack", &sim::Fault::lateAckMaxMs},
};
constexpr FaultFlag<bool> kSwitchFaults[] = {
    {"--silent", &sim::Fault::silent},
    {"--garbage", &sim::Fault::garbage},
    {"--no-line-end", &sim::Fault::noLineEnd},
};

// N is deduced from the table, so rows can be added freely. The match is on the exact text, and
// nullptr lets main's chain of tests go on to the next option.
template <typename T, std::size_t N>
const FaultFlag<T>* FindFlag(const FaultFlag<T> (&flags)[N], const std::string& arg) {
    for (const auto& f : flags)
        if (arg == f.name) return &f;
    return nullptr;
}

std::pair<std::string, std::string> SplitPair(const std::string& text) {
    const auto eq = text.find('=');
    if (eq == std::string::npos) Fail("expected NAME=VALUE, got '" + text + "'");
    return {text.substr(0, eq), text.substr(eq + 1)};
}

}  // namespace

// Reads the whole command line before starting a transport, so the meter is fully set up before a
// client can reach it. After "ready" this thread only waits for a stop signal.
int main(int argc, char** argv) {
    // Block the stop signals before any thread starts, so only sigwait below sees them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);  // a closed stdout must not end the meter

    sim::Simulator simulator;
    simulator.SetLogUnknown(true);
    // Indexed by the numeric value of sim::Transport, in eachFault and in the SetFault loop; a
    // fourth transport would need a larger array and loop bound.
    sim::Fault faults[3];
    // -1 means --tcp was not given; 0 cannot serve for that because it asks for a free port.
    int tcpPort = -1;
    bool serial = false;
    std::string usbDir;
    std::string usbSerial = "SIM0001";
    std::vector<std::string> args(argv + 1, argv + argc);
    // Moves the caller's loop index onto the value, so the loop does not read it as an option. The
    // next argument is taken whatever it looks like: "--force --quiet" shows "--quiet" as the
    // reading.
    auto value = [&](std::size_t& i) -> std::string {
        if (i + 1 >= args.size()) Fail(args[i] + " needs a value");
        return args[++i];
    };
    // Faults add up over the command line: "--delay all=50 --delay usb=0" writes 50 to three
    // records and then 0 to the USB one, leaving TCP and serial at 50.
    auto eachFault = [&](const std::string& t, auto fn) {
        for (sim::Transport tr : TransportsOf(t)) fn(faults[static_cast<int>(tr)]);
    };
    try {
        // Goes left to right, and --help and --version return at once: a bad option before them
        // still fails, one after them is not looked at.
        for (std::size_t i = 0; i < args.size(); ++i) {
            const std::string& a = args[i];
            if (a == "--help" || a == "-h") {
                std::fputs(kHelp, stdout);
                return 0;
            } else if (a == "--version") {
                std::printf("multavi-sim %s\n", MULTAVI_VERSION);
                return 0;
            } else if (a == "--tcp") {
                tcpPort = ToInt(value(i));
                // Keeps the later cast to std::uint16_t exact; 65536 would become 0 and pick a
                // free port.
                if (tcpPort < 0 || tcpPort > 65535) Fail("port out of range");
            } else if (a == "--serial") {
                serial = true;
            } else if (a == "--usb") {
                usbDir = value(i);
            } else if (a == "--usb-serial") {
                usbSerial = value(i);
            } else if (a == "--class") {
                const int c = ToInt(value(i));
                if (c < 1 || c > 4) Fail("class must be 1..4");
                simulator.SetModelClass(c);
            } else if (a == "--model") {
                simulator.SetModelName(value(i));
            } else if (a == "--idn-serial") {
                simulator.SetSerialNumber(value(i));
            } else if (a == "--setpoint") {
                const auto [f, v] = SplitPair(value(i));
                simulator.SetSetPoint(ToInt(f), ToDouble(v));
            } else if (a == "--noise") {
                simulator.SetNoise(ToDouble(value(i)));
            } else if (a == "--seed") {
                // A negative seed wraps to a large unsigned one: -1 becomes 4294967295.
                simulator.SetSeed(static_cast<std::uint32_t>(ToInt(value(i))));
            } else if (a == "--force") {
                simulator.ForceReading(value(i));
            } else if (a == "--force2") {
                simulator.ForceSecondaryReading(value(i));
            } else if (a == "--signs") {
                simulator.SetSignSubstitutes(true);
            } else if (a == "--line-end") {
                const std::string v = value(i);
                if (v != "lf" && v != "crlf") Fail("--line-end takes lf or crlf");
                simulator.SetLineEnd(v == "lf" ? "\n" : "\r\n");
            } else if (a == "--records") {
                simulator.SetRecordCount(ToInt(value(i)));
            } else if (const auto* n = FindFlag(kNumberFaults, a)) {
                const auto [t, v] = SplitPair(value(i));
                eachFault(t, [&, field = n->field](sim::Fault& f) { f.*field = ToInt(v); });
            } else if (const auto* b = FindFlag(kSwitchFaults, a)) {
                eachFault(value(i), [field = b->field](sim::Fault& f) { f.*field = true; });
            } else if (a == "--transcript") {
                simulator.SetTranscriptFile(value(i));
            } else if (a == "--quiet") {
                simulator.SetLogUnknown(false);
            } else if (a == "--no-ack") {
                simulator.SetAcknowledge(false);
            } else {
                Fail("unknown option '" + a + "'");
            }
        }
        // Comes before the Start calls, so the faults hold from the first connection.
        for (int t = 0; t < 3; ++t) simulator.SetFault(static_cast<sim::Transport>(t), faults[t]);
        // Port 3000 steps in only when no transport was asked for; "--serial" alone opens no TCP
        // port.
        if (tcpPort < 0 && !serial && usbDir.empty()) tcpPort = 3000;
        // Prints the port StartTcp returns, not the one asked for, since with --tcp 0 the two
        // differ.
        if (tcpPort >= 0) std::printf("tcp-port %u\n", simulator.StartTcp(static_cast<std::uint16_t>(tcpPort)));
        if (serial) std::printf("serial %s\n", simulator.StartSerial().c_str());
        if (!usbDir.empty()) {
            const auto usb = simulator.StartUsb(usbDir, usbSerial);
            std::printf("usb-resource %s\nusb-sysfs %s\nusb-dev %s\nusb-node %s\n", usb.resource.c_str(),
                        usb.sysfsRoot.c_str(), usb.devDir.c_str(), usb.nodePath.c_str());
        }
        std::printf("ready\n");
        // stdout is fully buffered when it is a pipe, so without the flush a program waiting for
        // "ready" might not see it while the meter runs.
        std::fflush(stdout);
    } catch (const std::exception& e) {
        Fail(e.what());
    }

    int sig = 0;
    // Relies on the mask set at the top of main: with the signals unblocked, their default action
    // would end the process before Stop runs.
    sigwait(&stopSignals, &sig);
    simulator.Stop();
    return 0;
}
