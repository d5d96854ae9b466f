/*
 * Turns a reading's text and unit code into a number in a base unit, so that 12 in mV and 0.012 in
 * V become the same value. Main and secondary readings each look up a scale, a factor with its
 * unit, and hand it to Convert, which settles whether the reading is a gap before it multiplies.
 * No state is kept between calls.
 */
#include "reading_value.h"

#include <charconv>
#include <cmath>

#include "common/codes.h"
#include "common/function_rows.h"

namespace trend {
namespace {

struct Scale {
    double factor;
    BaseUnit unit;
};

// A number at or beyond this is the meter's overflow marker (9.9E+37), not a reading.
constexpr double kOverflowMarker = 9.9e37;

BaseUnit FunctionUnit(int function) {
    const function_rows::FunctionRow* row = function_rows::RowOf(function);
    return row != nullptr ? row->unitFamily : BaseUnit::None;
}

// The function matters only for the bare kilo; the other codes settle factor and unit alone. A
// code without a case leaves the number as it stands, with no unit.
Scale MainScale(int unitCode, int function) {
    switch (unitCode) {
    case unit_code::mV: return {1e-3, BaseUnit::Volt};
    case unit_code::V: return {1, BaseUnit::Volt};
    case unit_code::uA: return {1e-6, BaseUnit::Ampere};
    case unit_code::mA: return {1e-3, BaseUnit::Ampere};
    case unit_code::A: return {1, BaseUnit::Ampere};
    case unit_code::Ohm: return {1, BaseUnit::Ohm};
    // A bare "K" is a kilo of the function's unit, but of a temperature it is kelvin.
    case unit_code::k:
        // With a function of the Ohm family 4.7 becomes 4700 Ohm; with Temp, 300 stays 300 kelvin.
        // A function without a row still gets the factor: 4700 without a unit.
        return function == function_code::Temp ? Scale{1, BaseUnit::Kelvin} : Scale{1e3, FunctionUnit(function)};
    case unit_code::MOhm: return {1e6, BaseUnit::Ohm};
    case unit_code::nF: return {1e-9, BaseUnit::Farad};
    case unit_code::uF: return {1e-6, BaseUnit::Farad};
    case unit_code::mF: return {1e-3, BaseUnit::Farad};
    case unit_code::Hz: return {1, BaseUnit::Hertz};
    case unit_code::us: return {1e-6, BaseUnit::Second};
    case unit_code::ms: return {1e-3, BaseUnit::Second};
    case unit_code::s: return {1, BaseUnit::Second};
    case unit_code::Celsius: return {1, BaseUnit::Celsius};
    case unit_code::KHz: return {1e3, BaseUnit::Hertz};
    case unit_code::KOhm: return {1e3, BaseUnit::Ohm};
    case unit_code::Fahrenheit: return {1, BaseUnit::Fahrenheit};
    case unit_code::dBm: return {1, BaseUnit::dBm};
    case unit_code::dB: return {1, BaseUnit::dB};
    case unit_code::MHz: return {1e6, BaseUnit::Hertz};
    default: return {1, BaseUnit::None};
    }
}

// Kelvin has a code of its own here, so the function in effect is not needed.
Scale SecondaryScale(int secondaryUnitCode) {
    switch (secondaryUnitCode) {
    case secondary_unit_code::mV: return {1e-3, BaseUnit::Volt};
    case secondary_unit_code::V: return {1, BaseUnit::Volt};
    case secondary_unit_code::uA: return {1e-6, BaseUnit::Ampere};
    case secondary_unit_code::mA: return {1e-3, BaseUnit::Ampere};
    case secondary_unit_code::A: return {1, BaseUnit::Ampere};
    case secondary_unit_code::Hz: return {1, BaseUnit::Hertz};
    case secondary_unit_code::KHz: return {1e3, BaseUnit::Hertz};
    case secondary_unit_code::us: return {1e-6, BaseUnit::Second};
    case secondary_unit_code::ms: return {1e-3, BaseUnit::Second};
    case secondary_unit_code::s: return {1, BaseUnit::Second};
    case secondary_unit_code::Celsius: return {1, BaseUnit::Celsius};
    case secondary_unit_code::Fahrenheit: return {1, BaseUnit::Fahrenheit};
    case secondary_unit_code::K: return {1, BaseUnit::Kelvin};
    default: return {1, BaseUnit::None};
    }
}

// Open is tested before overload, so a reading flagged as both is open, and the text of a flagged
// reading is not parsed. Gaps carry the value 0 but keep their unit.
ReadingValue Convert(std::string_view text, Scale scale, bool overload, bool open) {
    if (open) return {Sample::Open, 0, scale.unit};
    if (overload) return {Sample::Overload, 0, scale.unit};
    double number = 0;
    if (!ParseNumber(text, number)) return {Sample::Unreadable, 0, scale.unit};
    // Compared before scaling: in mV the factor would bring 9.9e37 down to 9.9e34, below the
    // limit. The absolute value catches a negative marker too.
    if (std::fabs(number) >= kOverflowMarker) return {Sample::Overload, 0, scale.unit};
    return {Sample::Number, number * scale.factor, scale.unit};
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

std::string_view BaseUnitSymbol(BaseUnit unit) {
    switch (unit) {
    case BaseUnit::Volt: return "V";
    case BaseUnit::Ampere: return "A";
    case BaseUnit::Ohm: return "\u03A9";
    case BaseUnit::Hertz: return "Hz";
    case BaseUnit::Second: return "s";
    case BaseUnit::Farad: return "F";
    case BaseUnit::Celsius: return "\u00B0C";
    case BaseUnit::Fahrenheit: return "\u00B0F";
    case BaseUnit::Kelvin: return "K";
    case BaseUnit::dBm: return "dBm";
    case BaseUnit::dB: return "dB";
    case BaseUnit::None: break;
    }
    return "";
}

// Trims the blanks, takes the sign off, lets from_chars read the rest and puts the sign back: "
// -1.5e-3" gives -0.0015. On failure value is left untouched.
bool ParseNumber(std::string_view text, double& value) {
    std::size_t begin = 0, end = text.size();
    while (begin < end && IsBlank(text[begin])) ++begin;
    while (end > begin && IsBlank(text[end - 1])) --end;
    bool negative = false;
    if (begin < end && (text[begin] == '+' || text[begin] == '-')) negative = text[begin++] == '-';
    // from_chars takes no sign of its own here: a second sign is not a number.
    if (begin == end || text[begin] == '+' || text[begin] == '-') return false;
    const char* first = text.data() + begin;
    const char* last = text.data() + end;
    double parsed = 0;
    const auto result = std::from_chars(first, last, parsed);
    // The whole text must be used up, so "12 mV" fails; the finite test turns away "inf" and
    // "nan", which from_chars accepts.
    if (result.ec != std::errc() || result.ptr != last || !std::isfinite(parsed)) return false;
    value = negative ? -parsed : parsed;
    return true;
}

ReadingValue MainReadingValue(std::string_view value, int unitCode, int function, bool overload, bool open) {
    return Convert(value, MainScale(unitCode, function), overload, open);
}

ReadingValue SecondaryReadingValue(std::string_view value, int secondaryUnitCode, bool overload, bool open) {
    return Convert(value, SecondaryScale(secondaryUnitCode), overload, open);
}

}  // namespace trend
