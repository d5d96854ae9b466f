// The meter's dialect as a client on the LAN sees it: identity, display texts per class,
// numbers, function names, state changes, statistics, limits, the record memory.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <string>
#include <vector>

#include "sim/scpi_command.h"
#include "sim/simulator.h"
#include "sim_clients.h"

namespace {

using sim::Simulator;
using sim_test::Endpoint;

// Each test gets its own simulator and its own TCP connection, with commands going over the socket
// while set points, noise and class are set directly on the simulator. Ask returns a reply as
// text; Tell is for commands that give none and waits for the simulator's transcript instead.
// State left by one command is still there for the next within a test, so the order of steps
// matters.
class DialectTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Without noise a reading is exactly its set point, which lets the tests compare whole
        // reply strings.
        sim_.SetNoise(0);
        port_ = sim_.StartTcp(0);
        lan_ = sim_test::ConnectTcp(port_);
        // A fatal failure here makes GoogleTest skip the test body, so no test runs on a
        // connection that was not made.
        ASSERT_TRUE(lan_.ok());
    }
    // The reply line with its line end removed.
    std::string Ask(const std::string& command) {
        // Removes both kinds of line end, since class 1 answers "MEAS?" with LF and class 3 with
        // CR LF. Tests that check the line end itself call LanQuery directly.
        std::string r = sim_test::LanQuery(lan_, command);
        while (!r.empty() && (r.back() == '\n' || r.back() == '\r')) r.pop_back();
        return r;
    }
    // A command without reply, done once the meter has run it.
    void Tell(const std::string& command) {
        // The count is taken before sending: the meter may run the command at once, and a count
        // taken later would wait for a second run that never comes. Counting from here also lets a
        // test send the same command again.
        const int before = sim_.Count(command);
        // The explicit length keeps the NUL that closes the frame; built from the literal alone,
        // the string would stop before it.
        lan_.Send(command + std::string("\r\n\0", 3));
        // A failed ASSERT leaves only this helper. The calling test goes on and is marked as
        // failed.
        ASSERT_TRUE(sim_.WaitForCount(command, before + 1, 2000)) << command;
    }
    // Each command has been run before the next is sent, so a "RANge 1" applies to the function
    // that the command before it configured.
    void SendFirst(const std::vector<std::string>& commands) {
        for (const auto& c : commands) Tell(c);
    }

    Simulator sim_;
    std::uint16_t port_ = 0;
    Endpoint lan_;
};

// The program's dual-display check on a "MEAS?" reply: the first comma at position 5 or
// later and at least three characters between it and the line feed.
bool DualCheck(std::string r) {
    // Traced on "-1.203400E-02,1.000120E+03\n": the comma is at 13, the first 12 characters are
    // dropped, and "2,1.000120E+03\n" has its line feed at 14, so both tests hold. With two
    // characters after the comma the line feed would be at 4 and the check fails.
    const auto lf = r.find('\n');
    // A reply without a line feed becomes empty and so never counts as dual. Callers that got the
    // text from Ask must therefore put the "\n" back.
    r = lf == std::string::npos ? std::string() : r.substr(0, lf + 1);
    const auto comma = r.find(',');
    const long c = comma == std::string::npos ? -1 : static_cast<long>(comma);
    // Positions are signed so that "not found" stays -1. The guard keeps a negative length from
    // turning into a huge unsigned one, which would erase the whole reply.
    if (c - 1 > 0) r.erase(0, static_cast<std::size_t>(c - 1));
    const auto nl = r.find('\n');
    const long n = nl == std::string::npos ? -1 : static_cast<long>(nl);
    return c > 4 && n > 4;
}

