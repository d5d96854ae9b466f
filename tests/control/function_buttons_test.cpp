// The eleven function buttons against the simulated meter on each link and class: the
// exact commands on the wire, the parameter row they leave, the meter's new state and the
// reading drawn for the new function. One connected window serves all presses of a link.
#include "control_fixture.h"

namespace {

using control_test::ConnectedWindow;
using control_test::Times;
using control_test::operator+;

// Classes written as digits: "1234" every class, "12" classes 1 and 2, "" none.
bool For(const char* classes, int modelClass) {
    return std::string(classes).find(char('0' + modelClass)) != std::string::npos;
}

struct FunctionCase {
    const char* name;
    int button;
    int code;
    std::vector<std::string> block;  // a leading '!' marks a command left out on class 4
    int repeats;
    // Enabled after the press: Range, Speed, Filter, Input Z, Rel, Dual, Math, Limits, Statistics.
    std::array<const char*, 9> enabled;
    std::array<const char*, 4> captions;  // 1040, 1031, 1032, 1034
    std::array<int, 4> rangeCounts;       // by class
    std::array<int, 4> otherCounts;       // Speed, Filter, Input Z, Rel on classes 1, 2 and 4
};

const char* const kDefaults[4] = {"Range", "Speed", "Filter", "Rel"};

const FunctionCase kFunctions[] = {
    {"DCV",
     IDC_DCV,
     1,
     {"CONFigure:VOLTage:DC DEF", "AUTO", "RATE S", "!FILTer:STATe OFF", "!INput:IMPedance:AUTO OFF", "CALC:STAT OFF"},
     4,
     {"1234", "1234", "12", "12", "1234", "12", "1234", "12", "1234"},
     {},
     {6, 6, 7, 6},
     {3, 2, 2, 2}},
    {"ACV",
     IDC_ACV,
     2,
     {"CONFigure:VOLTage:AC DEF", "AUTO", "RATE S"},
     4,
     {"1234", "1234", "", "", "1234", "1234", "1234", "12", "1234"},
     {},
     {6, 6, 6, 6},
     {3, 0, 0, 2}},
    {"DCI",
     IDC_DCI,
     3,
     {"CONFigure:CURRent:DC DEF", "AUTO", "RATE S", "!FILTer:STATe OFF", "CALC:STAT OFF"},
     4,
     {"1234", "1234", "12", "", "1234", "12", "", "12", "1234"},
     {},
     {7, 7, 7, 7},
     {3, 2, 0, 2}},
    {"ACI",
     IDC_ACI,
     4,
     {"CONFigure:CURRent:AC DEF", "AUTO", "RATE S"},
     4,
     {"1234", "1234", "", "", "1234", "1234", "", "12", "1234"},
     {},
     {5, 5, 7, 7},
     {3, 0, 0, 2}},
    {"Freq",
     IDC_FREQ,
     5,
     {"CONFigure:FREQuency", "RANge 1", "CALC:STAT OFF"},
     4,
     {"12", "", "", "", "1234", "12", "", "12", "1234"},
     {},
     {5, 5, 5, 0},
     {0, 0, 0, 2}},
    {"Period",
     IDC_PERIOD,
     6,
     {"CONFigure:PERiod", "RANge 1", "CALC:STAT OFF"},
     4,
     {"12", "", "", "", "1234", "", "", "12", "1234"},
     {},
     {5, 5, 5, 0},
     {0, 0, 0, 2}},
    {"Res",
     IDC_RES,
     7,
     {"CONFigure:RESistance DEF", "AUTO", "RATE S", "CALC:STAT OFF"},
     4,
     {"1234", "1234", "", "", "1234", "", "", "12", "1234"},
     {},
     {8, 8, 7, 8},
     {3, 0, 0, 2}},
    {"Cont",
     IDC_CONT,
     8,
     {"CONFigure:CONTinuity", "SYSTem:BEEPer:STATe ON"},
     4,
     {"1234", "1234", "", "", "", "", "", "", ""},
     {"Beeper", "Threshold"},
     {2, 2, 2, 2},
     {0, 0, 0, 0}},
    {"Diode",
     IDC_DIODE,
     9,
     {"CONFigure:DIODe", "SYSTem:BEEPer:STATe ON"},
     4,
     {"1234", "", "", "", "", "", "", "", ""},
     {"Beeper"},
     {2, 2, 2, 2},
     {0, 0, 0, 0}},
    {"Cap",
     IDC_CAP,
     10,
     {"CONFigure:CAPacitance DEF", "AUTO", "CALC:STAT OFF"},
     4,
     {"1234", "", "", "", "1234", "", "", "12", "1234"},
     {},
     {8, 8, 8, 8},
     {0, 0, 0, 2}},
    {"Temp",
     IDC_TEMP,
     11,
     {"CONFigure:TEMPerature:RTD KITS90", "TEMPerature:RTD:UNIT K", "CONFigure:TEMPerature:RTD KITS90",
      "TEMPerature:RTD:UNIT K", "RANge 1", "RANge 1", "TEMPerature:RTD:SHOW TEMP", "TEMPerature:RTD:SHOW TEMP"},
     2,
     {"1234", "123", "1234", "", "1234", "", "", "12", "1234"},
     {"Load", "Display", "Units", "Rel"},
     {14, 14, 2, 2},
     {3, 3, 0, 2}},
};

std::vector<std::string> ExpectedTranscript(const FunctionCase& f, int modelClass) {
    std::vector<std::string> expected = Times("CALC:STAT OFF", 4);
    if (f.code == function_code::Cont) expected = expected + Times("CONT:THReshold 50", 6);
    for (int n = 0; n < f.repeats; ++n)
        for (const std::string& command : f.block) {
            if (command[0] != '!') expected.push_back(command);
            else if (modelClass != 4) expected.push_back(command.substr(1));
        }
    return expected;
}

void ExpectControls(ConnectedWindow& w, const FunctionCase& f, int c) {
    platform::ControlRegistry& controls = w.Controls();
    const int combos[5] = {IDC_RANGE, IDC_SPEED, IDC_FILTER, IDC_INPUTZ, IDC_REL};
    const int labels[5] = {IDC_RANGE_LABEL, IDC_SPEED_LABEL, IDC_FILTER_LABEL, IDC_INPUTZ_LABEL, IDC_REL_LABEL};
    for (int slot = 0; slot < 5; ++slot) {
        bool combo = For(f.enabled[slot], c), label = combo;
        // The Freq and Period ranges are captioned on class 3; Cap's are not on class 4;
        // Cont's Speed slot is the threshold edit.
        if ((f.code == 5 || f.code == 6) && slot == 0 && c == 3) label = true;
        if (f.code == 10 && slot == 0 && c == 4) label = false;
        if (f.code == 8 && slot == 1) combo = false;
        EXPECT_EQ(controls.IsEnabled(combos[slot]), combo) << "combo of slot " << slot;
        EXPECT_EQ(controls.IsEnabled(labels[slot]), label) << "caption of slot " << slot;
    }
    const int buttons[4] = {IDC_DUAL, IDC_MATH, IDC_LIMITS, IDC_STATISTICS};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(controls.IsEnabled(buttons[i]), For(f.enabled[5 + i], c)) << "button " << buttons[i];
    EXPECT_FALSE(controls.IsEnabled(IDC_DUAL_LIST));
    EXPECT_FALSE(controls.IsEnabled(IDC_DUAL_LABEL));
    const int captioned[4] = {IDC_RANGE_LABEL, IDC_SPEED_LABEL, IDC_FILTER_LABEL, IDC_REL_LABEL};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(controls.GetText(captioned[i]), f.captions[i] != nullptr ? f.captions[i] : kDefaults[i]);
    EXPECT_EQ(controls.GetText(IDC_INPUTZ_LABEL), "Input Z");

    EXPECT_EQ(controls.GetCount(IDC_RANGE), f.rangeCounts[c - 1]);
    const int others[4] = {IDC_SPEED, IDC_FILTER, IDC_INPUTZ, IDC_REL};
    for (int i = 0; i < 4; ++i) {
        // Class 3 has neither filter nor input-impedance lists.
        const bool emptied = c == 3 && ((i == 1 && (f.code == 1 || f.code == 3)) || (i == 2 && f.code == 1));
        EXPECT_EQ(controls.GetCount(others[i]), emptied ? 0 : f.otherCounts[i]) << "list " << others[i];
    }
    for (int id : {IDC_RANGE, IDC_SPEED, IDC_FILTER, IDC_INPUTZ, IDC_REL})
        EXPECT_EQ(controls.GetCurSel(id), controls.GetCount(id) > 0 ? 0 : -1) << "selection of " << id;

    const bool cont = f.code == function_code::Cont;
    EXPECT_EQ(controls.IsVisible(IDC_SPEED), !cont);
    EXPECT_EQ(controls.IsVisible(IDC_HIGH_LIMIT), cont);
    EXPECT_FALSE(controls.IsVisible(IDC_LOW_LIMIT));
    if (cont) EXPECT_EQ(controls.GetText(IDC_HIGH_LIMIT), "50" + control_test::kOhm);
    for (int id : {IDC_SAMPLES_LABEL, IDC_SAMPLES, IDC_REL_VALUE}) EXPECT_FALSE(controls.IsEnabled(id));
}

void ExpectMeterState(const sim::MeterState& s, const FunctionCase& f) {
    EXPECT_EQ(s.function, f.code);
    // Freq and Period select their lowest range; the small meters have no such ranges.
    const bool lowest = (f.code == 5 || f.code == 6) && s.modelClass != 4;
    EXPECT_EQ(s.range[f.code], lowest ? 1 : 0);
    EXPECT_FALSE(s.secondaryOn);
    EXPECT_EQ(s.calc, sim::CalcFunction::Off);
    if (f.code <= 4 || f.code == 7) EXPECT_EQ(s.rate, 'S');
    if (f.code == 1 && s.modelClass != 4) EXPECT_FALSE(s.filter || s.impedanceAuto);
    if (f.code == 8 || f.code == 9) EXPECT_TRUE(s.beeper);
    if (f.code == 8) EXPECT_DOUBLE_EQ(s.contThreshold, 50.0);
    if (f.code == 11) {
        EXPECT_EQ(s.tempSensor, 1);
        EXPECT_EQ(s.tempUnit, sim::TempUnit::K);
        EXPECT_FALSE(s.tempShowMeas);
    }
}

struct LinkCase {
    const char* name;
    sim::Transport transport;
    int modelClass;
    bool drawn;  // whether each press also waits for the new function's reading on the display
};

// LAN and the serial link poll slowly: they are checked on the wire and in the window only.
// (On class 3 every written switch-off leaves an "OK" that a later query reads, so the
// display runs some replies behind; with a steady reading it still shows the new one.)
const LinkCase kLinks[] = {
    {"Usb_Class1", sim::Transport::Usb, 1, true},        {"Usb_Class2", sim::Transport::Usb, 2, true},
    {"Usb_Class3", sim::Transport::Usb, 3, true},        {"Usb_Class4", sim::Transport::Usb, 4, true},
    {"Serial_Class1", sim::Transport::Serial, 1, false}, {"Lan_Class1", sim::Transport::Tcp, 1, false},
    {"Lan_Class2", sim::Transport::Tcp, 2, false},
};

class FunctionButtons : public ::testing::TestWithParam<LinkCase> {};

TEST_P(FunctionButtons, EachPressSendsItsBlockAndRebuildsThePanel) {
    const LinkCase& link = GetParam();
    ConnectedWindow w(link.transport, link.modelClass);
    ASSERT_TRUE(w.connected);
    for (const FunctionCase& f : kFunctions) {
        SCOPED_TRACE(f.name);
        w.Click(f.button);
        EXPECT_EQ(w.TakeSent(), ExpectedTranscript(f, link.modelClass));
        EXPECT_EQ(CurrentFunction.load(), f.code);
        EXPECT_EQ(ContThresholdMode.load(), f.code == function_code::Cont ? 1 : 0);
        EXPECT_EQ(StatisticsOn.load() + LimitsOn.load() + LimitEditsArmed.load() + DualOn.load() + MathOn.load(), 0);
        ExpectControls(w, f, link.modelClass);
        ExpectMeterState(w.meter.State(), f);
        EXPECT_EQ(w.meter.UnknownCount(), 0);
        if (link.drawn) EXPECT_TRUE(w.ShowsTheMetersReading()) << "the display does not show the new reading";
    }
    // Pressed again, a button resends everything; Cont's threshold too, though the edit
    // already holds its text.
    const FunctionCase& cont = kFunctions[function_code::Cont - 1];
    w.Click(IDC_CONT);
    w.TakeSent();
    w.Click(IDC_CONT);
    EXPECT_EQ(w.TakeSent(), ExpectedTranscript(cont, link.modelClass));
    EXPECT_TRUE(w.boxes.texts.empty());
}

INSTANTIATE_TEST_SUITE_P(Links, FunctionButtons, ::testing::ValuesIn(kLinks),
                         [](const auto& info) { return std::string(info.param.name); });

// The lists as the meter classes name their ranges, on the first entries and the ohm sign.
TEST(FunctionButtonLists, RangeEntriesFollowTheModelClass) {
    struct ListCase {
        int modelClass;
        int button;
        std::vector<std::string> entries;
    };
    const std::string ohm = control_test::kOhm;
    const ListCase cases[] = {
        {1, IDC_DCV, {"Auto", "600mv", "6v", "60v", "600v", "1000v"}},
        {2, IDC_DCV, {"Auto", "200mv", "2v", "20v", "200v", "1000v"}},
        {3, IDC_DCV, {"Auto", "50mv", "500mv", "5v", "50v", "500v", "1000v"}},
        {4, IDC_DCV, {"Auto", "100mV", "1V", "10V", "100V", "1000V"}},
        {1, IDC_ACI, {"Auto", "60mA", "600mA", "6A", "10A"}},
        {1, IDC_FREQ, {"600 mV", "6 V", "60 V", "600 V", "750 V"}},
        {3, IDC_PERIOD, {"500mv", "5v", "50v", "500v", "750v"}},
        {1,
         IDC_RES,
         {"Auto", "600" + ohm, "6k" + ohm, "60k" + ohm, "600k" + ohm, "6M" + ohm, "60M" + ohm, "100M" + ohm}},
        {3, IDC_RES, {"Auto", "500" + ohm, "5k" + ohm, "50k" + ohm, "500k" + ohm, "5M" + ohm, "50M" + ohm}},
        {2, IDC_CAP, {"Auto", "2 nF", "20 nF", "200 nF", "2 uF", "20 uF", "200 uF", "10 mF"}},
        {4, IDC_CAP, {"Auto", "50nF", "500nF", "5uF", "50uF", "500uF", "5mF", "50mF"}},
        {3, IDC_TEMP, {"KITS90", "PT100"}},
        {4, IDC_DIODE, {"On", "Off"}},
    };
    control_test::CleanProcess clean;
    CVoltaryxv1Dlg window;
    platform::ControlRegistry& controls = window.Controls();
    for (const ListCase& c : cases) {
        ModelClass = c.modelClass;
        controls.FindAs<QAbstractButton>(c.button)->click();
        std::vector<std::string> shown;
        for (int i = 0; i < controls.GetCount(IDC_RANGE); ++i) shown.push_back(controls.GetItemText(IDC_RANGE, i));
        EXPECT_EQ(shown, c.entries) << "class " << c.modelClass << ", button " << c.button;
    }
    ModelClass = 1;
    controls.FindAs<QAbstractButton>(IDC_TEMP)->click();
    EXPECT_EQ(controls.GetItemText(IDC_FILTER, 1), "\xA1\xE6");
    EXPECT_EQ(controls.GetItemText(IDC_FILTER, 2), "\xA8\x48");
    EXPECT_EQ(controls.GetItemText(IDC_SPEED, 2), "Meas Val");
    EXPECT_EQ(controls.GetItemText(IDC_RANGE, 13), "Cu50");
    control_test::ResetControlState();
}

// Before any connect a press changes the window and the globals and sends nothing.
TEST(FunctionButtonLists, BeforeConnectNothingIsSent) {
    control_test::CleanProcess clean;
    sim::Simulator meter;
    SetLanPortForTest(meter.StartTcp(0));
    CVoltaryxv1Dlg window;
    window.Controls().FindAs<QAbstractButton>(IDC_CONT)->click();
    EXPECT_EQ(CurrentFunction.load(), function_code::Cont);
    EXPECT_EQ(ContThresholdMode.load(), 1);
    EXPECT_EQ(window.Controls().GetText(IDC_RANGE_LABEL), "Beeper");
    app_test::PumpFor(100);
    EXPECT_EQ(meter.Connections(sim::Transport::Tcp), 0);
    EXPECT_TRUE(meter.Transcript().empty());
    control_test::ResetControlState();
}

}  // namespace
