#pragma once
// Everything the simulated meter remembers between commands, as plain data so tests can
// take a copy and look at it.
#include <array>
#include <string>

namespace sim {

// One entry of the meter's record memory. A unit of "overload" or "open" marks a reading
// without a value.
struct StoredRecord {
    std::string function;
    std::string value;
    std::string unit;
};

enum class CalcFunction { Off, Average, Null, Dbm, Db };
enum class TempUnit { K, C, F };

struct MeterState {
    int modelClass = 1;
    int function = 1;             // 1 DCV .. 11 Temp, as CurrentFunction
    std::array<int, 12> range{};  // per function: 0 auto, n after "RANge n"
    char rate = 'S';              // 'S', 'M' or 'F'
    bool filter = false;
    bool impedanceAuto = false;  // "INput:IMPedance:AUTO ON"
    bool beeper = true;
    double contThreshold = 50.0;  // ohms
    int tempSensor = 1;           // 1-based position in the class's sensor list
    TempUnit tempUnit = TempUnit::K;
    bool tempShowMeas = false;  // "TEMPerature:RTD:SHOW MEAS"
    bool running = true;        // "SHOW ON"; "SHOW OFF" freezes the readings
    bool secondaryOn = false;
    int secondaryFunction = 2;  // 1 DCV, 2 ACV, 3 DCI, 4 ACI, 5 Freq
    bool remote = false;
    bool answering = false;  // class 3 after "int:answer": acknowledges with "OK"
    CalcFunction calc = CalcFunction::Off;
    double nullOffset = 0.0;

    // Statistics of the readings produced since "CALCulate:FUNCtion AVERage".
    int statCount = 0;
    double statMin = 0.0;
    double statMax = 0.0;
    double statSum = 0.0;

    // Limit test, evaluated on every reading; counts restart when a limit changes or the
    // calculation is switched off.
    double lowLimit = 0.0;
    double highLimit = 0.0;
    int lowFailures = 0;
    int highFailures = 0;
    std::string limitStatus = "PASS";

    double lastPrimary = 0.0;       // the last reading, in the base unit (after rel/math)
    bool lastPrimaryValid = false;  // false while the last reading was overload or open
};

}  // namespace sim