TEST(ScpiKeywords, ShortLongAndCase) {
    struct Case {
        const char* token;
        const char* pattern;
        bool match;
    };
    // The capitals of a pattern are its short form. A token matches when it is exactly the short
    // or the whole long form, in any case: "CONF" and "configure" match, "Config" lies between the
    // two and does not. A pattern all in capitals has one form only, so "DB" is not "DBM".
    const Case cases[] = {
        {"CONF", "CONFigure", true},
        {"configure", "CONFigure", true},
        {"Config", "CONFigure", false},
        {"CON", "CONFigure", false},
        {"CONFIGURED", "CONFigure", false},
        {"SYST", "SYSTem", true},
        {"SYS", "SYSTem", false},
        {"DB", "DBM", false},
        {"IN", "INput", true},
        {"INP", "INput", false},
        {"input", "INput", true},
        {"CALCul", "CALCulate", false},
    };
    for (const Case& c : cases) EXPECT_EQ(sim::KeywordMatches(c.token, c.pattern), c.match) << c.token;

    // A leading colon is allowed, and the digit after a word goes into suffixes, so Is compares
    // "meas" and not "meas2".
    const auto cmd = sim::ParseScpi(":meas2:show?");
    ASSERT_TRUE(cmd);
    EXPECT_TRUE(cmd->query);
    EXPECT_TRUE(cmd->Is({"MEASure", "SHOW"}));
    EXPECT_EQ(cmd->suffixes[0], 2);
    const auto fn = sim::ParseScpi("FUNCtion2 \"VOLTage:AC\"");
    ASSERT_TRUE(fn);
    // The quotes around an argument are not part of it.
    EXPECT_EQ(fn->Arg(0), "VOLTage:AC");
    for (const char* bad : {"", "\"open", "ME AS?x\"", "A::B", "*IDN:X?", "\x01\xff"})
        EXPECT_FALSE(sim::ParseScpi(bad)) << bad;
}

TEST_F(DialectTest, IdentityEndsInTheClassDigit) {
    for (int modelClass = 1; modelClass <= 4; ++modelClass) {
        sim_.SetModelClass(modelClass);
        const std::string idn = Ask("*IDN?");
        EXPECT_EQ(idn.substr(idn.size() - 2), "," + std::to_string(modelClass)) << idn;
        // Over the LAN the program looks at the last three characters without a line end:
        // no other class digit may stand there.
        const std::string last3 = idn.substr(idn.size() - 3);
        // Since the reply ends in a comma and the digit, only the character before the comma can
        // break this rule: an identity ending in "1,2" would fail for class 2. For class 4 none of
        // the digits 1 to 3 may appear.
        for (char d = '1'; d <= '3'; ++d) {
            if (d == '0' + modelClass) continue;
            EXPECT_EQ(last3.find(d), std::string::npos) << idn;
        }
        // Class 4 is also recognisable by its model name: these two names must appear for it and
        // for no other class.
        const std::string odn = Ask("*ODN?");
        const bool small = odn.find("QVX3050") != std::string::npos || odn.find("QVX3250") != std::string::npos;
        EXPECT_EQ(small, modelClass == 4) << odn;
    }
    sim_.SetModelName("QVX3050");
    EXPECT_EQ(Ask("*ODN?"), "QVX3050");
}

TEST_F(DialectTest, DisplayTextsPerClassAndEncoding) {
    struct Case {
        int modelClass;
        bool signs;
        std::vector<std::string> setup;
        int function;
        double setPoint;
        std::string expected;
    };
    // The unit sign's bytes depend on the class, and with signs set a single ASCII character ($, #
    // or &) takes their place. Fahrenheit is converted before rounding: 25.3 * 1.8 + 32 = 77.54,
    // shown as 77.5. A value beyond the range reads "overload" for a voltage but "OPEN" for a
    // resistance, and 1e9 is beyond even the largest resistance range.
    const std::vector<Case> cases = {
        {1, false, {"CONFigure:VOLTage:DC DEF", "AUTO"}, 1, -0.012034, "-12.034 mV"},
        {2, false, {"CONFigure:RESistance DEF", "AUTO"}, 7, 1.2345e6, "1.2345 M\xA6\xB8"},
        {2, true, {"CONFigure:RESistance DEF"}, 7, 1.2345e6, "1.2345 M$"},
        {4, false, {"CONFigure:RESistance DEF"}, 7, 99.5, "99.50 \xCE\xA9"},
        {1, false, {"CONFigure:FREQuency", "RANge 1"}, 5, 998.0, "998.000 Hz"},
        {1, false, {"CONFigure:FREQuency"}, 5, 1000.12, "1.00012 kHz"},
        {2, false, {"CONFigure:CAPacitance DEF"}, 10, 1.5e-7, "150.00 nF"},
        {1, false, {"CONFigure:TEMPerature:RTD KITS90", "TEMPerature:RTD:UNIT C"}, 11, 25.3, "25.3 \xA1\xE6"},
        {1, true, {"CONF:TEMP:RTD KITS90", "TEMP:RTD:UNIT C"}, 11, 25.3, "25.3 #"},
        {2, false, {"CONF:TEMP:RTD KITS90", "TEMP:RTD:UNIT F"}, 11, 25.3, "77.5 \xA8\x48"},
        {2, true, {"CONF:TEMP:RTD KITS90", "TEMP:RTD:UNIT F"}, 11, 25.3, "77.5 &"},
        {4, false, {"CONF:TEMP:RTD KITS90", "TEMP:RTD:UNIT C"}, 11, 25.3, "25.3 \xE2\x84\x83"},
        // A fixed range that the value exceeds.
        {1, false, {"CONFigure:VOLTage:DC DEF", "RANge 1"}, 1, 1.0, "overload"},
        {1, false, {"CONFigure:RESistance DEF", "RANge 1"}, 7, 1000.0, "OPEN"},
        {3, false, {"CONFigure:RESistance DEF"}, 7, 1e9, "OPEN"},
        {2, false, {"CONFigure:CURRent:DC DEF", "RANge 2"}, 3, 0.0012345, "1.2345 mA"},
    };
    for (const Case& c : cases) {
        sim_.SetModelClass(c.modelClass);
        sim_.SetSignSubstitutes(c.signs);
        // A set point belongs to a function code, not to the function in use, so it can be set
        // before the commands select that function.
        sim_.SetSetPoint(c.function, c.setPoint);
        SendFirst(c.setup);
        EXPECT_EQ(Ask("MEAS1:SHOW?"), c.expected) << "class " << c.modelClass << " " << c.setup[0];
    }
}

