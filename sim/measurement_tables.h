#pragma once
// What each model class can measure: the ranges behind "RANge n" per function, the
// temperature sensors, and the names the meter gives its functions.
#include <string>
#include <vector>

namespace sim {

enum FunctionCode { kDcv = 1, kAcv, kDci, kAci, kFreq, kPeriod, kRes, kCont, kDiode, kCap, kTemp };
constexpr int kFunctionCount = 11;

// Full scale of each range (base unit), in "RANge n" order (n = 1 first). Freq and Period
// list their input voltage ranges. Empty where the function has no ranges.
const std::vector<double>& RangeFullScales(int function, int modelClass);

// Temperature sensors in "RANge n" order.
const std::vector<std::string>& TempSensors(int modelClass);
bool SensorIsRtd(const std::string& sensor);

// "VOLT", "VOLT AC", ... as "FUNCtion?" names function (1..11); "" otherwise.
const char* FunctionQueryName(int function);
// "DCV", "ACV", ... as the record memory names a function.
const char* FunctionShortName(int function);
// Base unit ("V", "A", "Hz", "s", "Ω", "F", "℃") of a function, UTF-8.
const char* BaseUnit(int function);

// The maker in "*IDN?" and in the USB device's manufacturer file.
inline constexpr char kMakerName[] = "QVX Instruments";

// The model each class reports when no model name was set.
const char* DefaultModelName(int modelClass);

}  // namespace sim
