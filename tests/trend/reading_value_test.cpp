// A displayed reading as a number in its base unit: every unit code, every sign form.
#include <gtest/gtest.h>

#include "common/codes.h"
#include "trend/reading_value.h"

namespace {

using trend::BaseUnit;
using trend::Sample;

// The function belongs to the key because one unit code can stand for several units. The code k
// means kilohm under Res, kilohertz under Freq and kelvin under Temp, and the last of these
// applies no factor of 1000.
struct MainCase {
    const char* value;
    int unitCode;
    int function;
    double expected;
    BaseUnit unit;
};

// The expected value is the displayed number times the factor of its unit code, so "-12.034 " in
// mV becomes -12.034e-3, or -0.012034 V. Temperatures, dB, dBm and the unitless diode reading pass
// through unscaled. The texts mix leading and trailing blanks, a plus sign, a minus sign and no
// sign, so padding and sign handling are covered along with the units. A new unit code needs its
// own row here, since nothing else in this test would notice that it is absent.
const MainCase kMainCases[] = {
    {"-12.034 ", unit_code::mV, function_code::Dcv, -12.034e-3, BaseUnit::Volt},
    {"+1.23456", unit_code::V, function_code::Dcv, 1.23456, BaseUnit::Volt},
    {" 0.5000 ", unit_code::uA, function_code::Dci, 0.5e-6, BaseUnit::Ampere},
    {"12.5", unit_code::mA, function_code::Aci, 12.5e-3, BaseUnit::Ampere},
    {"-1.5 ", unit_code::A, function_code::Dci, -1.5, BaseUnit::Ampere},
    {"99.87 ", unit_code::Ohm, function_code::Res, 99.87, BaseUnit::Ohm},
    {"1.234 ", unit_code::k, function_code::Res, 1234, BaseUnit::Ohm},
    {"2.5 ", unit_code::k, function_code::Freq, 2500, BaseUnit::Hertz},
    {"1.2345 ", unit_code::MOhm, function_code::Res, 1.2345e6, BaseUnit::Ohm},
    {"10.2 ", unit_code::nF, function_code::Cap, 10.2e-9, BaseUnit::Farad},
    {"4.7 ", unit_code::uF, function_code::Cap, 4.7e-6, BaseUnit::Farad},
    {"1.1 ", unit_code::mF, function_code::Cap, 1.1e-3, BaseUnit::Farad},
    {"50.001 ", unit_code::Hz, function_code::Freq, 50.001, BaseUnit::Hertz},
    {"20.5 ", unit_code::us, function_code::Period, 20.5e-6, BaseUnit::Second},
    {"1.25 ", unit_code::ms, function_code::Period, 1.25e-3, BaseUnit::Second},
    {"2 ", unit_code::s, function_code::Period, 2, BaseUnit::Second},
    {"25.3 ", unit_code::Celsius, function_code::Temp, 25.3, BaseUnit::Celsius},
    {"0.998 ", unit_code::KHz, function_code::Freq, 998, BaseUnit::Hertz},
    {"1.234 ", unit_code::KOhm, function_code::Res, 1234, BaseUnit::Ohm},
    {"77.5 ", unit_code::Fahrenheit, function_code::Temp, 77.5, BaseUnit::Fahrenheit},
    {"298.5 ", unit_code::k, function_code::Temp, 298.5, BaseUnit::Kelvin},  // "K" of a temperature
    {"-3.2 ", unit_code::dBm, function_code::Dcv, -3.2, BaseUnit::dBm},
    {"-3.2 ", unit_code::dB, function_code::Dcv, -3.2, BaseUnit::dB},
    {"1.5 ", unit_code::MHz, function_code::Freq, 1.5e6, BaseUnit::Hertz},
    {"0.4521", unit_code::None, function_code::Diode, 0.4521, BaseUnit::None},
    {"1.2E-3 ", unit_code::V, function_code::Dcv, 1.2e-3, BaseUnit::Volt},  // exponent form
    {"-0.000", unit_code::V, function_code::Dcv, 0, BaseUnit::Volt},
};

// One loop covers the whole table, and the streamed text and code tell which row failed.
TEST(ReadingValue, EveryMainUnitCodeAndSignFormGivesTheBaseUnitValue) {
    for (const MainCase& c : kMainCases) {
        // The two flags at the end report overload and open, in that order. Both stay false here,
        // so the outcome rests on the text and the codes.
        const auto r = trend::MainReadingValue(c.value, c.unitCode, c.function, false, false);
        // The kind is asserted first because value and unit carry a reading just for
        // Sample::Number. A failure here ends the test, so the rows after it go unchecked.
        ASSERT_EQ(r.sample, Sample::Number) << c.value << " code " << c.unitCode;
        // Scaling may round in the last bits, so the comparison allows a few units in the last
        // place. It also takes -0.0 as equal to 0, which the "-0.000" row relies on.
        EXPECT_DOUBLE_EQ(r.value, c.expected) << c.value << " code " << c.unitCode;
        EXPECT_EQ(r.unit, c.unit) << c.value << " code " << c.unitCode;
    }
}

// There is no function here, unlike in MainCase: kelvin and kilohertz have separate codes, so the
// code alone settles unit and factor.
struct SecondaryCase {
    const char* value;
    int code;
    double expected;
    BaseUnit unit;
};

// These codes come from secondary_unit_code and must not be mixed with those of unit_code. As a
// worked row, "1.00012 " in KHz gives 1000.12 Hz.
const SecondaryCase kSecondaryCases[] = {
    {"-5.123 ", secondary_unit_code::mV, -5.123e-3, BaseUnit::Volt},
    {"+0.2501", secondary_unit_code::V, 0.2501, BaseUnit::Volt},
    {"3.3 ", secondary_unit_code::uA, 3.3e-6, BaseUnit::Ampere},
    {"3.3 ", secondary_unit_code::mA, 3.3e-3, BaseUnit::Ampere},
    {"1.0 ", secondary_unit_code::A, 1.0, BaseUnit::Ampere},
    {"60.00 ", secondary_unit_code::Hz, 60, BaseUnit::Hertz},
    {"1.00012 ", secondary_unit_code::KHz, 1000.12, BaseUnit::Hertz},
    {"7 ", secondary_unit_code::us, 7e-6, BaseUnit::Second},
    {"7 ", secondary_unit_code::ms, 7e-3, BaseUnit::Second},
    {"7 ", secondary_unit_code::s, 7, BaseUnit::Second},
    {"21.5", secondary_unit_code::Celsius, 21.5, BaseUnit::Celsius},
    {"70.7", secondary_unit_code::Fahrenheit, 70.7, BaseUnit::Fahrenheit},
    {"294.6", secondary_unit_code::K, 294.6, BaseUnit::Kelvin},
    {"1.5", secondary_unit_code::None, 1.5, BaseUnit::None},
};

TEST(ReadingValue, EverySecondaryUnitCodeGivesTheBaseUnitValue) {
    for (const SecondaryCase& c : kSecondaryCases) {
        const auto r = trend::SecondaryReadingValue(c.value, c.code, false, false);
        ASSERT_EQ(r.sample, Sample::Number) << c.value << " code " << c.code;
        EXPECT_DOUBLE_EQ(r.value, c.expected) << c.value << " code " << c.code;
        EXPECT_EQ(r.unit, c.unit) << c.value << " code " << c.code;
    }
}

// Three outcomes without a number are kept apart: Overload and Open are states of the measurement,
// while Unreadable means the text is no reading at all.
TEST(ReadingValue, OverloadOpenTheOverflowMarkerAndNonNumbersAreNoValues) {
    EXPECT_EQ(trend::MainReadingValue("overload", unit_code::None, function_code::Dcv, true, false).sample,
              Sample::Overload);
    // Blanks around the word do not disturb the result when the open flag is set.
    EXPECT_EQ(trend::MainReadingValue(" OPEN ", unit_code::None, function_code::Res, false, true).sample, Sample::Open);
    EXPECT_EQ(trend::SecondaryReadingValue("overload", secondary_unit_code::None, true, false).sample,
              Sample::Overload);
    // 9.9E+37 is how the meter writes an overflow in exponent form.
    EXPECT_EQ(trend::MainReadingValue("9.9E+37 ", unit_code::V, function_code::Dcv, false, false).sample,
              Sample::Overload);
    // The sign does not matter to the marker: a negative overflow is an overload as well, not a
    // huge negative voltage that would ruin the scale of a chart.
    EXPECT_EQ(trend::MainReadingValue("-9.9E+37 ", unit_code::V, function_code::Dcv, false, false).sample,
              Sample::Overload);
    // Several of these would pass a lenient parser: strtod accepts "nan", "inf" and "0x10", and
    // reads "1.2.3" and "1 2" up to the first character that does not fit. The whole text has to
    // be one plain decimal number.
    for (const char* text : {"", "   ", "O", "+-1", "--1", "1.2.3", "1 2", "nan", "inf", "0x10", "+"}) {
        EXPECT_EQ(trend::MainReadingValue(text, unit_code::V, function_code::Dcv, false, false).sample,
                  Sample::Unreadable)
            << '"' << text << '"';
    }
}

}  // namespace
