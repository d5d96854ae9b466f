#pragma once
// A displayed reading as a number in its base unit. The meter's value text and unit code
// (as the display parsed them) are turned into one value of a unit family, so that
// readings taken on different ranges ("mV", "V") land on one axis.
#include <cstdint>
#include <string_view>

#include "common/base_unit.h"

namespace trend {

// The base units the chart knows; None for a reading without a unit.
using BaseUnit = ::BaseUnit;

// UTF-8 symbol of a base unit ("" for None).
std::string_view BaseUnitSymbol(BaseUnit unit);

// What a reading is on the chart: a number, or a gap of one of two kinds.
enum class Sample : std::uint8_t { Number, Overload, Open, Unreadable };

struct ReadingValue {
    Sample sample = Sample::Unreadable;
    double value = 0;  // in the base unit; meaningful for Number only
    BaseUnit unit = BaseUnit::None;
};

// The meter's number in a value text: leading blanks and a "+" or "-" sign, digits,
// a decimal point, an exponent, trailing blanks. nullopt-like false for anything else.
bool ParseNumber(std::string_view text, double& value);

// A main reading: the value text left by the unit rules, its UnitCode, and the function
// in effect (a bare "k" is a kilo of the function's own unit, or kelvin of a temperature). overload/open are the
// display's classification of the text.
ReadingValue MainReadingValue(std::string_view value, int unitCode, int function, bool overload, bool open);
// A secondary reading: the cut DualText and its SecondaryUnitCode.
ReadingValue SecondaryReadingValue(std::string_view value, int secondaryUnitCode, bool overload, bool open);

}  // namespace trend
