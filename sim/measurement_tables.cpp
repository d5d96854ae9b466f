/*
 * Constant lookup tables keyed by function code, model class or both. The range and sensor lists
 * are function-local statics handed out by reference, so callers need not copy them. A list
 * position is the number used on the wire: the first entry answers to "RANge 1", so reordering a
 * list changes what clients select.
 */
#include "sim/measurement_tables.h"

namespace sim {
namespace {

using Scales = std::vector<double>;

// Classes 1..4 become rows 0..3; any other class gets row 0, which keeps the table lookups in
// bounds.
int ClassIndex(int modelClass) { return modelClass >= 1 && modelClass <= 4 ? modelClass - 1 : 0; }

}  // namespace

const std::vector<double>& RangeFullScales(int function, int modelClass) {
    // Static because the default case returns a reference, which needs an object that outlives the
    // call.
    static const Scales kNone;
    static const Scales kDcvRanges[4] = {
        {0.6, 6, 60, 600, 1000}, {0.2, 2, 20, 200, 1000}, {0.05, 0.5, 5, 50, 500, 1000}, {0.1, 1, 10, 100, 1000}};
    static const Scales kAcvRanges[4] = {
        {0.6, 6, 60, 600, 750}, {0.2, 2, 20, 200, 750}, {0.5, 5, 50, 500, 750}, {0.5, 5, 50, 500, 750}};
    static const Scales kDciRanges[4] = {{600e-6, 6e-3, 60e-3, 0.6, 6, 10},
                                         {200e-6, 2e-3, 20e-3, 0.2, 2, 10},
                                         {500e-6, 5000e-6, 50e-3, 0.5, 5, 10},
                                         {100e-6, 1e-3, 10e-3, 0.1, 1, 10}};
    static const Scales kAciRanges[4] = {{60e-3, 0.6, 6, 10},
                                         {20e-3, 0.2, 2, 10},
                                         {500e-6, 5000e-6, 50e-3, 0.5, 5, 10},
                                         {500e-6, 5e-3, 50e-3, 0.5, 5, 10}};
    // The class 4 row is empty, so Meter::OnRange finds no range to select for Freq and Period
    // there.
    static const Scales kInputRanges[4] = {{0.6, 6, 60, 600, 750}, {0.2, 2, 20, 200, 750}, {0.5, 5, 50, 500, 750}, {}};
    static const Scales kResRanges[4] = {{600, 6e3, 60e3, 600e3, 6e6, 60e6, 100e6},
                                         {200, 2e3, 20e3, 200e3, 2e6, 10e6, 100e6},
                                         {500, 5e3, 50e3, 500e3, 5e6, 50e6},
                                         {100, 1e3, 10e3, 100e3, 1e6, 10e6, 100e6}};
    static const Scales kCapSmall = {2e-9, 20e-9, 200e-9, 2e-6, 20e-6, 200e-6, 10e-3};
    static const Scales kCapLarge = {50e-9, 500e-9, 5e-6, 50e-6, 500e-6, 5e-3, 50e-3};
    const int c = ClassIndex(modelClass);
    switch (function) {
    case kDcv: return kDcvRanges[c];
    case kAcv: return kAcvRanges[c];
    case kDci: return kDciRanges[c];
    case kAci: return kAciRanges[c];
    case kFreq:
    case kPeriod: return kInputRanges[c];
    case kRes: return kResRanges[c];
    // Classes 1 and 2 (rows 0 and 1) share one list, classes 3 and 4 the other.
    case kCap: return c < 2 ? kCapSmall : kCapLarge;
    default: return kNone;
    }
}

const std::vector<std::string>& TempSensors(int modelClass) {
    static const std::vector<std::string> kFull = {"KITS90", "NITS90", "EITS90", "JITS90", "TITS90", "SITS90", "RITS90",
                                                   "BITS90", "W5/26",  "W3/25",  "PT100",  "PT10",   "Cu100",  "Cu50"};
    static const std::vector<std::string> kSmall = {"KITS90", "PT100"};
    // The same sensor has different numbers: PT100 is 11 of 14 for classes 1 and 2, but 2 of 2 for
    // classes 3 and 4.
    return ClassIndex(modelClass) < 2 ? kFull : kSmall;
}

// rfind with position 0 tests only the start of the name: "PT100" and "Cu50" match, "KITS90" does
// not.
bool SensorIsRtd(const std::string& sensor) { return sensor.rfind("PT", 0) == 0 || sensor.rfind("Cu", 0) == 0; }

const char* FunctionQueryName(int function) {
    // Entry 0 is padding, since function codes start at 1; the order must stay that of
    // FunctionCode.
    static const char* const kNames[] = {"",    "VOLT", "VOLT AC", "CURR", "CURR AC", "FREQ",
                                         "PER", "RES",  "CONT",    "DIOD", "CAP",     "TEMP"};
    return function >= 1 && function <= kFunctionCount ? kNames[function] : "";
}

const char* FunctionShortName(int function) {
    static const char* const kNames[] = {"",       "DCV", "ACV",  "DCI",   "ACI", "Freq",
                                         "Period", "Res", "Cont", "Diode", "Cap", "Temp"};
    return function >= 1 && function <= kFunctionCount ? kNames[function] : "";
}

const char* BaseUnit(int function) {
    switch (function) {
    case kDcv:
    case kAcv:
    case kDiode: return "V";
    case kDci:
    case kAci: return "A";
    case kFreq: return "Hz";
    case kPeriod: return "s";
    case kRes:
    case kCont: return "Ω";
    case kCap: return "F";
    // Does not follow the unit chosen with TEMPerature:RTD:UNIT.
    case kTemp: return "℃";
    default: return "";
    }
}

const char* DefaultModelName(int modelClass) {
    // Goes by row, so a class outside 1..4 reports the class 1 model.
    static const char* const kModels[] = {"QVX7150", "QVX7140", "QVX5140", "QVX3250"};
    return kModels[ClassIndex(modelClass)];
}

}  // namespace sim
