#pragma once
// SI prefixes for values in base units: one prefix for an axis, chosen by its largest
// magnitude, and single values written with their own prefix.
#include <string>
#include <string_view>

#include "reading_value.h"

namespace trend {

struct SiPrefix {
    double factor;            // 1e-9 .. 1e9
    std::string_view symbol;  // UTF-8: "n", "\u00B5", "m", "", "k", "M", "G"
};

// The prefix that puts magnitude between 1 and 1000 (the nearest end beyond that range).
SiPrefix PrefixFor(double magnitude);

// value in unit with its own prefix and significant digits, e.g. "12.3456 mV".
std::string FormatSi(double value, std::string_view unit, int digits = 6);

// Whether values of unit take a prefix: temperatures and decibels are written as the meter
// shows them, never as "m\u00B0C" or "mdBm".
bool TakesPrefix(BaseUnit unit);
// The prefix of magnitude in unit: PrefixFor(magnitude), or none if unit takes none.
SiPrefix PrefixFor(double magnitude, BaseUnit unit);
// value in its base unit, prefixed if the unit takes a prefix.
std::string FormatValue(double value, BaseUnit unit, int digits = 6);

}  // namespace trend