TEST_F(DialectTest, ForcedReadingsAndPlainNumbers) {
    EXPECT_EQ(Ask("MEAS?"), "-1.203400E-02");
    struct Case {
        const char* display;
        const char* number;
    };
    // The plain number is worked out from the display text, prefix included: "-12.034 mV" gives
    // -0.012034 and "1.2345 MΩ" gives 1.2345e6. Both out-of-range texts become 9.9E+37, so "MEAS?"
    // alone cannot tell them apart.
    for (const Case c :
         {Case{"overload", "9.900000E+37"}, Case{"OPEN", "9.900000E+37"}, Case{"9.9E+37 V", "9.900000E+37"},
          Case{"-12.034 mV", "-1.203400E-02"}, Case{"1.2345 MΩ", "1.234500E+06"}}) {
        sim_.ForceReading(c.display);
        EXPECT_EQ(Ask("MEAS?"), c.number) << c.display;
    }
    sim_.ForceReading("9.9E+37 V");
    // The display query returns the forced text unchanged, where "MEAS?" reformats it as a number.
    EXPECT_EQ(Ask("MEAS1:SHOW?"), "9.9E+37 V");
    // "SYST:REM" has no reply and leaves no empty field; the two replies that do exist are joined
    // by a semicolon.
    EXPECT_EQ(Ask("SYST:REM;MEAS?;*ODN?"), "9.900000E+37;QVX7150");  // several in one line
    sim_.ForceReading("");
    EXPECT_EQ(Ask("MEAS1:SHOW?"), "-12.034 mV");
}

TEST_F(DialectTest, FunctionNamesAfterConfigure) {
    struct Case {
        const char* configure;
        const char* name;
    };
    // The order of the rows is part of the test: code counts up from 1 with each row, so "RES",
    // the seventh, must give function 7. A row inserted elsewhere shifts all codes after it.
    const Case cases[] = {
        {"CONFigure:VOLTage:DC DEF", "\"VOLT\""},
        {"conf:volt:ac def", "\"VOLT AC\""},
        {"CONFigure:CURRent:DC DEF", "\"CURR\""},
        {"CONF:CURR:AC DEF", "\"CURR AC\""},
        {"CONFigure:FREQuency", "\"FREQ\""},
        {"CONFigure:PERiod", "\"PER\""},
        {"CONFigure:RESistance DEF", "\"RES\""},
        {"CONFigure:CONTinuity", "\"CONT\""},
        {"CONFigure:DIODe", "\"DIOD\""},
        {"CONFigure:CAPacitance DEF", "\"CAP\""},
        {"CONFigure:TEMPerature:RTD KITS90", "\"TEMP\""},
    };
    int code = 1;
    for (const Case& c : cases) {
        Tell(c.configure);
        // The "/r/n" is four plain characters, not an escaped line end, and the meter must still
        // recognise the query.
        EXPECT_EQ(Ask("FUNCtion?/r/n"), c.name);
        EXPECT_EQ(sim_.State().function, code++);
    }
}

