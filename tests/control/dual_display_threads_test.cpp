// The Dual button, the Dual list and its poller against the simulated meter.
#include "control/dual_display.h"

#include "acquire/display_state.h"
#include "acquire/function_tables.h"
#include "control_fixture.h"

namespace {

using control_test::ConnectedWindow;
using control_test::Times;
using control_test::operator+;

using Entries = std::vector<std::string>;

// function pressed, then Dual; returns what the Dual press sent.
std::vector<std::string> PressDual(ConnectedWindow& w, int function) {
    EXPECT_TRUE(w.connected);
    w.Click(function);
    w.TakeSent();
    w.Click(IDC_DUAL);
    return w.TakeSent();
}

void OpenDualList(ConnectedWindow& w) {
    auto* list = w.Controls().FindAs<QComboBox>(IDC_DUAL_LIST);
    list->showPopup();
    list->hidePopup();
}

TEST(DualDisplay, DcvOnClass1OffersTheOtherFunctionsAndSwitchesBetweenThem) {
    ConnectedWindow w(sim::Transport::Usb, 1);
    EXPECT_EQ(PressDual(w, IDC_DCV), Times("CALC:STAT OFF", 6) + Times("FUNCtion2 \"VOLTage:AC\"", 6));
    EXPECT_EQ(DualOn.load(), 1);
    EXPECT_EQ(w.Entries(IDC_DUAL_LIST), (Entries{"ACV", "DCI", "ACI"}));
    EXPECT_EQ(w.Controls().GetCurSel(IDC_DUAL_LIST), 0);
    EXPECT_EQ(DualFunctionName, "ACV");
    EXPECT_TRUE(w.Controls().IsEnabled(IDC_DUAL_LIST));
    EXPECT_TRUE(w.Controls().IsEnabled(IDC_DUAL_LABEL));
    EXPECT_TRUE(w.meter.State().secondaryOn);
    EXPECT_EQ(w.meter.State().secondaryFunction, 2);
    EXPECT_TRUE(app_test::PumpUntil([&] { return w.meter.Count("MEAS2:SHOW?") >= 10; }, 10000))
        << "no secondary readings";

    w.Select(IDC_DUAL_LIST, 1);
    EXPECT_EQ(w.TakeSent(), Times("FUNCtion2 \"CURRent:DC\"", 6));
    EXPECT_EQ(SecondaryIndex.load(), 1);
    EXPECT_EQ(DualFunctionName, "DCI");
    EXPECT_EQ(w.meter.State().secondaryFunction, 3);

    // Opening the list shows the table again with its first entry; nothing is sent.
    OpenDualList(w);
    EXPECT_EQ(w.Entries(IDC_DUAL_LIST), (Entries{"ACV", "DCI", "ACI"}));
    EXPECT_EQ(w.Controls().GetCurSel(IDC_DUAL_LIST), 0);
    EXPECT_TRUE(w.TakeSent().empty());
    EXPECT_EQ(w.meter.UnknownCount(), 0);

    // A function button ends the secondary display; the poller keeps running unseen.
    w.Click(IDC_RES);
    EXPECT_EQ(DualOn.load(), 0);
    EXPECT_FALSE(w.Controls().IsEnabled(IDC_DUAL_LIST));
    EXPECT_EQ(control::RunningDualPollers(), 1);
    OpenDualList(w);
    EXPECT_EQ(w.Entries(IDC_DUAL_LIST), (Entries{""}));  // classes 1 and 2: one blank entry
}

// The label drawn, SecondaryIndex and DualFunctionName name the function the meter was last
// sent: a Dual press under another main function names its default; an entry that sends
// nothing (left in the list from the earlier main function) changes none of them.
TEST(DualDisplay, TheNamedSecondaryFunctionIsTheOneLastSent) {
    ConnectedWindow w(sim::Transport::Usb, 1);
    PressDual(w, IDC_DCV);  // ACV, DCI, ACI
    w.Select(IDC_DUAL_LIST, 1);
    ASSERT_EQ(DualFunctionName, "DCI");
    const auto expectNamed = [&](int function, int index, const char* name) {
        EXPECT_EQ(w.meter.State().secondaryFunction, function);
        EXPECT_EQ(SecondaryIndex.load(), index);
        EXPECT_EQ(DualFunctionName, name);
        EXPECT_EQ(acquire::SecondaryLabel(ModelClass, CurrentFunction, SecondaryIndex), name);
    };
    EXPECT_EQ(PressDual(w, IDC_DCI), Times("CALC:STAT OFF", 6) + Times("FUNCtion2 \"VOLTage:DC\"", 6));
    expectNamed(function_code::Dcv, 0, "DCV");
    ASSERT_EQ(w.Entries(IDC_DUAL_LIST), (Entries{"DCV", "ACV", "ACI", "ACV", "DCI", "ACI"}));
    w.Select(IDC_DUAL_LIST, 4);  // "DCI", which a DCI main reading cannot have beside it
    EXPECT_TRUE(w.TakeSent().empty());
    expectNamed(function_code::Dcv, 0, "DCV");
    w.Select(IDC_DUAL_LIST, 5);  // a leftover "ACI" is a choice of DCI after all
    EXPECT_EQ(w.TakeSent(), Times("FUNCtion2 \"CURRent:AC\"", 6));
    expectNamed(function_code::Aci, 2, "ACI");
}

TEST(DualDisplay, AcvOnClass4OffersFrequencyByItsShortNameFirst) {
    ConnectedWindow w(sim::Transport::Usb, 4);
    EXPECT_EQ(PressDual(w, IDC_ACV), Times("CALC:STAT OFF", 6) + Times("FUNCtion2 \"FREQ\"", 6));
    EXPECT_EQ(w.Entries(IDC_DUAL_LIST), (Entries{"Freq"}));
    EXPECT_EQ(DualFunctionName, "Freq");
    w.Select(IDC_DUAL_LIST, 0);
    EXPECT_EQ(w.TakeSent(), Times("FUNCtion2 \"FREQuency\"", 6));
    EXPECT_EQ(w.meter.State().secondaryFunction, 5);
    EXPECT_TRUE(w.meter.State().secondaryOn);
    EXPECT_EQ(w.meter.UnknownCount(), 0);
    // Other functions offer nothing on the small meters: the list stays empty.
    w.Click(IDC_DCV);
    OpenDualList(w);
    EXPECT_TRUE(w.Entries(IDC_DUAL_LIST).empty());
}

// Every press repeats the commands and the list entries, but one poller serves them all.
TEST(DualDisplay, TenPressesLeaveOneDualPoller) {
    ConnectedWindow w(sim::Transport::Usb, 2);
    ASSERT_TRUE(w.connected);
    // The connect's function query lives one cycle; then the main poller runs alone.
    ASSERT_TRUE(app_test::PumpUntil([] { return LivePollerCount() == 1; }, 10000));
    w.Click(IDC_FREQ);
    w.Click(IDC_DUAL);
    const int threads = LivePollerCount();
    EXPECT_EQ(threads, 2);
    EXPECT_EQ(control::RunningDualPollers(), 1);
    w.TakeSent();
    for (int i = 1; i < 10; ++i) w.Click(IDC_DUAL);
    EXPECT_EQ(w.TakeSent().size(), 9u * 12u);
    EXPECT_EQ(LivePollerCount(), threads);
    EXPECT_EQ(control::RunningDualPollers(), 1);
    EXPECT_EQ(w.Controls().GetCount(IDC_DUAL_LIST), 20);
    EXPECT_EQ(DualFunctionName, "ACV");
    // Readings keep coming, one "MEAS2:SHOW?" cycle of five at a time.
    const int before = w.meter.Count("MEAS2:SHOW?");
    EXPECT_TRUE(app_test::PumpUntil([&] { return w.meter.Count("MEAS2:SHOW?") >= before + 10; }, 10000));
    EXPECT_EQ(LivePollerCount(), threads);
}

// A secondary display found on at connect has its poller; the Dual button reuses it.
TEST(DualDisplay, ThePollerStartedAtConnectServesTheButton) {
    ConnectedWindow w(sim::Transport::Usb, 1, [](sim::Simulator& meter) { meter.Execute("FUNCtion2 \"VOLT:AC\""); });
    ASSERT_TRUE(w.connected);
    ASSERT_EQ(DualOn.load(), 1);
    EXPECT_EQ(control::RunningDualPollers(), 1);
    // Polling, and the connect's function query over: the main and the dual poller run.
    ASSERT_TRUE(app_test::PumpUntil([&] { return w.meter.Count("MEAS2:SHOW?") > 0 && LivePollerCount() == 2; }, 10000));
    w.Click(IDC_ACV);
    const int threads = LivePollerCount();
    w.Click(IDC_DUAL);
    EXPECT_EQ(LivePollerCount(), threads);
    EXPECT_EQ(control::RunningDualPollers(), 1);
}

TEST(DualDisplay, PressedWhileStatisticsRunItEndsThemFirst) {
    ConnectedWindow w(sim::Transport::Usb, 1);
    ASSERT_TRUE(w.connected);
    w.Click(IDC_ACV);
    w.Click(IDC_STATISTICS);
    ASSERT_EQ(StatisticsOn.load(), 1);
    w.TakeSent();
    w.window.OnDual();  // the button is disabled in statistics mode; the handler still holds
    EXPECT_EQ(StatisticsOn.load(), 0);
    EXPECT_FALSE(w.Controls().IsEnabled(IDC_MIN));
    EXPECT_EQ(w.TakeSent(), Times("CALC:STAT OFF", 6) + Times("FUNCtion2 \"VOLTage:DC\"", 6));
    EXPECT_EQ(DualOn.load(), 1);
}

}  // namespace
