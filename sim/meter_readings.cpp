// How the meter produces its readings: the set point with noise, relative and math
// applied, the range chosen or checked, the display text, and what statistics and the
// limit test make of each new reading.
#include "sim/meter.h"

#include <cmath>
#include <cstdio>

#include "sim/measurement_tables.h"
#include "sim/reading_format.h"

namespace sim {
namespace {

// Ohms and volts above which continuity and diode show OPEN; they do not depend on the model
// class.
constexpr double kContFullScale = 1000.0;
constexpr double kDiodeFullScale = 4.0;

// The sensor's raw signal: thermocouples in volts, RTDs in ohms.
double SensorSignal(const std::string& sensor, double celsius) {
    // A straight line through 0 ℃ for every thermocouple type: 100 ℃ gives 4.07 mV.
    if (!SensorIsRtd(sensor)) return 40.7e-6 * celsius;
    const double r0 = sensor == "PT10" ? 10 : sensor == "Cu50" ? 50 : 100;
    // Linear from the resistance at 0 ℃: at 100 ℃ a 100 ohm platinum sensor gives 138.5 ohms, and
    // Cu50 gives 71.35.
    const double alpha = sensor.rfind("Cu", 0) == 0 ? 0.00427 : 0.00385;
    return r0 * (1 + alpha * celsius);
}

}  // namespace

double Meter::Noisy(double v) {
    // Returns before drawing, so noise-free readings are exact and leave the random sequence where
    // it was.
    if (noise_ == 0.0) return v;
    std::uniform_real_distribution<double> d(-1.0, 1.0);
    // Near zero a relative spread would vanish, so a floor of 1e-9 keeps a zero input jittering
    // slightly.
    const double scale = std::fabs(v) > 1e-12 ? std::fabs(v) : 1e-9;
    return v + d(rng_) * noise_ * scale;
}

Meter::Reading Meter::MeasureRanged(int function, double value, bool secondary) const {
    Reading r;
    const auto& scales = RangeFullScales(function, state_.modelClass);
    const bool openWord = function == kRes;
    double fullScale = 0;
    bool fits = false;
    // These two have no range to overflow: the value is its own full scale, and zero or less
    // counts as no signal.
    if (function == kFreq || function == kPeriod) {
        fullScale = value;
        fits = value > 0;
    } else {
        // The secondary display ignores the selected range and always ranges automatically. A
        // selection is 1-based, and one beyond the class's table also falls through to automatic.
        const int sel = secondary ? 0 : state_.range[function];
        if (sel >= 1 && sel <= static_cast<int>(scales.size())) {
            fullScale = scales[sel - 1];
            fits = std::fabs(value) <= fullScale;
        } else {
            // Takes the first scale that holds the value, so the table must be in ascending order.
            // With scales 0.5, 5 and 50, 0.6 lands on 5; 60 fits none and overloads.
            for (double fs : scales)
                if (std::fabs(value) <= fs) {
                    fullScale = fs;
                    fits = true;
                    break;
                }
        }
    }
    if (!fits) {
        r.display = openWord ? "OPEN" : "overload";
        return r;
    }
    r.valid = true;
    r.value = value;
    // Class 3 writes a secondary frequency without prefix and in capitals: 1234.5 becomes "1234.50
    // HZ".
    if (secondary && function == kFreq && state_.modelClass == 3) {
        char buf[48];
        std::snprintf(buf, sizeof buf, "%.2f HZ", value);
        r.display = buf;
    } else {
        // The last argument is upperKilo, so a secondary frequency reads "KHz" and a primary one
        // "kHz".
        r.display = FormatOnRange(function, value, fullScale, Digits(), secondary);
    }
    return r;
}

// offset (relative mode) is in the unit shown, so it is taken off after the conversion.
Meter::Reading Meter::MeasureTemperature(double celsius, double offset) const {
    Reading r;
    r.valid = true;
    char buf[48];
    // Showing the raw signal takes precedence over the temperature unit.
    if (state_.tempShowMeas) {
        const auto& sensors = TempSensors(state_.modelClass);
        const std::string& sensor = sensors[static_cast<std::size_t>(state_.tempSensor - 1)];
        // The value stays in volts or ohms, and so must the offset; only the text is scaled to mV.
        r.value = SensorSignal(sensor, celsius) - offset;
        if (SensorIsRtd(sensor)) std::snprintf(buf, sizeof buf, "%.3f Ω", r.value);
        else std::snprintf(buf, sizeof buf, "%.4f mV", r.value * 1e3);
    } else if (state_.tempUnit == TempUnit::C) {
        r.value = celsius - offset;
        std::snprintf(buf, sizeof buf, "%.1f ℃", r.value);
    } else if (state_.tempUnit == TempUnit::F) {
        // 25 ℃ with an offset of 10 gives 77 - 10 = 67 ℉; subtracting before the conversion would
        // give 59.
        r.value = celsius * 9.0 / 5.0 + 32.0 - offset;
        std::snprintf(buf, sizeof buf, "%.1f ℉", r.value);
    } else {
        r.value = celsius + 273.15 - offset;
        std::snprintf(buf, sizeof buf, "%.1f K", r.value);
    }
    r.display = buf;
    return r;
}

// A display text given by a test stands for the value it shows, if any.
Meter::Reading Meter::Forced(const std::string& display) {
    Reading r;
    r.display = display;
    const auto v = DisplayTextValue(display);
    r.valid = v.has_value();
    r.value = v.value_or(0.0);
    return r;
}

// The order matters: a forced text bypasses everything, temperature takes its offset after
// conversion, and other functions lose it before math or ranging, so the range is chosen for the
// difference.
Meter::Reading Meter::MakePrimary() {
    if (!forced_.empty()) return Forced(forced_);
    Reading r;
    const int f = state_.function;
    double v = Noisy(SetPoint(f));
    // nullOffset may hold an old value in other modes, so it counts only while null is active.
    const double offset = state_.calc == CalcFunction::Null ? state_.nullOffset : 0.0;
    if (f == kTemp) return MeasureTemperature(v, offset);
    v -= offset;
    const bool math = (state_.calc == CalcFunction::Dbm || state_.calc == CalcFunction::Db) && (f == kDcv || f == kAcv);
    if (math) {
        // dBm into 600 ohms; dB relative to 1 V.
        const double mag = std::fabs(v) > 1e-12 ? std::fabs(v) : 1e-12;
        const bool dbm = state_.calc == CalcFunction::Dbm;
        r.valid = true;
        // 1 V gives 2.218 dBm and 0 dB, 10 V gives 20 dB. The sign is dropped, and the floor on
        // mag keeps log10 away from zero. No range is checked here.
        r.value = dbm ? 10.0 * std::log10(mag * mag / 600.0 / 0.001) : 20.0 * std::log10(mag);
        char buf[48];
        std::snprintf(buf, sizeof buf, "%.3f %s", r.value, dbm ? "dBm" : "dB");
        r.display = buf;
        return r;
    }
    switch (f) {
    case kCont:
    case kDiode: {
        const double fs = f == kCont ? kContFullScale : kDiodeFullScale;
        if (std::fabs(v) > fs) {
            r.display = "OPEN";
            return r;
        }
        char buf[48];
        std::snprintf(buf, sizeof buf, f == kCont ? "%.1f Ω" : "%.4f V", v);
        r.valid = true;
        r.value = v;
        r.display = buf;
        return r;
    }
    default: return MeasureRanged(f, v, /*secondary=*/false);
    }
}

Meter::Reading Meter::MakeSecondary() {
    if (!forcedSecondary_.empty()) return Forced(forcedSecondary_);
    const int f = state_.secondaryFunction;
    return MeasureRanged(f, Noisy(SetPoint(f)), /*secondary=*/true);
}

// A new reading while the meter runs; the last one again while it is stopped.
const Meter::Reading& Meter::NextPrimary() {
    // A repeated reading skips Account, so polling a stopped meter does not inflate the statistics
    // or failure counts.
    if (state_.running || !havePrimary_) {
        lastPrimary_ = MakePrimary();
        havePrimary_ = true;
        Account(lastPrimary_);
    }
    return lastPrimary_;
}

const Meter::Reading& Meter::NextSecondary() {
    // Secondary readings never reach Account: limits and statistics follow the primary alone.
    if (state_.running || !haveSecondary_) {
        lastSecondary_ = MakeSecondary();
        haveSecondary_ = true;
    }
    return lastSecondary_;
}

void Meter::Account(const Reading& r) {
    state_.lastPrimaryValid = r.valid;
    state_.lastPrimary = r.value;
    if (state_.calc == CalcFunction::Average && r.valid) {
        // The first counted reading sets both extremes, whatever they held before; otherwise an
        // initial 0.0 could remain as the minimum.
        if (state_.statCount == 0 || r.value < state_.statMin) state_.statMin = r.value;
        if (state_.statCount == 0 || r.value > state_.statMax) state_.statMax = r.value;
        state_.statSum += r.value;
        ++state_.statCount;
    }
    // An invalid reading counts as HIGH and must be tested first, since its value is 0.0. Values
    // equal to a limit pass: with limits 1 and 2, 2.0 is PASS and 0.9 is LOW.
    if (!r.valid || r.value > state_.highLimit) {
        ++state_.highFailures;
        state_.limitStatus = "HIGH";
    } else if (r.value < state_.lowLimit) {
        ++state_.lowFailures;
        state_.limitStatus = "LOW";
    } else {
        state_.limitStatus = "PASS";
    }
}

}  // namespace sim