TEST_F(DialectTest, SecondaryDisplay) {
    EXPECT_EQ(Ask("FUNC2?"), "\"NONE\"");
    // Ask has removed the line feed that DualCheck needs, so it is added again; the check then
    // fails for want of a comma and not of a line end.
    EXPECT_FALSE(DualCheck(Ask("MEAS?") + "\n"));
    struct Case {
        const char* command;
        const char* name;
    };
    // Long and short names are both accepted, while the query answers with the short one, without
    // its colon: "VOLTage:AC" comes back as "VOLT AC".
    for (const Case c : {Case{"FUNCtion2 \"VOLTage:AC\"", "\"VOLT AC\""}, Case{"FUNCtion2 \"CURRent:DC\"", "\"CURR\""},
                         Case{"FUNCtion2 \"CURRent:AC\"", "\"CURR AC\""}, Case{"FUNCtion2 \"FREQ\"", "\"FREQ\""},
                         Case{"FUNCtion2 \"VOLTage:DC\"", "\"VOLT\""}}) {
        Tell(c.command);
        EXPECT_EQ(Ask("FUNC2?"), c.name);
    }
    Tell("FUNCtion2 \"FREQuency\"");
    const std::string both = Ask("MEAS?");
    EXPECT_EQ(both, "-1.203400E-02,1.000120E+03");
    EXPECT_TRUE(DualCheck(both + "\n"));
    EXPECT_EQ(Ask("MEAS2:SHOW?"), "1.00012 KHz");  // upper-case K, as the secondary parser reads it
    sim_.SetModelClass(3);
    EXPECT_EQ(Ask("MEAS2:SHOW?"), "1000.12 HZ");
    Tell("CONFigure:VOLTage:AC DEF");  // a new function ends the secondary display
    EXPECT_FALSE(sim_.State().secondaryOn);
    EXPECT_EQ(Ask("MEAS?").find(','), std::string::npos);
}

TEST_F(DialectTest, CommandsChangeState) {
    using sim::MeterState;
    struct Case {
        std::vector<std::string> commands;
        // A plain function pointer is enough because the lambdas capture nothing; one with a
        // capture would not compile here.
        bool (*holds)(const MeterState&);
    };
    // The rows run in order on one meter and build on each other. "AUTO" takes back the range 3
    // chosen just before, and "RANge 9" must then leave the 0 that stands for automatic. The range
    // array is indexed by function code, so range[1] belongs to DCV. Moving a row can make it
    // fail, or pass without having changed anything.
    const std::vector<Case> cases = {
        {{"CONFigure:VOLTage:DC DEF", "RANge 3"}, [](const MeterState& s) { return s.range[1] == 3; }},
        {{"AUTO"}, [](const MeterState& s) { return s.range[1] == 0; }},
        {{"RANge 9"}, [](const MeterState& s) { return s.range[1] == 0; }},  // no such range
        {{"RATE M"}, [](const MeterState& s) { return s.rate == 'M'; }},
        {{"rate f"}, [](const MeterState& s) { return s.rate == 'F'; }},
        {{"FILTer:STATe ON"}, [](const MeterState& s) { return s.filter; }},
        {{"INput:IMPedance:AUTO ON"}, [](const MeterState& s) { return s.impedanceAuto; }},
        {{"SYSTem:BEEPer:STATe OFF"}, [](const MeterState& s) { return !s.beeper; }},
        {{"CONT:THReshold 60"}, [](const MeterState& s) { return s.contThreshold == 60.0; }},
        {{"CONFigure:TEMPerature:RTD KITS90", "RANge 11"},
         [](const MeterState& s) { return s.function == 11 && s.tempSensor == 11; }},
        {{"CONFigure:TEMPerature:RTD Cu50"}, [](const MeterState& s) { return s.tempSensor == 14; }},
        {{"CONFigure:TEMPerature:RTD C"}, [](const MeterState& s) { return s.tempSensor == 14; }},
        {{"TEMPerature:RTD:UNIT F"}, [](const MeterState& s) { return s.tempUnit == sim::TempUnit::F; }},
        {{"TEMPerature:RTD:SHOW MEAS"}, [](const MeterState& s) { return s.tempShowMeas; }},
        {{"SHOW OFF"}, [](const MeterState& s) { return !s.running; }},
        {{"SHOW ON"}, [](const MeterState& s) { return s.running; }},
        {{"SYSTem:LOCal"}, [](const MeterState& s) { return !s.remote; }},
        {{"SYStem:Remote"}, [](const MeterState& s) { return s.remote; }},
        {{"SYST:LOC"}, [](const MeterState& s) { return !s.remote; }},
        {{"syst:rem"}, [](const MeterState& s) { return s.remote; }},
        {{"CONFigure:VOLTage:DC DEF", "CALC:FUNC NULL"},
         [](const MeterState& s) { return s.calc == sim::CalcFunction::Null; }},
        {{"CALCulate:STAT OFF"}, [](const MeterState& s) { return s.calc == sim::CalcFunction::Off; }},
        {{"CALC:NULL:STATe ON"}, [](const MeterState& s) { return s.calc == sim::CalcFunction::Null; }},
        {{"CALC:NULL:STATe OFF"}, [](const MeterState& s) { return s.calc == sim::CalcFunction::Off; }},
        {{"CALCulate:FUNCtion DBM"}, [](const MeterState& s) { return s.calc == sim::CalcFunction::Dbm; }},
        {{"CALCulate:FUNCtion DB"}, [](const MeterState& s) { return s.calc == sim::CalcFunction::Db; }},
        {{"CALCulate:FUNCTION AVERage"}, [](const MeterState& s) { return s.calc == sim::CalcFunction::Average; }},
        {{"CALC:STAT OFF"}, [](const MeterState& s) { return s.calc == sim::CalcFunction::Off; }},
    };
    for (const Case& c : cases) {
        SendFirst(c.commands);
        EXPECT_TRUE(c.holds(sim_.State())) << c.commands.back();
    }
}

