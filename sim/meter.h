/*
 * Keeps the simulated instrument's state together with its test settings, and turns command text
 * into replies by way of a table. A Route ties a keyword path and its common and query flags to a
 * member function; the handlers share one signature so that the table can point at them. Readings
 * come from NextPrimary and NextSecondary, which hold on to the latest one. Set points, noise and
 * forced texts are read when a new reading is made, so a change to them leaves a held reading as
 * it was.
 */
#pragma once
// The meter itself: runs one command against its state and gives the reply, as the
// firmware would. Not thread-safe; the simulator serialises calls.
#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "sim/meter_state.h"
#include "sim/scpi_command.h"

namespace sim {

struct MeterReply {
    bool known = true;  // false: not understood, ignored
    bool hasReply = false;
    bool acknowledgement = false;  // the "OK" of class 3 in answering mode
    std::string text;              // bytes as sent, without the line end
    std::string lineEnd;           // the line end that follows text
};

class Meter {
public:
    Meter();

    MeterReply Execute(const std::string& command);

    // Returns a reference to the live state, so later commands show through it; copy the struct to
    // compare before and after.
    const MeterState& State() const { return state_; }
    void SetModelClass(int modelClass);
    void SetSetPoint(int function, double value);
    // relative is a fraction of the set point: 1e-4 on 5 V spreads readings over about ±0.5 mV.
    void SetNoise(double relative) { noise_ = relative; }
    void SetSeed(std::uint32_t seed) { rng_.seed(seed); }
    // The text replaces set point, noise, range, null and math alike, yet the reading still goes
    // through the limit test and statistics. An empty text goes back to the set point.
    void ForceReading(const std::string& utf8) { forced_ = utf8; }
    void ForceSecondaryReading(const std::string& utf8) { forcedSecondary_ = utf8; }
    void SetSignSubstitutes(bool on) { substitutes_ = on; }
    void SetLineEnd(const std::string& lineEnd) { lineEndOverride_ = lineEnd; }
    void SetModelName(const std::string& model) { modelName_ = model; }
    std::string ModelName() const;  // the one set, else the class's default
    void SetSerialNumber(const std::string& serial) { serial_ = serial; }
    void SetAcknowledge(bool on) { acknowledge_ = on; }
    void SetRecordCount(int count);
    void SetRecords(const std::vector<StoredRecord>& records) { records_ = records; }
    // The exact text "INT:RECORD?" answers, line end included; "" = the stored records.
    void SetRecordReply(const std::string& text) { recordReply_ = text; }

private:
    struct Reading {
        // Check this before using value, which stays 0.0 on overload and would pass for a real
        // zero.
        bool valid = false;   // false for overload and open
        double value = 0.0;   // base unit
        std::string display;  // UTF-8
    };
    using Handler = void (Meter::*)(const ScpiCommand&, MeterReply&);
    struct Route {
        bool common = false;  // a "*" common command
        bool query = false;   // the "?" form
        // The views own no characters, so they must point at text that outlives the table, such as
        // string literals.
        std::vector<std::string_view> path;
        Handler handler = nullptr;
    };
    static const std::vector<Route>& Routes();

    static bool SuffixesAllowed(const Route& route, const ScpiCommand& c);
    MeterReply ExecuteOne(const std::string& text);
    std::string LineEnd() const;
    int Digits() const;
    void Reply(MeterReply& r, const std::string& utf8) const;
    void Acknowledge(MeterReply& r) const;
    // Not const, because a draw advances rng_; MeasureRanged can be const since its caller has
    // already added the noise.
    double Noisy(double v);
    // The function number is the index itself, with no bounds check, so it must lie in 0 to 11.
    double SetPoint(int function) const { return setPoints_[function]; }
    static Reading Forced(const std::string& display);
    Reading MakePrimary();
    Reading MakeSecondary();
    Reading MeasureRanged(int function, double value, bool secondary) const;
    Reading MeasureTemperature(double celsius, double offset) const;
    // The reference points into lastPrimary_, which the next new reading overwrites; copy it if
    // both are needed.
    const Reading& NextPrimary();
    const Reading& NextSecondary();
    void Account(const Reading& r);
    void ResetLimitCounts();
    void SelectFunction(int function);
    void SelectSecondary(int function);

    // Handlers, one per command family.
    void OnIdn(const ScpiCommand&, MeterReply&);
    void OnOdn(const ScpiCommand&, MeterReply&);
    void OnReset(const ScpiCommand&, MeterReply&);
    void OnNothing(const ScpiCommand&, MeterReply&);
    void OnAnswer(const ScpiCommand&, MeterReply&);
    void OnRecordQuery(const ScpiCommand&, MeterReply&);
    void OnRemote(const ScpiCommand&, MeterReply&);
    void OnLocal(const ScpiCommand&, MeterReply&);
    void OnShowQuery(const ScpiCommand&, MeterReply&);
    void OnMeasQuery(const ScpiCommand&, MeterReply&);
    void OnFunctionQuery(const ScpiCommand&, MeterReply&);
    void OnFunction(const ScpiCommand&, MeterReply&);
    void OnConfigure(const ScpiCommand&, MeterReply&);
    void OnAuto(const ScpiCommand&, MeterReply&);
    void OnRange(const ScpiCommand&, MeterReply&);
    void OnRangeQuery(const ScpiCommand&, MeterReply&);
    void OnRate(const ScpiCommand&, MeterReply&);
    void OnRateQuery(const ScpiCommand&, MeterReply&);
    void OnFilter(const ScpiCommand&, MeterReply&);
    void OnImpedance(const ScpiCommand&, MeterReply&);
    void OnBeeper(const ScpiCommand&, MeterReply&);
    void OnThreshold(const ScpiCommand&, MeterReply&);
    void OnThresholdQuery(const ScpiCommand&, MeterReply&);
    void OnTempUnit(const ScpiCommand&, MeterReply&);
    void OnTempShow(const ScpiCommand&, MeterReply&);
    void OnShow(const ScpiCommand&, MeterReply&);
    void OnRunQuery(const ScpiCommand&, MeterReply&);
    void OnCalcState(const ScpiCommand&, MeterReply&);
    void OnCalcFunction(const ScpiCommand&, MeterReply&);
    void OnCalcFunctionQuery(const ScpiCommand&, MeterReply&);
    void OnNullState(const ScpiCommand&, MeterReply&);
    void OnLimit(const ScpiCommand&, MeterReply&);
    void OnLimitAll(const ScpiCommand&, MeterReply&);
    void OnAverageQuery(const ScpiCommand&, MeterReply&);

    MeterState state_;
    // In base units, with temperature in degrees Celsius whatever unit is displayed.
    std::array<double, 12> setPoints_{};
    double noise_ = 1e-4;
    // The fixed seed makes runs repeatable. Primary and secondary readings draw from this one
    // generator, so their order affects the values.
    std::mt19937 rng_{12345};
    std::string forced_;
    std::string forcedSecondary_;
    bool substitutes_ = false;
    bool acknowledge_ = true;
    std::string lineEndOverride_;
    std::string modelName_;
    std::string serial_ = "SIM0001";
    std::vector<StoredRecord> records_;
    std::string recordReply_;
    Reading lastPrimary_;
    // Tells a held reading from the empty initial one, so that a stopped meter still makes its
    // first reading.
    bool havePrimary_ = false;
    Reading lastSecondary_;
    bool haveSecondary_ = false;
};

}  // namespace sim
