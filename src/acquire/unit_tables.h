#pragma once
// Unit texts of the readings, in code page 936 bytes.
#include <string_view>

namespace acquire {

// Code page 936 forms of the non-ASCII signs.
inline constexpr std::string_view kOhm = "\xA6\xB8";
inline constexpr std::string_view kMicro = "\xA6\xCC";
inline constexpr std::string_view kDegree = "\xA1\xE3";
inline constexpr std::string_view kCelsius = "\xA1\xE6";
inline constexpr std::string_view kFahrenheit = "\xA8\x48";

// The unit drawn for a main reading's UnitCode (unit_code::); "" for None and unknown codes.
std::string_view UnitText(int unitCode);
// The unit drawn for a SecondaryUnitCode (secondary_unit_code::); "" for None and unknown codes.
std::string_view SecondaryUnitText(int secondaryUnitCode);
// The unit appended to a statistics minimum, maximum or average for CurrentFunction.
std::string_view StatisticsUnit(int function);

}  // namespace acquire
