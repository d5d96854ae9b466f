/*
 * Maps unit codes and function numbers to the texts drawn beside a reading. Main and secondary
 * readings have separate code sets and therefore separate tables, both searched by Lookup, while
 * the statistics unit comes from the function's row. A code or function without an entry yields an
 * empty text, so callers can append the result without testing it.
 */
#include "unit_tables.h"

#include <string>

#include "common/code_table.h"
#include "common/codes.h"
#include "common/function_rows.h"

namespace acquire {
namespace {

// The text is an owned string because some units are joined at start-up, such as "M" followed by
// the ohm sign.
struct UnitEntry {
    int code;
    std::string text;
};

// The units of a main reading: each UnitCode with the text drawn for it.
const UnitEntry kUnits[] = {
    {unit_code::mV, "mV"},
    {unit_code::V, "V"},
    {unit_code::uA, "uA"},
    {unit_code::mA, "mA"},
    {unit_code::A, "A"},
    {unit_code::Ohm, std::string(kOhm)},
    {unit_code::k, "k"},
    {unit_code::MOhm, "M" + std::string(kOhm)},
    {unit_code::nF, "nF"},
    {unit_code::uF, "uF"},
    {unit_code::mF, "mF"},
    {unit_code::Hz, "Hz"},
    {unit_code::us, "us"},
    {unit_code::ms, "ms"},
    {unit_code::s, "s"},
    {unit_code::Celsius, std::string(kCelsius)},
    {unit_code::KHz, "KHz"},
    {unit_code::KOhm, "K" + std::string(kOhm)},
    {unit_code::Fahrenheit, std::string(kFahrenheit)},
    {unit_code::dBm, "dBm"},
    {unit_code::dB, "dB"},
    {unit_code::MHz, "MHz"},
};

// The units of a secondary reading, by SecondaryUnitCode.
const UnitEntry kSecondaryUnits[] = {
    {secondary_unit_code::mV, "mV"},
    {secondary_unit_code::V, "V"},
    {secondary_unit_code::uA, "uA"},
    {secondary_unit_code::mA, "mA"},
    {secondary_unit_code::A, "A"},
    {secondary_unit_code::Hz, "Hz"},
    {secondary_unit_code::KHz, "KHz"},
    {secondary_unit_code::us, "us"},
    {secondary_unit_code::ms, "ms"},
    {secondary_unit_code::s, "s"},
    {secondary_unit_code::Celsius, std::string(kCelsius)},
    {secondary_unit_code::Fahrenheit, std::string(kFahrenheit)},
    {secondary_unit_code::K, "K"},
};

// The returned view points into the table entry's string and not into a copy. The tables are
// static and constant, so the view stays valid until static objects are destroyed.
std::string_view Lookup(std::span<const UnitEntry> table, int code) {
    const UnitEntry* entry = FindByCode<UnitEntry>(table, code);
    return entry != nullptr ? std::string_view(entry->text) : std::string_view();
}

}  // namespace

std::string_view UnitText(int unitCode) { return Lookup(kUnits, unitCode); }
std::string_view SecondaryUnitText(int secondaryUnitCode) { return Lookup(kSecondaryUnits, secondaryUnitCode); }
// The null test covers a function number that has no row.
std::string_view StatisticsUnit(int function) {
    const function_rows::FunctionRow* row = function_rows::RowOf(function);
    return row != nullptr ? row->statisticsUnit : std::string_view();
}

}  // namespace acquire
