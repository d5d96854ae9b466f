#pragma once
// The codes kept in the shared words and passed between the subsystems. Each is an
// unscoped enumeration with the numbers the shared words hold, so a code compares with
// and is stored in the atomic int of its word unchanged.

// LinkKind: the transport in use.
namespace link_kind {
enum Code : int {
    None = 0,  // before the first connect
    Visa = 1,  // a VISA session: USB or serial
    Lan = 2,
};
}  // namespace link_kind

// ModelClass: the meter family, decided at connect.
namespace model_class {
enum Code : int {
    Class1 = 1,  // "*IDN?" ends in 1
    Class2 = 2,  // "*IDN?" ends in 2; also the value before any connect
    Class3 = 3,  // "*IDN?" ends in 3: answers acknowledged commands with "OK"
    Small = 4,   // the two small models, named by "*ODN?"; replies in UTF-8
};
}  // namespace model_class

// CurrentFunction and the function buttons; SecondaryFunction uses Dcv to Freq.
namespace function_code {
enum Code : int {
    None = 0,
    Dcv = 1,
    Acv = 2,
    Dci = 3,
    Aci = 4,
    Freq = 5,
    Period = 6,
    Res = 7,
    Cont = 8,
    Diode = 9,
    Cap = 10,
    Temp = 11,
};
inline constexpr int kCount = 11;
}  // namespace function_code

// UnitCode of a main reading: the unit found in the reply text.
namespace unit_code {
enum Code : int {
    None = -1,
    mV = 1,
    V = 2,
    uA = 3,
    mA = 4,
    A = 5,
    Ohm = 6,
    k = 7,
    MOhm = 8,
    nF = 9,
    uF = 10,
    mF = 11,
    Hz = 12,
    us = 13,
    ms = 14,
    s = 15,
    Celsius = 16,
    KHz = 17,
    KOhm = 18,
    Fahrenheit = 19,
    dBm = 20,
    dB = 21,
    MHz = 22,
};
}  // namespace unit_code

// SecondaryUnitCode of the secondary reading.
namespace secondary_unit_code {
enum Code : int {
    None = 0,
    mV = 1,
    V = 2,
    uA = 3,
    mA = 4,
    A = 5,
    Hz = 6,
    KHz = 7,
    us = 8,
    ms = 9,
    s = 10,
    Celsius = 11,
    Fahrenheit = 12,
    K = 13,
};
}  // namespace secondary_unit_code
