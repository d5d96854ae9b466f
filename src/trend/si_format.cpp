/*
 * Writes a value with the SI prefix that suits its size: a prefix is picked, the value is divided
 * by its factor, and the decimals are set to give the digits asked for.
 */
#include "si_format.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace trend {
namespace {

// Must stay in ascending order: PrefixFor keeps the last match, and kNoPrefix relies on the plain
// entry being at index 3.
constexpr SiPrefix kPrefixes[] = {{1e-9, "n"}, {1e-6, "\u00B5"}, {1e-3, "m"}, {1, ""},
                                  {1e3, "k"},  {1e6, "M"},       {1e9, "G"}};
constexpr SiPrefix kNoPrefix = kPrefixes[3];

std::string Format(double value, SiPrefix p, std::string_view unit, int digits) {
    const double scaled = value / p.factor;
    // 0.0123456 V at six digits: the prefix m gives 12.3456, whose two integer digits leave four
    // decimals. Below 1 the leading zero counts as a digit, which also keeps log10 away from 0.
    const int integerDigits =
        std::fabs(scaled) < 1 ? 1 : static_cast<int>(std::floor(std::log10(std::fabs(scaled)))) + 1;
    const int decimals = std::max(0, digits - integerDigits);
    char text[64];
    std::snprintf(text, sizeof text, "%.*f ", decimals, scaled);
    return std::string(text) + std::string(p.symbol) + std::string(unit);
}

}  // namespace

SiPrefix PrefixFor(double magnitude) {
    magnitude = std::fabs(magnitude);
    if (!std::isfinite(magnitude) || magnitude == 0) return kNoPrefix;
    // Starting at the smallest entry gives magnitudes below 1e-9 that prefix.
    SiPrefix chosen = kPrefixes[0];
    for (const SiPrefix& p : kPrefixes) {
        // A hair below a power of a thousand still takes it (0.9999999 k is 999.9999).
        if (magnitude >= p.factor * (1 - 1e-12)) chosen = p;
    }
    return chosen;
}

std::string FormatSi(double value, std::string_view unit, int digits) {
    return Format(value, PrefixFor(value), unit, digits);
}

// A value without a unit takes a prefix too: 4700 is written "4.70000 k".
bool TakesPrefix(BaseUnit unit) {
    switch (unit) {
    case BaseUnit::Celsius:
    case BaseUnit::Fahrenheit:
    case BaseUnit::dBm:
    case BaseUnit::dB: return false;
    default: return true;
    }
}

SiPrefix PrefixFor(double magnitude, BaseUnit unit) { return TakesPrefix(unit) ? PrefixFor(magnitude) : kNoPrefix; }

std::string FormatValue(double value, BaseUnit unit, int digits) {
    return Format(value, PrefixFor(value, unit), BaseUnitSymbol(unit), digits);
}

}  // namespace trend