// The ranges behind "RANge n" per function and class: how many there are, and the full
// scale of the first and the last (a set point on it fits, one 1 % above does not).
TEST(MeterRanges, RangeListsPerClass) {
    // The arrays hold one entry per model class, at index class - 1. A top left at zero means that
    // no full scale is checked for that function.
    struct Row {
        const char* configure;
        int function;
        std::array<int, 4> count;
        std::array<double, 4> first;
        std::array<double, 4> top;
    };
    const Row rows[] = {
        {"CONFigure:VOLTage:DC DEF", 1, {5, 5, 6, 5}, {0.6, 0.2, 0.05, 0.1}, {1000, 1000, 1000, 1000}},
        {"CONFigure:VOLTage:AC DEF", 2, {5, 5, 5, 5}, {0.6, 0.2, 0.5, 0.5}, {750, 750, 750, 750}},
        {"CONFigure:CURRent:DC DEF", 3, {6, 6, 6, 6}, {600e-6, 200e-6, 500e-6, 100e-6}, {10, 10, 10, 10}},
        {"CONFigure:CURRent:AC DEF", 4, {4, 4, 6, 6}, {60e-3, 20e-3, 500e-6, 500e-6}, {10, 10, 10, 10}},
        {"CONFigure:FREQuency", 5, {5, 5, 5, 0}, {}, {}},
        {"CONFigure:PERiod", 6, {5, 5, 5, 0}, {}, {}},
        {"CONFigure:RESistance DEF", 7, {7, 7, 6, 7}, {600, 200, 500, 100}, {100e6, 100e6, 50e6, 100e6}},
        {"CONFigure:CAPacitance DEF", 10, {7, 7, 7, 7}, {2e-9, 2e-9, 50e-9, 50e-9}, {10e-3, 10e-3, 50e-3, 50e-3}},
        {"CONFigure:TEMPerature:RTD KITS90", 11, {14, 14, 2, 2}, {}, {}},
    };
    for (int modelClass = 1; modelClass <= 4; ++modelClass) {
        // A new simulator per class, so no range or function chosen under one class is carried
        // into the next. Commands go straight to Execute, without a socket.
        Simulator sim;
        sim.SetNoise(0);
        sim.SetModelClass(modelClass);
        for (const Row& row : rows) {
            const int n = row.count[static_cast<std::size_t>(modelClass - 1)];
            const std::string where = std::string(row.configure) + " class " + std::to_string(modelClass);
            auto selected = [&] {
                const sim::MeterState s = sim.State();
                // For temperature, "RANge n" picks the sensor instead of a range, so the selection
                // is read from another field.
                return row.function == 11 ? s.tempSensor : s.range[static_cast<std::size_t>(row.function)];
            };
            sim.Execute(row.configure);
            // With a count of 0, as for frequency in class 4, this sends "RANge 0" and the next
            // step "RANge 1"; the selection must stay 0 through both.
            sim.Execute("RANge " + std::to_string(n));
            EXPECT_EQ(selected(), row.function == 11 ? std::max(n, 1) : n) << where;
            sim.Execute("RANge " + std::to_string(n + 1));  // one past the list: ignored
            EXPECT_EQ(selected(), row.function == 11 ? std::max(n, 1) : n) << where;
            const double top = row.top[static_cast<std::size_t>(modelClass - 1)];
            if (top == 0) continue;
            const double first = row.first[static_cast<std::size_t>(modelClass - 1)];
            // Both ends of the list are tried. For DCV in class 1, range 1 must show 0.6 and
            // refuse 0.606, and range 5 must show 1000 and refuse 1010. This catches a list with
            // the right length but the wrong scales.
            for (const auto& [range, fullScale] : {std::pair{1, first}, std::pair{n, top}}) {
                sim.Execute("RANge " + std::to_string(range));
                sim.SetSetPoint(row.function, fullScale);
                const std::string fits = sim.Execute("MEAS1:SHOW?");
                EXPECT_TRUE(fits != "overload" && fits != "OPEN") << where << " range " << range << ": " << fits;
                sim.SetSetPoint(row.function, fullScale * 1.01);
                const std::string over = sim.Execute("MEAS1:SHOW?");
                EXPECT_TRUE(over == "overload" || over == "OPEN") << where << " range " << range << ": " << over;
            }
        }
    }
}

