// The Statistics and Math buttons and the dBm/dB choice against the simulated meter, by
// link and class: the commands (acknowledged on class 3 over VISA), the pollers started,
// the readouts and the meter's calculation.
#include "control_fixture.h"

namespace {

using control_test::ConnectedWindow;
using control_test::Times;
using control_test::operator+;

const char* const kOff = "CALC:STAT OFF";
const char* const kAverage = "CALCulate:FUNCTION AVERage";

bool StatisticsButtonBack(ConnectedWindow& w) {
    return app_test::PumpUntil([&] { return w.Controls().IsEnabled(IDC_STATISTICS); }, 5000);
}

struct StatisticsCase {
    const char* name;
    sim::Transport transport;
    int modelClass;
    bool acknowledge;
    std::vector<std::string> on, off;
    int pollers;
};

// Class 3 queries each command and needs no fallback while the meter answers "OK"; a
// meter that does not answer gets one further query.
const StatisticsCase kStatistics[] = {
    {"Usb_Class1", sim::Transport::Usb, 1, true, Times(kOff, 3) + Times(kOff, 6) + Times(kAverage, 6), Times(kOff, 3),
     4},
    {"Usb_Class4", sim::Transport::Usb, 4, true, Times(kOff, 1) + Times(kOff, 1) + Times(kAverage, 1), Times(kOff, 1),
     3},
    {"Usb_Class3", sim::Transport::Usb, 3, true, {kOff, kOff, kAverage}, {kOff}, 3},
    {"Usb_Class3_NoAck", sim::Transport::Usb, 3, false, Times(kOff, 2) + Times(kOff, 2) + Times(kAverage, 2),
     Times(kOff, 2), 3},
    {"Lan_Class2", sim::Transport::Tcp, 2, true, Times(kOff, 3) + Times(kOff, 6) + Times(kAverage, 6), Times(kOff, 3),
     4},
};

class StatisticsButton : public ::testing::TestWithParam<StatisticsCase> {};

TEST_P(StatisticsButton, SwitchesTheMetersStatisticsOnAndOff) {
    const StatisticsCase& c = GetParam();
    ConnectedWindow w(c.transport, c.modelClass, [&](sim::Simulator& m) { m.SetAcknowledge(c.acknowledge); });
    ASSERT_TRUE(w.connected);
    const bool smallOrClass3 = c.modelClass >= 3;
    const bool visa = c.transport != sim::Transport::Tcp;
    DualOn = 1;  // as if the secondary display were on
    // The connect's function query lives for one cycle; then the main poller runs alone.
    ASSERT_TRUE(app_test::PumpUntil([] { return LivePollerCount() == 1; }, 10000));
    const int before = LivePollerCount();

    w.Click(IDC_STATISTICS);
    EXPECT_EQ(w.TakeSent(), c.on);
    EXPECT_EQ(StatisticsOn.load(), 1);
    EXPECT_EQ(DualOn.load(), visa && smallOrClass3 ? 0 : 1);
    EXPECT_EQ(LivePollerCount(), before + c.pollers);
    EXPECT_EQ(w.meter.State().calc, sim::CalcFunction::Average);
    EXPECT_FALSE(w.Controls().IsEnabled(IDC_STATISTICS));
    EXPECT_EQ(w.Controls().IsEnabled(IDC_LIMITS), !smallOrClass3);
    EXPECT_EQ(w.Controls().IsVisible(IDC_SAMPLES), !smallOrClass3);
    EXPECT_EQ(w.Controls().IsVisible(IDC_REL_VALUE), !smallOrClass3);
    for (int id : {IDC_SAMPLES_LABEL, IDC_MAX_LABEL, IDC_MIN_LABEL, IDC_AVER_LABEL, IDC_REL_VALUE_LABEL, IDC_MAX})
        EXPECT_TRUE(w.Controls().IsEnabled(id)) << id;
    EXPECT_EQ(w.Controls().GetText(IDC_SAMPLES_LABEL), "Samples");
    EXPECT_EQ(w.Controls().GetText(IDC_REL_VALUE_LABEL), "Rel value");
    EXPECT_FALSE(w.Controls().IsEnabled(IDC_RANGE));
    // The statistics pollers fill the readouts (in whatever order they get the meter);
    // the button comes back after 500 ms.
    EXPECT_TRUE(app_test::PumpUntil([&] { return control_test::AnyStatisticShown(w); }, 20000));
    ASSERT_TRUE(StatisticsButtonBack(w));
    EXPECT_EQ(w.Controls().IsEnabled(IDC_LIMITS), !smallOrClass3);

    w.Click(IDC_STATISTICS);
    EXPECT_EQ(w.TakeSent(), c.off);
    EXPECT_EQ(StatisticsOn.load(), 0);
    EXPECT_FALSE(w.Controls().IsEnabled(IDC_MAX));
    EXPECT_EQ(w.Controls().GetText(IDC_MAX_LABEL), "Max");
    EXPECT_TRUE(app_test::PumpUntil([&] { return LivePollerCount() == before; }, 10000))
        << "statistics pollers still run";
    EXPECT_EQ(w.meter.UnknownCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Links, StatisticsButton, ::testing::ValuesIn(kStatistics),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StatisticsButtonEdges, PressedAgainWithin500MsDoesNothing) {
    ConnectedWindow w(sim::Transport::Usb, 1);
    ASSERT_TRUE(w.connected);
    w.Click(IDC_STATISTICS);
    w.Click(IDC_STATISTICS);  // disabled: a user's click does not reach the handler
    EXPECT_EQ(StatisticsOn.load(), 1);
    EXPECT_TRUE(StatisticsButtonBack(w));
    EXPECT_EQ(StatisticsOn.load(), 1);
}

TEST(StatisticsButtonEdges, BeforeConnectNoPollerStarts) {
    control_test::CleanProcess clean;
    CVoltaryxv1Dlg window;
    window.Controls().FindAs<QAbstractButton>(IDC_STATISTICS)->click();
    EXPECT_EQ(StatisticsOn.load(), 1);
    EXPECT_EQ(LivePollerCount(), 0);
    EXPECT_TRUE(app_test::PumpUntil([&] { return window.Controls().IsEnabled(IDC_STATISTICS); }, 5000));
    control_test::ResetControlState();
}

struct MathCase {
    const char* name;
    int modelClass;
    bool acknowledge;
    std::vector<std::string> math, dB, dBm;
};

const char* const kDbm = "CALCulate:FUNCtion DBM";
const char* const kDb = "CALCulate:FUNCtion DB";

// The range handler's switch-off comes first, except on class 3 over VISA.
const MathCase kMath[] = {
    {"Class1", 1, true, Times(kOff, 6) + Times(kDbm, 6), Times(kOff, 4) + Times(kDb, 6),
     Times(kOff, 4) + Times(kDbm, 6)},
    {"Class4", 4, true, Times(kOff, 6) + Times(kDbm, 6), Times(kOff, 4) + Times(kDb, 6),
     Times(kOff, 4) + Times(kDbm, 6)},
    {"Class3", 3, true, {kOff, kDbm}, {kDb}, {kDbm}},
    // Without "OK": three further queries for Math, plain writes for the choice.
    {"Class3_NoAck", 3, false, Times(kOff, 4) + Times(kDbm, 4), Times(kDb, 7), Times(kDbm, 5)},
};

class MathButton : public ::testing::TestWithParam<MathCase> {};

TEST_P(MathButton, ChoosesDbmThenDbAndBack) {
    const MathCase& c = GetParam();
    ConnectedWindow w(sim::Transport::Usb, c.modelClass, [&](sim::Simulator& m) { m.SetAcknowledge(c.acknowledge); });
    ASSERT_TRUE(w.connected);
    // Math also ends statistics; on class 3 no function press comes first, as each written
    // switch-off would leave an "OK" for a later query to read.
    CurrentFunction = function_code::Dcv;
    w.Click(IDC_STATISTICS);
    w.TakeSent();
    DualOn = 1;
    w.window.OnMath();
    EXPECT_EQ(w.TakeSent(), c.math);
    EXPECT_EQ(MathOn.load(), 1);
    EXPECT_EQ(StatisticsOn.load(), 0);
    EXPECT_EQ(DualOn.load(), 0);
    EXPECT_FALSE(w.Controls().IsEnabled(IDC_MIN));
    EXPECT_EQ(w.Entries(IDC_RANGE), (std::vector<std::string>{"dBm", "dB"}));
    EXPECT_EQ(w.Controls().GetCurSel(IDC_RANGE), 0);
    EXPECT_EQ(w.Controls().GetText(IDC_RANGE_LABEL), "dB/dBm");
    EXPECT_TRUE(w.Controls().IsEnabled(IDC_RANGE_LABEL));
    EXPECT_TRUE(w.Controls().IsEnabled(IDC_RANGE));
    for (int id : {IDC_SPEED, IDC_FILTER, IDC_INPUTZ, IDC_REL, IDC_DUAL})
        EXPECT_FALSE(w.Controls().IsEnabled(id)) << id;
    EXPECT_EQ(w.meter.State().calc, sim::CalcFunction::Dbm);

    w.Select(IDC_RANGE, 1);
    EXPECT_EQ(w.TakeSent(), c.dB);
    EXPECT_EQ(w.meter.State().calc, sim::CalcFunction::Db);
    w.Select(IDC_RANGE, 0);
    EXPECT_EQ(w.TakeSent(), c.dBm);
    EXPECT_EQ(w.meter.State().calc, sim::CalcFunction::Dbm);
    EXPECT_EQ(MathOn.load(), 1);
    // A function button ends math mode.
    w.Click(IDC_DCV);
    EXPECT_EQ(MathOn.load(), 0);
    EXPECT_EQ(w.meter.UnknownCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Classes, MathButton, ::testing::ValuesIn(kMath),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
