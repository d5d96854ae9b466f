#pragma once
// SI prefixes for values in base units: one prefix for an axis, chosen by its largest
// magnitude, and single values written with their own prefix.
#include <string>
#include <string_view>

namespace trend {

struct SiPrefix {
    double factor;           // 1e-9 .. 1e9
    std::string_view symbol; // UTF-8: "n", "\u00B5", "m", "", "k", "M", "G"
};

// The prefix that puts magnitude between 1 and 1000 (the nearest end beyond that range).
SiPrefix PrefixFor(double magnitude);

// value in unit with its own prefix and significant digits, e.g. "12.3456 mV".
std::string FormatSi(double value, std::string_view unit, int digits = 6);

}  // namespace trend