TEST_F(DialectTest, RelativeAndMathChangeTheReading) {
    // Switching relative on takes the present reading as the offset, so the same set point now
    // reads zero, still in its own unit.
    Tell("CALC:FUNC NULL");
    EXPECT_EQ(Ask("MEAS1:SHOW?"), "0.000 mV");
    Tell("CALCulate:STAT OFF");
    // This voltage gives round figures: 0.7746 V across 600 ohm is 1 mW, hence 0 dBm, and 20 *
    // log10(0.7746) is -2.218 dB relative to 1 V.
    sim_.SetSetPoint(1, 0.7746);
    Tell("CALCulate:FUNCtion DBM");
    EXPECT_EQ(Ask("MEAS1:SHOW?"), "0.000 dBm");
    Tell("CALCulate:FUNCtion DB");
    EXPECT_EQ(Ask("MEAS1:SHOW?"), "-2.218 dB");
    // Relative on Temp: the offset is the reading in the unit shown.
    SendFirst({"CONF:TEMP:RTD KITS90", "TEMP:RTD:UNIT F", "CALC:FUNC NULL"});
    EXPECT_EQ(Ask("MEAS1:SHOW?"), "0.0 \xA8\x48");
    // The offset taken above is 77.54, and 35.3 converts to 95.54, which leaves 18.0. An offset
    // kept in Celsius would give 70.2 instead.
    sim_.SetSetPoint(11, 35.3);
    EXPECT_EQ(Ask("MEAS1:SHOW?"), "18.0 \xA8\x48");
}

TEST_F(DialectTest, StoppedMeterRepeatsItsReading) {
    // Noise is needed here: without it a running meter would repeat its reading too, and the
    // comparisons would prove nothing.
    sim_.SetNoise(0.01);
    Tell("FUNCtion2 \"VOLTage:AC\"");
    Tell("SHOW OFF");
    const std::string frozen = Ask("MEAS1:SHOW?");
    const std::string frozen2 = Ask("MEAS2:SHOW?");
    const std::string both = Ask("MEAS?");
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(Ask("MEAS1:SHOW?"), frozen);
        EXPECT_EQ(Ask("MEAS2:SHOW?"), frozen2);
        EXPECT_EQ(Ask("MEAS?"), both);
    }
    Tell("SHOW ON");
    // Two noisy readings may round to the same text by chance, so up to ten are tried before the
    // meter counts as still stopped.
    bool changed = false;
    for (int i = 0; i < 10 && !changed; ++i) changed = Ask("MEAS1:SHOW?") != frozen;
    EXPECT_TRUE(changed);
}

TEST_F(DialectTest, StatisticsOfTheReadingsSinceSwitchedOn) {
    Ask("MEAS?");  // before statistics: not counted
    Tell("CALCulate:FUNCTION AVERage");
    // A display query takes a reading just as "MEAS?" does, so each pass adds one. The largest
    // value is not the last, so a maximum that merely follows the newest reading would show 2.
    for (double v : {1.0, 3.0, 2.0}) {
        sim_.SetSetPoint(1, v);
        Ask("MEAS1:SHOW?");
    }
    sim_.ForceReading("overload");  // no value: not counted
    Ask("MEAS?");
    // The statistics queries take no reading of their own, or the count would move past 3 as they
    // are asked.
    EXPECT_EQ(Ask("CALCulate:AVERage:COUNt?/r/n"), "3");
    EXPECT_EQ(Ask("CALCulate:AVERage:MINimum?/r/n"), "1.000000E+00");
    EXPECT_EQ(Ask("CALCulate:AVERage:MAXimum?"), "3.000000E+00");
    EXPECT_EQ(Ask("CALCulate:AVERage:AVERage?"), "2.000000E+00");
    // Switching off and on again starts from zero; the earlier three readings are not kept.
    Tell("CALC:STAT OFF");
    Tell("CALCulate:FUNCTION AVERage");
    EXPECT_EQ(Ask("CALCulate:AVERage:COUNt?"), "0");
}

