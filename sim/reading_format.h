#pragma once
// How the meter writes a reading: display texts with a unit prefix chosen from the range
// ("-12.034 mV", "1.2345 MΩ"), plain SCPI numbers for "MEAS?", and the byte form of a
// text for the model class (UTF-8 on class 4, code page 936 or sign letters otherwise).
#include <optional>
#include <string>

namespace sim {

// The number "MEAS?" and the statistics send for an overloaded or open input.
inline constexpr char kOverloadNumber[] = "9.900000E+37";

// value (base unit of function) on a range of the given full scale, with the prefix unit
// the range calls for and as many decimals as a display of `digits` digits leaves.
// Freq and Period pick their prefix from the value itself. `upperKilo` writes "KHz".
std::string FormatOnRange(int function, double value, double fullScale, int digits, bool upperKilo = false);

// "%.6E", the meter's plain number form.
std::string FormatNumber(double value);

// The value a display text stands for, in the base unit ("-12.034 mV" -> -0.012034);
// nullopt for words such as "overload" or "OPEN".
std::optional<double> DisplayTextValue(const std::string& utf8);

// utf8 as the meter of this class sends it.
std::string EncodeForClass(const std::string& utf8, int modelClass, bool signSubstitutes);

}  // namespace sim
