// The parameter row and Run/Stop against the simulated meter: each selection's commands
// on the wire, its side effects in the window, and the meter's state after it.
#include <functional>

#include "control_fixture.h"

namespace {

using control_test::ConnectedWindow;
using control_test::Times;
using control_test::operator+;

// A range selection on class 1 and 4 sends this switch-off four times before its own command.
// Where the selected position has no range, as with position 8 for Cap, these four are all that is
// expected.
const std::vector<std::string> kSwitchOff = Times("CALC:STAT OFF", 4);

// One selection and what must follow from it. Steps are not independent: each starts from the
// window and meter state the earlier ones left, so inserting or moving one can change what later
// checks prove.
struct Step {
    const char* name;
    // With 0 the step stays on the function an earlier step pressed.
    int function;  // function button pressed first; 0 for none
    int control;   // the combo box selected, or a button clicked
    int position;  // -1 for a click
    // Compared whole and in order, repeats included; an empty list means the selection must send
    // nothing.
    std::vector<std::string> sent;
    // May be nullptr, which makes an empty std::function that RunSteps tests for, since calling an
    // empty one throws.
    std::function<void(ConnectedWindow&, const sim::MeterState&)> check;
};

// Plays the steps in order on one window. The ASSERT leaves only this function, while a failed
// EXPECT lets the remaining steps run.
void RunSteps(ConnectedWindow& w, const std::vector<Step>& steps) {
    ASSERT_TRUE(w.connected);
    for (const Step& s : steps) {
        // Adds the step's name to any failure in this pass of the loop, which would otherwise
        // point only at these shared lines.
        SCOPED_TRACE(s.name);
        if (s.function != 0) {
            w.Click(s.function);
            // Drops what the function button itself sent, so that the comparison below sees the
            // selection's commands alone.
            w.TakeSent();
        }
        if (s.position < 0) w.Click(s.control);
        else w.Select(s.control, s.position);
        EXPECT_EQ(w.TakeSent(), s.sent);
        // The state is read after the commands were taken, so the check sees the meter as this
        // step left it.
        if (s.check) s.check(w, w.meter.State());
    }
    // Checked once for the whole run: a command the meter did not know in any step, function
    // presses included, fails here without a step name.
    EXPECT_EQ(w.meter.UnknownCount(), 0);
    EXPECT_TRUE(w.boxes.texts.empty());
}

// Builds a check for Step that ignores the meter state. The flag is captured by value because the
// returned lambda outlives this call.
auto InputZEnabled(bool enabled) {
    return [enabled](ConnectedWindow& w, const sim::MeterState&) {
        EXPECT_EQ(w.Controls().IsEnabled(IDC_INPUTZ), enabled);
        EXPECT_EQ(w.Controls().IsEnabled(IDC_INPUTZ_LABEL), enabled);
    };
}

// Where a list starts with Auto, the position is the range number: DCV position 3 sends RANge 3.
// Freq, Period and Temp are one off: Period position 4 sends RANge 5, and Temp position 10 sends
// RANge 11. Temp also reuses the speed box for its display and the filter box for its unit, and
// Cont and Diode use the range box for the beeper, where position 0 is on.
TEST(ParameterControls, Class1OverUsb) {
    ConnectedWindow w(sim::Transport::Usb, 1);
    RunSteps(w, {
                    {"DCV speed High", IDC_DCV, IDC_SPEED, 2, Times("RATE F", 6),
                     [](auto&, const sim::MeterState& s) { EXPECT_EQ(s.rate, 'F'); }},
                    {"DCV speed Mid", 0, IDC_SPEED, 1, Times("RATE M", 6), nullptr},
                    {"DCV filter On", 0, IDC_FILTER, 1, Times("FILTer:STATe ON", 6),
                     [](auto&, const sim::MeterState& s) { EXPECT_TRUE(s.filter); }},
                    {"DCV input Z 10G", 0, IDC_INPUTZ, 1, Times("INput:IMPedance:AUTO ON", 6),
                     [](auto&, const sim::MeterState& s) { EXPECT_TRUE(s.impedanceAuto); }},
                    {"DCV 60v", 0, IDC_RANGE, 3, kSwitchOff + Times("RANge 3", 6),
                     [](auto& w, const sim::MeterState& s) {
                         // Position 3 takes Input Z away and position 2, the next step, gives it
                         // back; in this order the second check proves a change and not just a
                         // starting state.
                         InputZEnabled(false)(w, s);
                         // The index is the function, 1 for DCV, and the value is the range number
                         // sent, here 3.
                         EXPECT_EQ(s.range[1], 3);
                     }},
                    {"DCV 6v", 0, IDC_RANGE, 2, kSwitchOff + Times("RANge 2", 6), InputZEnabled(true)},
                    {"DCV Auto", 0, IDC_RANGE, 0, kSwitchOff + Times("AUTO", 6),
                     [](auto& w, const sim::MeterState& s) {
                         InputZEnabled(true)(w, s);
                         // Auto is stored as range 0.
                         EXPECT_EQ(s.range[1], 0);
                     }},
                    {"ACI 10A, the last of four ranges", IDC_ACI, IDC_RANGE, 4, kSwitchOff + Times("RANge 4", 6),
                     [](auto&, const sim::MeterState& s) { EXPECT_EQ(s.range[4], 4); }},
                    {"Freq lowest range", IDC_FREQ, IDC_RANGE, 0, kSwitchOff + Times("RANge 1", 6), nullptr},
                    {"Period 750 V", IDC_PERIOD, IDC_RANGE, 4, kSwitchOff + Times("RANge 5", 6),
                     [](auto&, const sim::MeterState& s) { EXPECT_EQ(s.range[6], 5); }},
                    {"Temp sensor PT100", IDC_TEMP, IDC_RANGE, 10, kSwitchOff + Times("RANge 11", 6),
                     [](auto&, const sim::MeterState& s) { EXPECT_EQ(s.tempSensor, 11); }},
                    {"Temp display Meas Val", 0, IDC_SPEED, 2, Times("TEMPerature:RTD:SHOW MEAS", 6),
                     [](auto&, const sim::MeterState& s) { EXPECT_TRUE(s.tempShowMeas); }},
                    {"Temp display Temp Val", 0, IDC_SPEED, 1, Times("TEMPerature:RTD:SHOW TEMP", 6),
                     [](auto&, const sim::MeterState& s) { EXPECT_FALSE(s.tempShowMeas); }},
                    {"Temp display All", 0, IDC_SPEED, 0, Times("TEMPerature:RTD:SHOW TEMP", 6), nullptr},
                    {"Temp unit Fahrenheit", 0, IDC_FILTER, 2, Times("TEMPerature:RTD:UNIT F", 6),
                     [](auto&, const sim::MeterState& s) { EXPECT_EQ(s.tempUnit, sim::TempUnit::F); }},
                    {"Res relative on", IDC_RES, IDC_REL, 1, Times("CALC:FUNC NULL", 6),
                     [](auto&, const sim::MeterState& s) { EXPECT_EQ(s.calc, sim::CalcFunction::Null); }},
                    {"Res relative off", 0, IDC_REL, 0, Times("CALCulate:STAT OFF", 6),
                     [](auto&, const sim::MeterState& s) { EXPECT_EQ(s.calc, sim::CalcFunction::Off); }},
                    {"Cont beeper off", IDC_CONT, IDC_RANGE, 1, kSwitchOff + Times("SYSTem:BEEPer:STATe OFF", 6),
                     [](auto&, const sim::MeterState& s) { EXPECT_FALSE(s.beeper); }},
                    {"Diode beeper on", IDC_DIODE, IDC_RANGE, 0, kSwitchOff + Times("SYSTem:BEEPer:STATe ON", 6),
                     [](auto&, const sim::MeterState& s) { EXPECT_TRUE(s.beeper); }},
                    {"Diode has no speed", 0, IDC_SPEED, 0, {}, nullptr},
                    {"Cap beyond its list", IDC_CAP, IDC_RANGE, 8, kSwitchOff, nullptr},
                });
}

// Unlike class 1 and 4, a range selection here sends no switch-off first. The last two steps
// belong together: relative can only end a secondary display that the step before turned on.
TEST(ParameterControls, Class3OverUsb) {
    ConnectedWindow w(sim::Transport::Usb, 3);
    RunSteps(w, {
                    {"DCV 1000v, the seventh entry", IDC_DCV, IDC_RANGE, 6, Times("RANge 6", 6),
                     [](auto& w, const sim::MeterState& s) {
                         InputZEnabled(false)(w, s);
                         EXPECT_EQ(s.range[1], 6);
                     }},
                    {"DCV Auto gives back the empty Input Z", 0, IDC_RANGE, 0, Times("AUTO", 6),
                     [](auto& w, const sim::MeterState& s) {
                         InputZEnabled(true)(w, s);
                         // The box is enabled again although its list has no entries on this
                         // class.
                         EXPECT_EQ(w.Controls().GetCount(IDC_INPUTZ), 0);
                     }},
                    {"ACI 10A, a class 3 range", IDC_ACI, IDC_RANGE, 6, Times("RANge 6", 6),
                     [](auto&, const sim::MeterState& s) { EXPECT_EQ(s.range[4], 6); }},
                    {"ACV dual on", IDC_ACV, IDC_DUAL, -1, Times("CALC:STAT OFF", 6) + Times("FUNCtion2 \"FREQ\"", 6),
                     [](auto&, const sim::MeterState&) { EXPECT_EQ(DualOn.load(), 1); }},
                    {"relative on ends the secondary display", 0, IDC_REL, 1, Times("CALC:FUNC NULL", 6),
                     [](auto& w, const sim::MeterState& s) {
                         // Six CALC:FUNC NULL are all that was sent, so both the window's flag and
                         // the meter's secondary display end without a command of their own.
                         EXPECT_EQ(DualOn.load(), 0);
                         EXPECT_TRUE(w.Controls().IsEnabled(IDC_DUAL_LIST));  // no rebuild here
                         EXPECT_FALSE(s.secondaryOn);
                     }},
                });
}

// Input Z stays off even for 1V and Auto, where class 1 enables it, and selecting a filter or
// impedance sends nothing. Lists differ too: ACI 10A is position 6 here but 4 on class 1, and
// PT100 is position 1, sent as RANge 2, instead of position 10, sent as RANge 11.
TEST(ParameterControls, Class4OverUsb) {
    ConnectedWindow w(sim::Transport::Usb, 4);
    RunSteps(
        w,
        {
            {"DCV 1V keeps Input Z off", IDC_DCV, IDC_RANGE, 1, kSwitchOff + Times("RANge 1", 6), InputZEnabled(false)},
            {"DCV Auto keeps Input Z off", 0, IDC_RANGE, 0, kSwitchOff + Times("AUTO", 6), InputZEnabled(false)},
            {"no filter", 0, IDC_FILTER, 1, {}, nullptr},
            {"no input impedance", 0, IDC_INPUTZ, 1, {}, nullptr},
            {"relative on by the null state", 0, IDC_REL, 1, Times("CALC:NULL:STATe ON", 6),
             [](auto&, const sim::MeterState& s) { EXPECT_EQ(s.calc, sim::CalcFunction::Null); }},
            {"relative off", 0, IDC_REL, 0, Times("CALC:NULL:STATe OFF", 6),
             [](auto&, const sim::MeterState& s) { EXPECT_EQ(s.calc, sim::CalcFunction::Off); }},
            {"ACI 10A", IDC_ACI, IDC_RANGE, 6, kSwitchOff + Times("RANge 6", 6), nullptr},
            {"Temp PT100 is sensor 2", IDC_TEMP, IDC_RANGE, 1, kSwitchOff + Times("RANge 2", 6),
             [](auto&, const sim::MeterState& s) { EXPECT_EQ(s.tempSensor, 2); }},
        });
}

// The same commands and counts as over USB. ACI position 5 lies past its four ranges, so the
// switch-offs go out but no RANge follows.
TEST(ParameterControls, Class1OverLan) {
    ConnectedWindow w(sim::Transport::Tcp, 1);
    RunSteps(w, {
                    {"DCV 6v", IDC_DCV, IDC_RANGE, 2, kSwitchOff + Times("RANge 2", 6), nullptr},
                    {"relative on", 0, IDC_REL, 1, Times("CALC:FUNC NULL", 6), nullptr},
                    {"ACI has no fifth range here", IDC_ACI, IDC_RANGE, 5, kSwitchOff, nullptr},
                });
}

// Run/Stop toggles the meter's display; the drawn display follows from TriggerOn.
TEST(ParameterControls, RunStopTwiceStopsAndResumes) {
    ConnectedWindow w(sim::Transport::Usb, 1);
    ASSERT_TRUE(w.connected);
    w.Click(IDC_DCV);
    w.TakeSent();
    w.Click(IDC_STATISTICS);
    w.TakeSent();
    // Without statistics running, the checks after the first Run/Stop would pass even if it ended
    // nothing.
    ASSERT_EQ(StatisticsOn.load(), 1);
    w.Click(IDC_RUN_STOP);
    // Kept until the second press, so that one comparison covers both.
    std::vector<std::string> sent = w.TakeSent();
    EXPECT_EQ(StatisticsOn.load(), 0);
    EXPECT_FALSE(w.Controls().IsEnabled(IDC_MAX));
    EXPECT_EQ(TriggerOn.load(), 0);
    EXPECT_FALSE(w.meter.State().running);
    EXPECT_TRUE(w.ShowsTheMetersReading()) << "the stopped display";
    w.Click(IDC_RUN_STOP);
    sent = sent + w.TakeSent();
    // Each press sends 12 commands, 24 in all. The second sends the switch-off again although
    // statistics already ended with the first.
    EXPECT_EQ(sent, Times("CALC:STAT OFF", 6) + Times("SHOW OFF", 6) + Times("CALC:STAT OFF", 6) + Times("SHOW ON", 6));
    EXPECT_EQ(TriggerOn.load(), 1);
    EXPECT_TRUE(w.meter.State().running);
    // A function button does not resume a stopped meter.
    w.Click(IDC_RUN_STOP);
    // The third press has stopped the meter again, so TriggerOn is 0 before this click and must
    // still be 0 after it.
    w.Click(IDC_ACV);
    EXPECT_EQ(TriggerOn.load(), 0);
}

}  // namespace