TEST_F(DialectTest, LimitReportFromLimitsAndReadings) {
    Tell("CALCulate:LIMit:LOWer 1.000");
    Tell("CALCulate:LIMit:UPPer 2.500");
    // 0.5 falls below the lower limit and 3.0 above the upper one, giving one low and one high.
    // The verdict follows the latest reading, 2.0, and is PASS in spite of both.
    for (double v : {0.5, 1.5, 3.0, 2.0}) {
        sim_.SetSetPoint(1, v);
        Ask("MEAS1:SHOW?");
    }
    EXPECT_EQ(Ask("CALC:LIM:ALL?"), "1.000000E+00,2.500000E+00,PASS,1,1");
    sim_.SetSetPoint(1, 0.1);
    Ask("MEAS?");
    EXPECT_EQ(Ask("CALC:LIM:ALL?"), "1.000000E+00,2.500000E+00,LOW,2,1");
    Tell("CALC:STAT OFF");
    // Switching off clears the counts and the LOW verdict but keeps the two limits.
    EXPECT_EQ(Ask("CALC:LIM:ALL?"), "1.000000E+00,2.500000E+00,PASS,0,0");
}

// The export's reading of the record memory: "start" before the first colon, "end\r\n"
// at the end, N, then three fields per record.
TEST_F(DialectTest, RecordMemoryFraming) {
    sim_.SetRecordCount(0);
    // LanQuery is used directly because the line end belongs to the framing under test. An empty
    // memory still sends its count and both markers.
    EXPECT_EQ(sim_test::LanQuery(lan_, "INT:RECORD?"), "start:0,end\r\n");

    sim_.SetRecords({{"DCV", "1.2345", "V"}, {"ACV", "9.9E+37", "overload"}});
    EXPECT_EQ(sim_test::LanQuery(lan_, "INT:RECORD?"), "start:2,DCV,1.2345,V,ACV,9.9E+37,overload,end\r\n");

    sim_.SetModelClass(3);
    sim_.SetRecordCount(3000);
    const std::string all = sim_test::LanQuery(lan_, "INT:RECORD?", 5000);
    ASSERT_GT(all.size(), 5u);
    EXPECT_EQ(all.substr(0, 6), "start:");
    EXPECT_EQ(all.substr(all.size() - 5), "end\r\n");
    // Drops the 6 characters of "start:" and the 5 of "end\r\n", 11 together. What remains is the
    // count followed by the fields, with a comma after the last one as well.
    const std::string body = all.substr(6, all.size() - 11);
    EXPECT_EQ(std::stoi(body), 3000);
    std::vector<std::string> fields;
    // Starts behind the count's comma so that the count is not taken as a field. The comma after
    // the last field is what lets the loop collect that field too.
    std::size_t pos = body.find(',') + 1;
    for (std::size_t next; (next = body.find(',', pos)) != std::string::npos; pos = next + 1)
        fields.push_back(body.substr(pos, next - pos));
    ASSERT_EQ(fields.size(), 3u * 3000);
    int overloads = 0, opens = 0;
    // Index 2 is the third field of the first record, where an out-of-range record has "overload"
    // or "open" in place of a unit.
    for (std::size_t i = 2; i < fields.size(); i += 3) {
        overloads += fields[i] == "overload";
        opens += fields[i] == "open";
    }
    EXPECT_GT(overloads, 0);
    EXPECT_GT(opens, 0);
    sim_.SetRecordCount(5000);  // more than the memory holds
    EXPECT_EQ(std::stoi(sim_test::LanQuery(lan_, "INT:RECORD?", 5000).substr(6)), 3000);
}

