#include "unit_tables.h"

#include <array>
#include <string>

namespace acquire {
namespace {

// Entry i is the text of code i (index 0 unused or "no unit").
const std::array<std::string, 23> kUnitTexts = {
    "", "mV", "V", "uA", "mA", "A", std::string(kOhm), "k", "M" + std::string(kOhm), "nF", "uF", "mF",
    "Hz", "us", "ms", "s", std::string(kCelsius), "KHz", "K" + std::string(kOhm), std::string(kFahrenheit),
    "dBm", "dB", "MHz"};

const std::array<std::string, 14> kSecondaryUnitTexts = {
    "", "mV", "V", "uA", "mA", "A", "Hz", "KHz", "us", "ms", "s",
    std::string(kCelsius), std::string(kFahrenheit), "K"};

// By CurrentFunction 0..11; Diode (9) and unknown add nothing.
const std::array<std::string, 12> kStatisticsUnits = {
    "", "V", "V", "A", "A", "Hz", "s", std::string(kOhm), "S", "", "F", "K"};

template <std::size_t N>
std::string_view Lookup(const std::array<std::string, N>& table, int code) {
    if (code < 0 || static_cast<std::size_t>(code) >= N) return {};
    return table[static_cast<std::size_t>(code)];
}

}  // namespace

std::string_view UnitText(int unitCode) { return Lookup(kUnitTexts, unitCode); }
std::string_view SecondaryUnitText(int secondaryUnitCode) { return Lookup(kSecondaryUnitTexts, secondaryUnitCode); }
std::string_view StatisticsUnit(int function) { return Lookup(kStatisticsUnits, function); }

}  // namespace acquire
