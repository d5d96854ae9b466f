/*
 * Turns the command line into a ParsedOptions: settings to run with, a request for help or the
 * version, or an error message. ParseLoggerOptions walks the words from left to right, splits each
 * into name and value, looks up whether a value is due and hands both to Parser::Apply, which
 * checks and stores them. The first failure ends the walk. Rules between options wait for
 * Parser::Check after the last word, so they hold whatever the order of the options.
 */
#include "logger_options.h"

#include <strings.h>

#include <span>

#include "common/function_names.h"
#include "link/visa_state.h"
#include "option_numbers.h"

namespace {

// A table of the labels of one serial line parameter, matched as typed.
int IndexOfLabel(std::span<const SerialParamEntry> table, const std::string& text) {
    for (std::size_t i = 0; i < table.size(); ++i) {
        // The comparison ignores upper and lower case. The position returned is what LoggerOptions
        // stores, so it has a meaning only together with this same table.
        if (strcasecmp(table[i].label, text.c_str()) == 0) return static_cast<int>(i);
    }
    return -1;
}

std::string Labels(std::span<const SerialParamEntry> table) {
    std::string out;
    for (const SerialParamEntry& e : table) out += (out.empty() ? "" : ", ") + std::string(e.label);
    return out;
}

// "90s", "15m", "12h", "7d" in milliseconds; 0 for anything else.
long long ParseDuration(const std::string& text) {
    struct Unit {
        char suffix;
        long long ms;
    };
    static constexpr Unit kUnits[] = {{'s', 1000}, {'m', 60'000}, {'h', 3'600'000}, {'d', 86'400'000}};
    constexpr long long kMostDays = 36'500;  // a hundred years: no product overflows
    long long number = 0;
    // "90s" splits into the number 90 and the suffix s and gives 90000. Two characters are the
    // least that hold both a number and a unit. Zero and negative numbers are refused here because
    // 0 is the result that means failure.
    if (text.size() < 2 || !ParseInteger(text.substr(0, text.size() - 1), &number) || number < 1) return 0;
    for (const Unit& unit : kUnits) {
        // The limit is divided by the unit before anything is multiplied, so the product is formed
        // only when it fits. For d the largest number is 36500, for s it is 3153600000; 40000d
        // therefore gives 0 and ends in the caller's error message.
        if (text.back() == unit.suffix) return number <= kMostDays * 86'400'000 / unit.ms ? number * unit.ms : 0;
    }
    return 0;
}

// "A.B.C.D" or "A.B.C.D:PORT"; false when it is neither.
bool ParseLanAddress(const std::string& text, std::string* address, std::uint16_t* port) {
    // Without a colon, substr takes the whole text and the port stays 0, which LoggerOptions reads
    // as the meter's own port. With a colon a valid port must follow, so "A.B.C.D:" is not taken
    // as an address without one. The outputs are written even on failure; the caller must go by
    // the result.
    const std::size_t colon = text.find(':');
    *address = text.substr(0, colon);
    *port = 0;
    if (!IsIpv4Address(*address)) return false;
    return colon == std::string::npos || ParsePort(text.substr(colon + 1), port);
}

// Collects the options while the words are read. The two extra members record what the finished
// options cannot show: how many meter options were given, and whether the format was chosen or is
// just the default.
struct Parser {
    ParsedOptions result;
    int linksGiven = 0;
    bool formatGiven = false;

    // Returns false in every case, so that a check can end in "return Fail(...)" or "ok ||
    // Fail(...)" and pass the failure up to the loop in one step.
    bool Fail(const std::string& message) {
        result.action = ParsedOptions::Action::Error;
        result.error = message;
        return false;
    }

    bool SerialParam(const std::string& name, std::span<const SerialParamEntry> table, const std::string& value,
                     int* index) {
        *index = IndexOfLabel(table, value);
        // On a failed lookup the index is -1, the same as not given; only the error set by Fail
        // tells the two apart.
        return *index >= 0 || Fail(name + " must be one of " + Labels(table) + ", not \"" + value + "\"");
    }

    // One option with its value (value is unused for a flag).
    bool Apply(const std::string& name, const std::string& value) {
        // Options are written straight into the result. When one such as --count is given twice,
        // the later value replaces the earlier one; the meter options differ, as they are counted.
        LoggerOptions& o = result.options;
        if (name == "--lan" || name == "--serial" || name == "--usb") return ApplyLink(name, value);
        if (name == "--baud") return SerialParam(name, BaudTable, value, &o.baudIndex);
        if (name == "--data-bits") return SerialParam(name, DataBitsTable, value, &o.dataBitsIndex);
        if (name == "--parity") return SerialParam(name, ParityTable, value, &o.parityIndex);
        if (name == "--stop-bits") return SerialParam(name, StopBitsTable, value, &o.stopBitsIndex);
        if (name == "--interval" || name == "--count" || name == "--duration" || name == "--function")
            return ApplyTaking(name, value);
        // Whatever is not matched above ends up here, so ApplyOutput is also the place where the
        // lab options are handled and an unknown name is reported.
        return ApplyOutput(name, value);
    }

    // --lan, --serial, --usb: the meter.
    bool ApplyLink(const std::string& name, const std::string& value) {
        LoggerOptions& o = result.options;
        if (name == "--lan") {
            if (!ParseLanAddress(value, &o.lanAddress, &o.lanPort))
                return Fail(
                    "--lan needs a dotted IPv4 address (A.B.C.D), with a port from 1 to 65535 if any "
                    "(A.B.C.D:PORT), not \"" +
                    value + "\"");
            o.link = LoggerLink::Lan;
        } else if (name == "--serial") {
            if (value.empty()) return Fail("--serial needs the path of the serial port");
            o.link = LoggerLink::Serial;
            o.serialPath = value;
        } else {
            o.link = LoggerLink::Usb;
            // An empty resource is valid, unlike the empty path of --serial: it asks for the first
            // meter found.
            o.usbResource = value;
        }
        // Counts each meter option, also the same one given twice, since a second --lan overwrites
        // the first address. Check refuses a count above 1; a count of 0 leaves the default, USB.
        ++linksGiven;
        return true;
    }

    // --interval, --count, --duration, --function: what to take.
    bool ApplyTaking(const std::string& name, const std::string& value) {
        LoggerOptions& o = result.options;
        long long number = 0;
        if (name == "--interval") {
            if (!ParseInteger(value, &number) || number < kMinIntervalMs || number > 86'400'000)
                return Fail("--interval must be a number of milliseconds from " + std::to_string(kMinIntervalMs) +
                            " to 86400000, not \"" + value + "\"");
            o.intervalMs = static_cast<int>(number);
        } else if (name == "--count") {
            // 0 is refused because LoggerOptions uses it for "until stopped"; a run without a
            // limit is asked for by leaving --count out.
            if (!ParseInteger(value, &number) || number < 1)
                return Fail("--count must be a whole number of readings, at least 1, not \"" + value + "\"");
            o.count = number;
        } else if (name == "--duration") {
            o.durationMs = ParseDuration(value);
            if (o.durationMs == 0)
                return Fail("--duration must be a whole number with s, m, h or d (90s, 12h, 7d), not \"" + value +
                            "\"");
        } else {
            o.function = FunctionOfName(value);
            // None is the answer for a name not found. It must not get through, since in the
            // options it means that the meter stays on its function, and a mistyped name would
            // then be ignored.
            if (o.function == function_code::None)
                return Fail("--function must be one of " + FunctionNameList() + ", not \"" + value + "\"");
            if (o.function == function_code::Cont)
                return Fail("--function Cont: continuity readings have no column to be logged in");
        }
        return true;
    }

    // --out, --format, --decimal-comma, --trace: where the readings go; any other name is
    // unknown.
    bool ApplyOutput(const std::string& name, const std::string& value) {
        LoggerOptions& o = result.options;
        if (name == "--out") {
            if (value.empty()) return Fail("--out needs a file name");
            o.outPath = value;
            // The record format is chosen only through --out, as --format does not know it. The
            // file name and the format thus go together.
            o.format = LoggerFormat::Record;
        } else if (name == "--format") {
            if (value == "jsonl") o.format = LoggerFormat::Jsonl;
            else if (value == "csv") o.format = LoggerFormat::Csv;
            else return Fail("--format must be jsonl or csv, not \"" + value + "\"");
            // The default is already jsonl, so the stored format cannot tell whether --format was
            // typed. Check needs to know this to refuse it beside --out.
            formatGiven = true;
        } else if (name == "--decimal-comma") {
            o.decimalComma = true;
        } else if (name == "--trace") {
            if (value.empty()) return Fail("--trace needs a file name");
            o.tracePath = value;
        } else if (IsLabOption(name)) {
            std::string error;
            return ApplyLabOption(name, value, &o.lab, &error) || Fail(error);
        } else {
            return Fail("unknown option \"" + name + "\" (see --help)");
        }
        return true;
    }

    // Looks at combinations, which can be judged only when all words are read: --baud may stand
    // before --serial, and --decimal-comma before --out. The caller does not use the result,
    // because Fail has already put the error into it.
    bool Check() {
        const LoggerOptions& o = result.options;
        if (linksGiven > 1) return Fail("give one meter: --lan, --serial or --usb");
        if (formatGiven && !o.outPath.empty())
            return Fail("--out writes a record file; --format writes to standard output: give one");
        if (o.decimalComma && o.outPath.empty())
            return Fail("--decimal-comma applies to the record file of --out only");
        // The indexes start at -1, so 0 or more means that the option was given, even when it
        // names the default value.
        const bool serialParams =
            o.baudIndex >= 0 || o.dataBitsIndex >= 0 || o.parityIndex >= 0 || o.stopBitsIndex >= 0;
        if (serialParams && o.link != LoggerLink::Serial)
            return Fail("--baud, --data-bits, --parity and --stop-bits need --serial");
        std::string error;
        return CheckLabOptions(o.lab, &error) || Fail(error);
    }
};

// Tells the loop how to treat the word after an option. None refuses a value, Required fails
// without one, and Optional takes one if it is there.
enum class ValueKind { None, Required, Optional };
struct OptionSpec {
    const char* name;
    ValueKind value;
};
// --usb takes its resource only as --usb=RESOURCE or when the next word is no option.
constexpr OptionSpec kOptionSpecs[] = {
    {"--help", ValueKind::None},          {"--version", ValueKind::None},       {"--lan", ValueKind::Required},
    {"--serial", ValueKind::Required},    {"--baud", ValueKind::Required},      {"--data-bits", ValueKind::Required},
    {"--parity", ValueKind::Required},    {"--stop-bits", ValueKind::Required}, {"--usb", ValueKind::Optional},
    {"--interval", ValueKind::Required},  {"--count", ValueKind::Required},     {"--duration", ValueKind::Required},
    {"--function", ValueKind::Required},  {"--out", ValueKind::Required},       {"--format", ValueKind::Required},
    {"--decimal-comma", ValueKind::None}, {"--trace", ValueKind::Required},
};

// Gives the entry of an option, or null for a word that is none. A new option needs an entry in
// the table as well as a branch in Parser; without the entry it is reported as unknown before
// Apply sees it.
const OptionSpec* FindOption(const std::string& name) {
    for (const OptionSpec& spec : kOptionSpecs) {
        if (name == spec.name) return &spec;
    }
    // One entry serves all lab options, which therefore all need a value. The caller reads only
    // the kind of value from it and keeps the name from the command line. It is static because its
    // address is returned.
    static constexpr OptionSpec kLabOption{"", ValueKind::Required};
    return IsLabOption(name) ? &kLabOption : nullptr;
}

// Only two dashes make an option. A word with a single one, as in --count -5, is taken as the
// value and refused by the check of that option.
bool IsOptionWord(const char* word) { return std::string(word).rfind("--", 0) == 0; }

// One word of the command line; an option may carry its value as --name=value.
struct Word {
    std::string name;
    std::string value;
    bool hasValue = false;
};

Word SplitWord(const char* arg) {
    Word w;
    w.name = arg;
    // The split is at the first equals sign, so --out=a=b gives the value a=b. Words that are no
    // options stay whole, which lets the error message quote them in full. --out= sets hasValue
    // with an empty value, so the next word is not taken in its place.
    if (const std::size_t eq = w.name.find('='); eq != std::string::npos && IsOptionWord(arg)) {
        w.value = w.name.substr(eq + 1);
        w.name.resize(eq);
        w.hasValue = true;
    }
    return w;
}

}  // namespace

ParsedOptions ParseLoggerOptions(int argc, const char* const* argv) {
    Parser p;
    for (int i = 1; i < argc; ++i) {
        auto [word, value, hasValue] = SplitWord(argv[i]);
        const OptionSpec* spec = FindOption(word);
        if (spec == nullptr) {
            p.Fail(IsOptionWord(argv[i]) ? "unknown option \"" + word + "\" (see --help)"
                                         : "unexpected argument \"" + word + "\" (see --help)");
            return p.result;
        }
        // Ends the walk at once: later words are not looked at and Check is not run, so help is
        // given even beside options that do not go together. An error in an earlier word has
        // already returned.
        if (word == "--help" || word == "--version") {
            p.result.action = word == "--help" ? ParsedOptions::Action::Help : ParsedOptions::Action::Version;
            return p.result;
        }
        if (spec->value == ValueKind::None && hasValue) {
            p.Fail(word + " takes no value");
            return p.result;
        }
        // Takes the next word as the value and moves i past it, so that it is not parsed again. A
        // word with two dashes in front is left alone: in --usb --count 5 the resource stays empty
        // and --count is read as usual. A value that begins with two dashes can be given only
        // behind an equals sign.
        if (spec->value != ValueKind::None && !hasValue && i + 1 < argc && !IsOptionWord(argv[i + 1])) {
            value = argv[++i];
            hasValue = true;
        }
        if (spec->value == ValueKind::Required && !hasValue) {
            p.Fail(word + " needs a value");
            return p.result;
        }
        if (!p.Apply(word, value)) return p.result;
    }
    p.Check();
    return p.result;
}

// The labels and function names come from the same tables and list as the parser's error messages,
// so they follow a change there. The limits and defaults, such as 300 ms, are typed into the text
// and must be changed here along with kMinIntervalMs and the defaults of LoggerOptions.
std::string LoggerUsage() {
    return "Usage: multavi-log [meter] [what to take] [where]\n"
           "Takes readings from a bench meter without a window, for unattended runs.\n"
           "\n"
           "Meter (one of; default: the first meter the USB scan finds):\n"
           "  --lan A.B.C.D[:PORT] the meter on the LAN (TCP port 3000 unless given)\n"
           "  --serial PATH        the meter on a serial port, with\n"
           "    --baud N             " +
           Labels(BaudTable) +
           " (default 115200)\n"
           "    --data-bits N        " +
           Labels(DataBitsTable) +
           " (default 8)\n"
           "    --parity P           " +
           Labels(ParityTable) +
           " (default None)\n"
           "    --stop-bits N        " +
           Labels(StopBitsTable) +
           " (default 1)\n"
           "  --usb [RESOURCE]     the meter on USB (USB0::0x....::INSTR; default the first found)\n"
           "\n"
           "What to take:\n"
           "  --interval MS        time between readings, at least 300 (default 300)\n"
           "  --count N            stop after N readings (default: until SIGINT or SIGTERM)\n"
           "  --duration TIME      stop TIME after the first reading: 90s, 15m, 12h, 7d (with\n"
           "                       --count, whichever comes first)\n"
           "  --function NAME      switch the meter to " +
           FunctionNameList() +
           " first\n"
           "\n"
           "Where (default: --format jsonl):\n"
           "  --out FILE           a record file as the window's default recording writes it: FILE.temp\n"
           "                       while it runs, renamed FILEyyyymmddhh.xls at the end and every\n"
           "                       8 hours\n"
           "  --decimal-comma      write the record file's values with a decimal comma\n"
           "  --format jsonl|csv   one reading per line on standard output; one the meter could\n"
           "                       not measure has no number (jsonl \"value\":null with \"state\":\n"
           "                       \"overload\" or \"open\"; csv an empty value, the state last)\n"
           "  --trace FILE         append every exchange with the meter to FILE\n"
           "\n" +
           LabUsage() +
           "\n"
           "  --help, --version\n"
           "\n"
           "Messages go to standard error, time-stamped as the output: UTC with --format, local\n"
           "time with --out.\n"
           "\n"
           "Exit status: 0 on a clean end (also on SIGINT or SIGTERM), 1 when the meter could not\n"
           "be reached at start or the record file could not be finished, 2 on bad options.\n";
}
