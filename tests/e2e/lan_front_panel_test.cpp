// A person at the bench, over the LAN, with the meter's address given on the command line:
// connects through the dialog with the address it offers, then works the front panel's
// controls, the trend chart with its buttons and its CSV export, and the About box, by
// real clicks and key presses. Checked by the state of the meter and the files written.
#include <algorithm>
#include <string>

#include "app/command_ids.h"
#include "common/control_ids.h"
#include "lan_session.h"

namespace e2e {
namespace {

class LanFrontPanel : public LanDesktopTest {
protected:
    static void SetUpTestSuite() { StartLanSession("lan-front-panel", {"--lan-address", "127.0.0.1"}); }
};

TEST_F(LanFrontPanel, ConnectsWithTheAddressGivenOnTheCommandLine) {
    ASSERT_TRUE(S().Main()) << "the main window did not show";
    const XWindow dialog = OpenViaLan();
    ASSERT_TRUE(dialog);
    ConnectWithOk(dialog);
}

// The front panel on a class 1 meter: what each control set at the meter, by its state.
TEST_F(LanFrontPanel, FunctionButtonsRangeSpeedRunStopDualMathLimitsAndStatistics) {
    sim::Simulator& meter = S().Meter();
    S().PressEachFunctionButton();
    // DCV: a range from the list, a speed from the list.
    S().ChooseFromList(S().Main(), S().Map().MainControl(IDC_RANGE), 1);
    EXPECT_TRUE(WaitFor([&] { return meter.State().range[1] != 0; })) << "no range chosen";
    const char rate = meter.State().rate;
    S().ChooseFromList(S().Main(), S().Map().MainControl(IDC_SPEED), 1);
    EXPECT_TRUE(WaitFor([&] { return meter.State().rate != rate; })) << "no speed chosen";

    S().ClickMain(IDC_RUN_STOP);
    EXPECT_TRUE(WaitFor([&] { return !meter.State().running; }));
    S().ClickMain(IDC_RUN_STOP);
    EXPECT_TRUE(WaitFor([&] { return meter.State().running; }));

    S().ClickMain(IDC_DUAL);
    EXPECT_TRUE(WaitFor([&] { return meter.State().secondaryOn; })) << "Dual did not turn the second display on";
    const int secondary = meter.State().secondaryFunction;
    S().ChooseFromList(S().Main(), S().Map().MainControl(IDC_DUAL_LIST), 1);
    EXPECT_TRUE(WaitFor([&] { return meter.State().secondaryFunction != secondary; }))
        << "no secondary function chosen from the list";

    S().ClickMain(IDC_MATH);
    EXPECT_TRUE(WaitFor([&] { return meter.State().calc != sim::CalcFunction::Off; })) << "Math set nothing";

    S().ClickMain(IDC_LIMITS);
    // The edits take a typed limit once the first limit report has been shown (two groups
    // of polls have passed by then).
    EXPECT_TRUE(meter.WaitForCount("CALC:LIM:ALL?", 12, 60000)) << "Limits are not polled";
    // The high limit, typed over what the field holds.
    S().X().DoubleClick(S().Main().geometry.topLeft() + S().Map().MainControl(IDC_HIGH_LIMIT));
    S().KeyTo(S().Main(), "ctrl+a");
    S().TypeInto(S().Main(), "5");
    EXPECT_TRUE(WaitFor([&] { return meter.State().highLimit == 5.0; })) << "the typed high limit did not arrive";

    S().ClickMain(IDC_STATISTICS);
    EXPECT_TRUE(WaitFor([&] { return meter.State().calc == sim::CalcFunction::Average; }));
    EXPECT_TRUE(WaitFor([&] { return meter.Count("CALCulate:AVERage:AVERage?") > 0; }, 60000))
        << "the statistics are not polled";
    S().ClickMain(IDC_DCV);
    EXPECT_TRUE(WaitFor([&] { return meter.State().calc == sim::CalcFunction::Off && !meter.State().secondaryOn; }));
}

int CsvRows(const std::string& path) {
    const std::string bytes = ReadFile(path);
    return bytes.empty() ? -1 : static_cast<int>(std::count(bytes.begin(), bytes.end(), '\n')) - 1;
}

// Ctrl+T opens the chart; its buttons take the mouse while the main window runs.
TEST_F(LanFrontPanel, TrendChartByCtrlTAndTheViewMenuWithItsButtonsAndCsvExport) {
    const QPoint corner(S().Main().geometry.width() - 10, S().Main().geometry.height() - 10);
    S().ClickIn(S().Main(), corner);
    S().KeyTo(S().Main(), "ctrl+t");
    const XWindow trend = S().X().WaitForWindow("Trend");
    ASSERT_TRUE(trend) << "Ctrl+T opened no Trend window";
    EXPECT_EQ(trend.geometry.size(), S().Map().TrendSize());
    const auto press = [&](const char* caption) {
        S().ClickIn(trend, S().Map().TrendButton(QString::fromLatin1(caption)));
    };
    for (const char* caption : {"Pause", "Pause", "Follow", "Follow", "Autoscale", "Autoscale"}) press(caption);
    const std::string before = S().Dir() + "/before.csv", after = S().Dir() + "/after.csv";
    press("Export CSV...");
    S().SaveAs(before, "Export CSV");
    ASSERT_TRUE(WaitFor([&] { return CsvRows(before) >= 3; })) << ReadFile(before);
    press("Clear");
    press("Export CSV...");
    S().SaveAs(after, "Export CSV");
    ASSERT_TRUE(WaitFor([&] { return CsvRows(after) >= 0; }));
    EXPECT_LT(CsvRows(after), CsvRows(before)) << "Clear kept the readings";
    EXPECT_EQ(ReadFile(after).substr(0, ReadFile(after).find('\n')),
              ReadFile(before).substr(0, ReadFile(before).find('\n')));

    // The chart covers the menu bar: a click on the main window brings that forward. The
    // menu then brings the same chart back, with the keyboard; there is still only one.
    S().ClickIn(S().Main(), corner);
    ASSERT_TRUE(S().X().WaitForFocus(S().Main()));
    S().ChooseMenu(ID_TREND_CHART);
    EXPECT_TRUE(S().X().WaitForFocus(trend)) << "the menu did not bring the chart back";
    EXPECT_EQ(S().X().Windows("Trend").size(), 1U);
    // Moved out of the main window's way, as a person would drag it, so that the next
    // clicks meant for the main window land on it.
    S().X().Move(trend, S().Main().geometry.topRight() + QPoint(20, 0));
}

TEST_F(LanFrontPanel, AboutShowsTheHelpBoxAndF1DoesNothing) {
    // A click on the main window brings it forward, should anything cover its menu bar.
    const QPoint corner(S().Main().geometry.width() - 10, S().Main().geometry.height() - 10);
    S().ClickIn(S().Main(), corner);
    S().ChooseMenu(ID_ABOUT);
    const XWindow help = S().X().WaitForWindow("Help");
    ASSERT_TRUE(help);
    EXPECT_EQ(help.geometry.size(), S().Map().HelpSize());
    S().ClickIn(help, S().Map().HelpOk());
    EXPECT_TRUE(S().X().WaitUntilGone("Help"));

    S().ClickIn(S().Main(), corner);
    S().KeyTo(S().Main(), "F1");
    // Nothing opens: no box, no Help window, within the time a window takes to show.
    EXPECT_FALSE(S().X().WaitForWindow("Help", 1500));
    EXPECT_TRUE(S().NoBoxShown());
}

}  // namespace
}  // namespace e2e
