#pragma once
// The base units a reading is brought to, so that readings taken on different ranges
// ("mV", "V") land on one axis; None for a reading without a unit.
#include <cstdint>

enum class BaseUnit : std::uint8_t {
    None,
    Volt,
    Ampere,
    Ohm,
    Hertz,
    Second,
    Farad,
    Celsius,
    Fahrenheit,
    Kelvin,
    dBm,
    dB
};