TEST_F(DialectTest, ClassThreeAcknowledgesOnlyInAnsweringMode) {
    sim_.SetModelClass(3);
    // 13 characters of command plus CR, LF and NUL make 16. The length must be changed together
    // with the text.
    lan_.Send(std::string("CALC:STAT OFF\r\n\0", 16));
    // An "OK" sent for the command before would arrive first and be read as the identity, so the
    // prefix shows that none was sent.
    EXPECT_EQ(sim_test::LanQuery(lan_, "*IDN?").substr(0, 3), "QVX");  // nothing queued before
    Tell("int:answer");
    EXPECT_TRUE(sim_.State().answering);
    for (const char* acked :
         {"CALC:STAT OFF", "CALCulate:FUNCTION AVERage", "CALCulate:FUNCtion DBM", "CALCulate:FUNCtion DB"})
        EXPECT_EQ(sim_test::LanQuery(lan_, acked), "OK\r\n") << acked;
    EXPECT_EQ(sim_test::LanQuery(lan_, "CALC:STAT OFF"), "OK\r\n");
    EXPECT_EQ(sim_test::LanQuery(lan_, "MEAS?"), "-1.203400E-02\r\n");
    sim_.SetAcknowledge(false);
    // With acknowledging off the meter stays in answering mode but must send no "OK"; one would
    // turn up in place of the number on the next line.
    lan_.Send(std::string("CALC:STAT OFF\r\n\0", 16));
    EXPECT_EQ(sim_test::LanQuery(lan_, "MEAS?"), "-1.203400E-02\r\n");
    sim_.SetAcknowledge(true);

    sim_.SetModelClass(1);
    // Class 1 takes the same command yet never acknowledges, and its reply ends in LF alone.
    Tell("int:answer");
    lan_.Send(std::string("CALC:STAT OFF\r\n\0", 16));
    EXPECT_EQ(sim_test::LanQuery(lan_, "MEAS?"), "-1.203400E-02\n");
}

TEST_F(DialectTest, UnknownCommandsAreIgnoredNeverAnswered) {
    const std::vector<std::string> junk = {"FOO:BAR?",          "MEAS3:SHOW?",  "RANge xyz",
                                           "\"open quote",      "FUNC3?",       "MEAS0?",
                                           "CONF2:VOLT:DC DEF", "SYST:REM2",    "CONFIG:VOLTage:DC DEF",
                                           "CALCul:STAT OFF",   "\x01\xff\xfe", "CONF:NOTHING",
                                           "*IDN:X?",           "SHOW MAYBE",   std::string(70000, 'A')};
    // These lines are sent without waiting, as no reply is due. The identity query after them
    // serves as the barrier: they share one connection, so its answer comes once the lines before
    // it are handled, and a reply to any of them would show up in its place.
    for (const auto& j : junk) lan_.Send(j + std::string("\r\n\0", 3));
    EXPECT_EQ(Ask("*IDN?").substr(0, 15), "QVX Instruments");
    // Of the 15 entries 14 are counted as unknown.
    EXPECT_EQ(sim_.UnknownCount(), static_cast<int>(junk.size()) - 1);  // the overlong one is cut
    int unknown = 0;
    for (const auto& e : sim_.Transcript()) unknown += e.known ? 0 : 1;
    EXPECT_EQ(unknown, sim_.UnknownCount());
}

}  // namespace

namespace {

// Commands made of pieces of the vocabulary, odd numbers, quotes and random bytes: the
// meter may not understand them, but it never fails, and it still answers afterwards.
TEST(MeterRobustness, MangledCommandsNeverBreakIt) {
    // Among the pieces are numbers meant to strain parsing: "1e999" is too large for a double and
    // "99999999999" for a 32-bit integer.
    const std::vector<std::string> pieces = {
        "CONF",  ":",    "VOLT", "AC",          "MEAS",   "2",   "?",        " ",    ",",        "\"",   "RANge",
        "1e999", "-5",   "NaN",  "99999999999", "CALC",   "LIM", "UPP",      "FUNC", "TEMP:RTD", "Cu50", "*",
        "IDN",   "SHOW", "ON",   "INT",         "RECORD", "DEF", "\xa6\xb8", "\x01", "\xff",     "/r/n", ";"};
    // The fixed seed gives the same commands on each run, so a failure can be repeated. Taking
    // remainders of the raw generator keeps this true across standard libraries, whose
    // distributions may differ. Adding or moving a call to rng changes all commands after it.
    std::mt19937 rng(7);
    sim::Simulator sim;
    for (int i = 0; i < 5000; ++i) {
        std::string cmd;
        const int n = 1 + static_cast<int>(rng() % 8);
        for (int k = 0; k < n; ++k) {
            // About one piece in five is a single random byte, which can also be a NUL or a line
            // end inside the command.
            if (rng() % 5 == 0) cmd += static_cast<char>(rng() % 256);
            else cmd += pieces[rng() % pieces.size()];
        }
        // The class changes before each command while the rest of the state carries over, so
        // commands also meet settings made under another class.
        sim.SetModelClass(1 + static_cast<int>(rng() % 4));
        (void)sim.Execute(cmd);
    }
    // Only the class is set back; whatever else the 5000 commands changed stays, and the identity
    // must still come out whole.
    sim.SetModelClass(1);
    EXPECT_EQ(sim.Execute("*IDN?").substr(0, 15), "QVX Instruments");
}

}  // namespace
