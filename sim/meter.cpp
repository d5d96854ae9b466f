/*
 * Turns a SCPI command line into a reply by reading and changing state_. Execute cuts the line
 * into units, ExecuteOne parses a unit and looks it up in the Routes table, and the matching
 * handler edits state_ or fills the MeterReply. Most replies pass through Reply, which encodes
 * them for the model class and sets the line end. A handler that cannot use its argument usually
 * clears known, while a setting that has nothing to say leaves hasReply alone.
 */
#include "sim/meter.h"

#include <strings.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "sim/measurement_tables.h"
#include "sim/reading_format.h"
#include "sim/record_memory.h"

namespace sim {
namespace {

constexpr char kVersion[] = "V2.06";  // must not end in a class digit: LAN looks at 3 chars

// For text that is neither ON, 1, OFF nor 0, ArgOn and ArgOff are both false, which lets the
// switch handlers report it as unknown and keep the old setting.
bool ArgOn(const ScpiCommand& c) { return c.ArgIs(0, "ON") || c.Arg(0) == "1"; }
bool ArgOff(const ScpiCommand& c) { return c.ArgIs(0, "OFF") || c.Arg(0) == "0"; }

// Takes the leading number and ignores what follows it, so "50ohm" gives 50; infinity and NaN are
// refused. *out is written only on success, which OnThreshold and OnLimit rely on: they pass a
// state_ field directly and keep the old value when the text is bad.
bool ParseNumber(const std::string& text, double* out) {
    const char* s = text.c_str();
    char* end = nullptr;
    const double v = std::strtod(s, &end);
    if (end == s || !std::isfinite(v)) return false;
    *out = v;
    return true;
}

// "VOLTage:AC", "CURR", "FREQuency"... as a function code; 0 when not a function name.
int FunctionFromPath(const std::string& path) {
    // Runs the name through the command parser, so it follows the same spelling rules as a
    // command. A query, a common command or a name with arguments is no function.
    const auto parsed = ParseScpi(path);
    if (!parsed || parsed->query || parsed->common || !parsed->args.empty()) return 0;
    const ScpiCommand& p = *parsed;
    if (p.Is({"VOLTage"}) || p.Is({"VOLTage", "DC"})) return kDcv;
    if (p.Is({"VOLTage", "AC"})) return kAcv;
    if (p.Is({"CURRent"}) || p.Is({"CURRent", "DC"})) return kDci;
    if (p.Is({"CURRent", "AC"})) return kAci;
    if (p.Is({"FREQuency"})) return kFreq;
    if (p.Is({"PERiod"})) return kPeriod;
    if (p.Is({"RESistance"})) return kRes;
    if (p.Is({"CONTinuity"})) return kCont;
    if (p.Is({"DIODe"})) return kDiode;
    if (p.Is({"CAPacitance"})) return kCap;
    if (p.Is({"TEMPerature"}) || p.Is({"TEMPerature", "RTD"})) return kTemp;
    return 0;
}

std::string Quoted(const char* s) { return std::string("\"") + s + "\""; }

}  // namespace

// Set points are indexed by function code and given in base units. Period is the inverse of Freq
// (1 / 1000.12 is about 0.00099988), so the two agree; Cap is 100.12 nF.
Meter::Meter() {
    setPoints_[kDcv] = -0.012034;
    setPoints_[kAcv] = 0.23015;
    setPoints_[kDci] = 0.0012345;
    setPoints_[kAci] = 0.015012;
    setPoints_[kFreq] = 1000.12;
    setPoints_[kPeriod] = 0.00099988;
    setPoints_[kRes] = 1234.5;
    setPoints_[kCont] = 12.3;
    setPoints_[kDiode] = 0.5432;
    setPoints_[kCap] = 1.0012e-7;
    setPoints_[kTemp] = 25.3;
    SetRecordCount(10);
}

void Meter::SetModelClass(int modelClass) {
    state_.modelClass = modelClass >= 1 && modelClass <= 4 ? modelClass : 1;
    // Only class 3 may be in answering mode, and tempSensor must stay within the sensor list:
    // number 11 on class 1 falls back to 1 when class 3, with two sensors, is set.
    if (state_.modelClass != 3) state_.answering = false;
    const int sensors = static_cast<int>(TempSensors(state_.modelClass).size());
    if (state_.tempSensor > sensors) state_.tempSensor = 1;
}

void Meter::SetSetPoint(int function, double value) {
    if (function >= 1 && function <= kFunctionCount) setPoints_[function] = value;
}

void Meter::SetRecordCount(int count) { records_ = SyntheticRecords(count); }

std::string Meter::LineEnd() const {
    if (!lineEndOverride_.empty()) return lineEndOverride_;
    return state_.modelClass == 3 ? "\r\n" : "\n";
}

// Display digits: the 600-count class shows one more digit than the others.
int Meter::Digits() const { return state_.modelClass == 1 ? 6 : 5; }

// Handlers pass UTF-8 and leave encoding and line end to this. Code that fills r directly, as
// OnRecordQuery does, must see to both itself.
void Meter::Reply(MeterReply& r, const std::string& utf8) const {
    r.hasReply = true;
    r.text = EncodeForClass(utf8, state_.modelClass, substitutes_);
    r.lineEnd = LineEnd();
}

// Does nothing outside answering mode, so handlers call it without checking the class. The flag
// sets this "OK" apart from the answer to a query.
void Meter::Acknowledge(MeterReply& r) const {
    if (!state_.answering || !acknowledge_) return;
    Reply(r, "OK");
    r.acknowledgement = true;
}

// Called when a limit changes or calculations are switched off, since the old counts no longer
// apply then.
void Meter::ResetLimitCounts() {
    state_.lowFailures = 0;
    state_.highFailures = 0;
    state_.limitStatus = "PASS";
}

// Clears havePrimary_ because a held reading belongs to the function being left. The secondary
// display goes off too, so a client has to select it after the main function, not before.
void Meter::SelectFunction(int function) {
    state_.function = function;
    state_.secondaryOn = false;
    havePrimary_ = false;
}

void Meter::SelectSecondary(int function) {
    state_.secondaryFunction = function;
    state_.secondaryOn = true;
    haveSecondary_ = false;
}

// Built once, on first use. ExecuteOne takes the first row whose common flag, query flag and path
// fit, so a node that can be both set and asked needs two rows, as FUNCtion has. Fields left out
// of a row keep their defaults.
const std::vector<Meter::Route>& Meter::Routes() {
    static const std::vector<Route> kRoutes = {
        {.common = true, .query = true, .path = {"IDN"}, .handler = &Meter::OnIdn},
        {.common = true, .query = true, .path = {"ODN"}, .handler = &Meter::OnOdn},
        {.common = true, .path = {"RST"}, .handler = &Meter::OnReset},
        {.common = true, .path = {"CLS"}, .handler = &Meter::OnNothing},
        {.path = {"INTernal", "ANSWer"}, .handler = &Meter::OnAnswer},
        {.query = true, .path = {"INTernal", "RECord"}, .handler = &Meter::OnRecordQuery},
        {.path = {"SYSTem", "REMote"}, .handler = &Meter::OnRemote},
        {.path = {"SYSTem", "LOCal"}, .handler = &Meter::OnLocal},
        {.query = true, .path = {"MEASure", "SHOW"}, .handler = &Meter::OnShowQuery},
        {.query = true, .path = {"MEASure"}, .handler = &Meter::OnMeasQuery},
        {.query = true, .path = {"READ"}, .handler = &Meter::OnMeasQuery},
        {.query = true, .path = {"FUNCtion"}, .handler = &Meter::OnFunctionQuery},
        {.path = {"FUNCtion"}, .handler = &Meter::OnFunction},
        {.path = {"CONFigure", "VOLTage"}, .handler = &Meter::OnConfigure},
        {.path = {"CONFigure", "VOLTage", "DC"}, .handler = &Meter::OnConfigure},
        {.path = {"CONFigure", "VOLTage", "AC"}, .handler = &Meter::OnConfigure},
        {.path = {"CONFigure", "CURRent"}, .handler = &Meter::OnConfigure},
        {.path = {"CONFigure", "CURRent", "DC"}, .handler = &Meter::OnConfigure},
        {.path = {"CONFigure", "CURRent", "AC"}, .handler = &Meter::OnConfigure},
        {.path = {"CONFigure", "FREQuency"}, .handler = &Meter::OnConfigure},
        {.path = {"CONFigure", "PERiod"}, .handler = &Meter::OnConfigure},
        {.path = {"CONFigure", "RESistance"}, .handler = &Meter::OnConfigure},
        {.path = {"CONFigure", "CONTinuity"}, .handler = &Meter::OnConfigure},
        {.path = {"CONFigure", "DIODe"}, .handler = &Meter::OnConfigure},
        {.path = {"CONFigure", "CAPacitance"}, .handler = &Meter::OnConfigure},
        {.path = {"CONFigure", "TEMPerature"}, .handler = &Meter::OnConfigure},
        {.path = {"CONFigure", "TEMPerature", "RTD"}, .handler = &Meter::OnConfigure},
        {.path = {"AUTO"}, .handler = &Meter::OnAuto},
        {.path = {"RANge"}, .handler = &Meter::OnRange},
        {.path = {"RANge", "AUTO"}, .handler = &Meter::OnAuto},
        {.query = true, .path = {"RANge"}, .handler = &Meter::OnRangeQuery},
        {.path = {"RATE"}, .handler = &Meter::OnRate},
        {.query = true, .path = {"RATE"}, .handler = &Meter::OnRateQuery},
        {.path = {"FILTer", "STATe"}, .handler = &Meter::OnFilter},
        {.path = {"FILTer"}, .handler = &Meter::OnFilter},
        {.path = {"INput", "IMPedance", "AUTO"}, .handler = &Meter::OnImpedance},
        {.path = {"SYSTem", "BEEPer", "STATe"}, .handler = &Meter::OnBeeper},
        {.path = {"SYSTem", "BEEPer"}, .handler = &Meter::OnBeeper},
        {.path = {"CONTinuity", "THReshold"}, .handler = &Meter::OnThreshold},
        {.query = true, .path = {"CONTinuity", "THReshold"}, .handler = &Meter::OnThresholdQuery},
        {.path = {"TEMPerature", "RTD", "UNIT"}, .handler = &Meter::OnTempUnit},
        {.path = {"TEMPerature", "RTD", "SHOW"}, .handler = &Meter::OnTempShow},
        {.path = {"SHOW"}, .handler = &Meter::OnShow},
        {.query = true, .path = {"SHOW"}, .handler = &Meter::OnRunQuery},
        {.path = {"CALCulate", "STATe"}, .handler = &Meter::OnCalcState},
        {.path = {"CALCulate", "FUNCtion"}, .handler = &Meter::OnCalcFunction},
        {.query = true, .path = {"CALCulate", "FUNCtion"}, .handler = &Meter::OnCalcFunctionQuery},
        {.path = {"CALCulate", "NULL", "STATe"}, .handler = &Meter::OnNullState},
        {.path = {"CALCulate", "LIMit", "UPPer"}, .handler = &Meter::OnLimit},
        {.query = true, .path = {"CALCulate", "LIMit", "UPPer"}, .handler = &Meter::OnLimit},
        {.path = {"CALCulate", "LIMit", "LOWer"}, .handler = &Meter::OnLimit},
        {.query = true, .path = {"CALCulate", "LIMit", "LOWer"}, .handler = &Meter::OnLimit},
        {.query = true, .path = {"CALCulate", "LIMit", "ALL"}, .handler = &Meter::OnLimitAll},
        {.query = true, .path = {"CALCulate", "AVERage", "COUNt"}, .handler = &Meter::OnAverageQuery},
        {.query = true, .path = {"CALCulate", "AVERage", "MINimum"}, .handler = &Meter::OnAverageQuery},
        {.query = true, .path = {"CALCulate", "AVERage", "MAXimum"}, .handler = &Meter::OnAverageQuery},
        {.query = true, .path = {"CALCulate", "AVERage", "AVERage"}, .handler = &Meter::OnAverageQuery},
    };
    return kRoutes;
}

MeterReply Meter::Execute(const std::string& command) {
    std::string text = command;
    // LAN variants of some queries end in the literal text "/r/n".
    while (text.size() >= 4 && text.compare(text.size() - 4, 4, "/r/n") == 0) text.resize(text.size() - 4);
    const std::vector<std::string> units = SplitScpiUnits(text);
    if (units.size() == 1) return ExecuteOne(units[0]);
    // "A;B?;C?": each runs in turn, the replies go out as one line joined by ";".
    MeterReply all;
    // A line without units counts as unknown, and one unknown unit marks the whole line, although
    // the other replies still go out: "*ODN?;BOGUS" answers with the model name and has known
    // false.
    all.known = !units.empty();
    for (const std::string& unit : units) {
        const MeterReply r = ExecuteOne(unit);
        all.known = all.known && r.known;
        if (!r.hasReply) continue;
        all.text += (all.hasReply ? ";" : "") + r.text;
        all.hasReply = true;
        all.lineEnd = r.lineEnd;
    }
    return all;
}

MeterReply Meter::ExecuteOne(const std::string& text) {
    MeterReply reply;
    const auto parsed = ParseScpi(text);
    if (!parsed) {
        reply.known = false;
        return reply;
    }
    for (const Route& route : Routes()) {
        if (route.common != parsed->common || route.query != parsed->query) continue;
        if (!parsed->Is(std::span<const std::string_view>(route.path))) continue;
        // Leaves the loop instead of trying later rows: the path was found, so a bad number makes
        // the command unknown.
        if (!SuffixesAllowed(route, *parsed)) break;
        (this->*route.handler)(*parsed, reply);
        return reply;
    }
    reply.known = false;
    return reply;
}

// Only the display and function nodes are numbered: 1 the main display, 2 the secondary.
bool Meter::SuffixesAllowed(const Route& route, const ScpiCommand& c) {
    const bool numbered = !route.common && (route.path[0] == "MEASure" || route.path[0] == "FUNCtion");
    for (std::size_t i = 0; i < c.suffixes.size(); ++i) {
        const int most = i == 0 && numbered ? 2 : 1;
        if (c.suffixes[i] < 1 || c.suffixes[i] > most) return false;
    }
    return true;
}

// --- identity and modes ---------------------------------------------------------------

std::string Meter::ModelName() const { return modelName_.empty() ? DefaultModelName(state_.modelClass) : modelName_; }

void Meter::OnIdn(const ScpiCommand&, MeterReply& r) {
    Reply(r, std::string(kMakerName) + "," + ModelName() + "," + serial_ + "," + kVersion + "," +
                 std::to_string(state_.modelClass));
}

void Meter::OnOdn(const ScpiCommand&, MeterReply& r) { Reply(r, ModelName()); }

// Keeps the class, which says what the device is rather than how it is set. Set points, records,
// names and the line end override live outside state_ and survive; answering mode and the limits
// go back to their defaults.
void Meter::OnReset(const ScpiCommand&, MeterReply&) {
    const int modelClass = state_.modelClass;
    state_ = MeterState();
    state_.modelClass = modelClass;
    havePrimary_ = haveSecondary_ = false;
}

void Meter::OnNothing(const ScpiCommand&, MeterReply&) {}

// Other classes accept the command without effect, and it still counts as known.
void Meter::OnAnswer(const ScpiCommand&, MeterReply&) {
    if (state_.modelClass == 3) state_.answering = true;
}

// Does not use Reply, because records have their own line end, which neither the class nor the
// override changes. A preset recordReply_ comes first and has to bring its own line end if it is
// to have one.
void Meter::OnRecordQuery(const ScpiCommand&, MeterReply& r) {
    r.hasReply = true;
    if (!recordReply_.empty()) {
        r.text = recordReply_;  // as given, for replies a real meter should not send
        r.lineEnd.clear();
        return;
    }
    r.text = EncodeForClass(RecordMemoryText(records_), state_.modelClass, substitutes_);
    r.lineEnd = kRecordLineEnd;
}

void Meter::OnRemote(const ScpiCommand&, MeterReply&) { state_.remote = true; }
void Meter::OnLocal(const ScpiCommand&, MeterReply&) { state_.remote = false; }

// --- readings -------------------------------------------------------------------------

void Meter::OnShowQuery(const ScpiCommand& c, MeterReply& r) {
    Reply(r, c.suffixes[0] == 2 ? NextSecondary().display : NextPrimary().display);
}

// An invalid reading is sent as kOverloadNumber, so the reply stays numeric. With the secondary
// display on, a query of the main display returns two values joined by a comma, main first.
void Meter::OnMeasQuery(const ScpiCommand& c, MeterReply& r) {
    auto number = [](const Reading& x) { return x.valid ? FormatNumber(x.value) : kOverloadNumber; };
    if (c.suffixes[0] == 2) {
        Reply(r, number(NextSecondary()));
        return;
    }
    std::string text = number(NextPrimary());
    if (state_.secondaryOn) text += "," + number(NextSecondary());
    Reply(r, text);
}

void Meter::OnFunctionQuery(const ScpiCommand& c, MeterReply& r) {
    if (c.suffixes[0] == 2) {
        Reply(r, Quoted(state_.secondaryOn ? FunctionQueryName(state_.secondaryFunction) : "NONE"));
    } else {
        Reply(r, Quoted(FunctionQueryName(state_.function)));
    }
}

void Meter::OnFunction(const ScpiCommand& c, MeterReply& r) {
    const int f = FunctionFromPath(c.Arg(0));
    if (c.suffixes[0] == 2) {
        // Relies on the order of FunctionCode: DCV to Freq are 1 to 5, so "FUNC2 PER" (6) falls
        // through to the OFF and NONE tests and ends as unknown.
        if (f >= kDcv && f <= kFreq) SelectSecondary(f);
        else if (c.ArgIs(0, "OFF") || c.ArgIs(0, "NONE")) state_.secondaryOn = false;
        else r.known = false;
    } else if (f != 0) {
        SelectFunction(f);
    } else {
        r.known = false;
    }
}

// --- configuration --------------------------------------------------------------------

void Meter::OnConfigure(const ScpiCommand& c, MeterReply&) {
    std::string path;
    // Skips CONFigure and joins the rest again, so CONF:VOLT:AC gives "VOLT:AC" and then kAcv. A
    // new CONFigure row in Routes needs a match in FunctionFromPath too, or f would be 0.
    for (std::size_t i = 1; i < c.keywords.size(); ++i) path += (i > 1 ? ":" : "") + c.keywords[i];
    const int f = FunctionFromPath(path);
    SelectFunction(f);
    // 0 stands for AUTO. Arguments are used for the temperature sensor alone, and an unknown
    // sensor name leaves the old one in place.
    state_.range[f] = 0;
    if (f == kTemp && !c.args.empty()) {
        const auto& sensors = TempSensors(state_.modelClass);
        for (std::size_t i = 0; i < sensors.size(); ++i)
            if (strcasecmp(c.args[0].c_str(), sensors[i].c_str()) == 0) state_.tempSensor = static_cast<int>(i) + 1;
    }
}

void Meter::OnAuto(const ScpiCommand&, MeterReply&) {
    state_.range[state_.function] = 0;
    state_.secondaryOn = false;
}

void Meter::OnRange(const ScpiCommand& c, MeterReply& r) {
    double n = 0;
    if (c.ArgIs(0, "AUTO")) {
        OnAuto(c, r);
        return;
    }
    if (!ParseNumber(c.Arg(0), &n)) {
        r.known = false;
        return;
    }
    // The bounds are tested before the cast, because converting a double too large for int is
    // undefined. The cast drops the fraction, so "2.9" selects range 2.
    const int k = n >= 1 && n <= 99 ? static_cast<int>(n) : 0;  // 0: no such range
    const int f = state_.function;
    // Happens even when the number names no range; such a number changes nothing else and the
    // command stays known. Class 3 resistance has six ranges, so "RANge 7" leaves range[kRes] as
    // it was.
    state_.secondaryOn = false;
    if (f == kTemp) {
        if (k >= 1 && k <= static_cast<int>(TempSensors(state_.modelClass).size())) state_.tempSensor = k;
        return;
    }
    if (k >= 1 && k <= static_cast<int>(RangeFullScales(f, state_.modelClass).size())) state_.range[f] = k;
}

void Meter::OnRangeQuery(const ScpiCommand&, MeterReply& r) {
    const int f = state_.function;
    // For temperature the sensor number takes the place of the range, so the answer is never AUTO.
    Reply(r, f == kTemp             ? std::to_string(state_.tempSensor)
             : state_.range[f] == 0 ? "AUTO"
                                    : std::to_string(state_.range[f]));
}

void Meter::OnRate(const ScpiCommand& c, MeterReply& r) {
    // rate holds one letter, which OnRateQuery sends back: after "RATE SLOW", "RATE?" answers "S".
    if (c.ArgIs(0, "S") || c.ArgIs(0, "SLOW")) state_.rate = 'S';
    else if (c.ArgIs(0, "M") || c.ArgIs(0, "MEDium")) state_.rate = 'M';
    else if (c.ArgIs(0, "F") || c.ArgIs(0, "FAST")) state_.rate = 'F';
    else r.known = false;
}

void Meter::OnRateQuery(const ScpiCommand&, MeterReply& r) { Reply(r, std::string(1, state_.rate)); }

void Meter::OnFilter(const ScpiCommand& c, MeterReply& r) {
    if (ArgOn(c)) state_.filter = true;
    else if (ArgOff(c)) state_.filter = false;
    else r.known = false;
}

void Meter::OnImpedance(const ScpiCommand& c, MeterReply& r) {
    if (ArgOn(c)) state_.impedanceAuto = true;
    else if (ArgOff(c)) state_.impedanceAuto = false;
    else r.known = false;
}

void Meter::OnBeeper(const ScpiCommand& c, MeterReply& r) {
    if (ArgOn(c)) state_.beeper = true;
    else if (ArgOff(c)) state_.beeper = false;
    else r.known = false;
}

void Meter::OnThreshold(const ScpiCommand& c, MeterReply& r) {
    if (!ParseNumber(c.Arg(0), &state_.contThreshold)) r.known = false;
}

void Meter::OnThresholdQuery(const ScpiCommand&, MeterReply& r) { Reply(r, FormatNumber(state_.contThreshold)); }

void Meter::OnTempUnit(const ScpiCommand& c, MeterReply& r) {
    if (c.ArgIs(0, "K")) state_.tempUnit = TempUnit::K;
    else if (c.ArgIs(0, "C")) state_.tempUnit = TempUnit::C;
    else if (c.ArgIs(0, "F")) state_.tempUnit = TempUnit::F;
    else r.known = false;
}

void Meter::OnTempShow(const ScpiCommand& c, MeterReply& r) {
    if (c.ArgIs(0, "TEMP")) state_.tempShowMeas = false;
    else if (c.ArgIs(0, "MEAS")) state_.tempShowMeas = true;
    else r.known = false;
}

void Meter::OnShow(const ScpiCommand& c, MeterReply& r) {
    if (ArgOn(c)) state_.running = true;
    else if (ArgOff(c)) state_.running = false;
    else r.known = false;
}

void Meter::OnRunQuery(const ScpiCommand&, MeterReply& r) { Reply(r, state_.running ? "ON" : "OFF"); }

// --- calculations ---------------------------------------------------------------------

void Meter::OnCalcState(const ScpiCommand& c, MeterReply& r) {
    // OFF drops the active calculation and the limit counts together. An argument that is neither
    // ON nor OFF returns before Acknowledge, so no "OK" goes out for it.
    if (ArgOff(c)) {
        state_.calc = CalcFunction::Off;
        ResetLimitCounts();
    } else if (!ArgOn(c)) {
        r.known = false;
        return;
    }
    Acknowledge(r);
}

void Meter::OnCalcFunction(const ScpiCommand& c, MeterReply& r) {
    if (c.ArgIs(0, "AVERage")) {
        state_.calc = CalcFunction::Average;
        // Selecting AVERage again restarts the statistics, even when it is already active.
        state_.statCount = 0;
        state_.statMin = state_.statMax = state_.statSum = 0.0;
        // Classes 3 and 4 lose the secondary display here, class 3 alone for NULL, and any class
        // for DBM and DB.
        if (state_.modelClass >= 3) state_.secondaryOn = false;
    } else if (c.ArgIs(0, "NULL")) {
        // calc is Off while MakePrimary runs, so the offset is taken with no calculation selected;
        // Null is set once the offset is stored.
        state_.calc = CalcFunction::Off;
        state_.nullOffset = MakePrimary().value;
        state_.calc = CalcFunction::Null;
        if (state_.modelClass == 3) state_.secondaryOn = false;
    } else if (c.ArgIs(0, "DBM")) {
        state_.calc = CalcFunction::Dbm;
        state_.secondaryOn = false;
    } else if (c.ArgIs(0, "DB")) {
        state_.calc = CalcFunction::Db;
        state_.secondaryOn = false;
    } else {
        r.known = false;
        return;
    }
    Acknowledge(r);
}

void Meter::OnCalcFunctionQuery(const ScpiCommand&, MeterReply& r) {
    // Indexed by the value of calc, so the names must keep the order of the CalcFunction
    // enumerators.
    static const char* const kNames[] = {"OFF", "AVER", "NULL", "DBM", "DB"};
    Reply(r, kNames[static_cast<int>(state_.calc)]);
}

void Meter::OnNullState(const ScpiCommand& c, MeterReply& r) {
    if (ArgOn(c)) {
        state_.calc = CalcFunction::Off;
        state_.nullOffset = MakePrimary().value;
        state_.calc = CalcFunction::Null;
    } else if (ArgOff(c)) {
        // The test keeps a null switched off from ending an average or dB calculation.
        if (state_.calc == CalcFunction::Null) state_.calc = CalcFunction::Off;
    } else {
        r.known = false;
    }
}

void Meter::OnLimit(const ScpiCommand& c, MeterReply& r) {
    // A reference into state_, so the query and the setting below share one choice. The Routes
    // rows for this handler have three words, which makes keywords[2] valid. A bad number leaves
    // both the limit and the failure counts as they were.
    double& limit = KeywordMatches(c.keywords[2], "UPPer") ? state_.highLimit : state_.lowLimit;
    if (c.query) {
        Reply(r, FormatNumber(limit));
    } else if (ParseNumber(c.Arg(0), &limit)) {
        ResetLimitCounts();
    } else {
        r.known = false;
    }
}

void Meter::OnLimitAll(const ScpiCommand&, MeterReply& r) {
    // Low comes before high in both pairs: the limits, then the status, then the failure counts.
    Reply(r, FormatNumber(state_.lowLimit) + "," + FormatNumber(state_.highLimit) + "," + state_.limitStatus + "," +
                 std::to_string(state_.lowFailures) + "," + std::to_string(state_.highFailures));
}

void Meter::OnAverageQuery(const ScpiCommand& c, MeterReply& r) {
    const std::string& what = c.keywords[2];
    // With no readings the three values are answered as 0, and the test on n also prevents a
    // division by zero. Three readings that add up to 6 give an average of 6 / 3 = 2.
    const int n = state_.statCount;
    if (KeywordMatches(what, "COUNt")) Reply(r, std::to_string(n));
    else if (KeywordMatches(what, "MINimum")) Reply(r, FormatNumber(n ? state_.statMin : 0.0));
    else if (KeywordMatches(what, "MAXimum")) Reply(r, FormatNumber(n ? state_.statMax : 0.0));
    else Reply(r, FormatNumber(n ? state_.statSum / n : 0.0));
}

}  // namespace sim
