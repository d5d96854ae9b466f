// The Trend window through the real main window against the simulated meter: opened from
// View > Trend chart, it draws the readings the meter sent with their statistics, the
// secondary reading on its own axis, overloads as gaps; the wire traffic is the same
// whether it is open or not.
#include <gtest/gtest.h>

#include <qcustomplot.h>
#include <QAction>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTest>
#include <cmath>
#include <fstream>

#include "app/command_ids.h"
#include "common/codes.h"
#include "meter_session.h"
#include "sim/reading_format.h"
#include "support/test_paths.h"
#include "trend/chart/trend_window.h"
#include "trend/si_format.h"

namespace {

using trend_test::MeterSession;

// The user's zoom onto the readings so far, which the picture then shows across its width.
void ZoomToReadings(TrendWindow* chart) {
    const trend::TrendSeries& main = trend::Store().Main();
    chart->SetFollowing(false);
    chart->Plot()->xAxis->setRange(main.At(main.First()).t, main.At(main.End() - 1).t);
    chart->Refresh();
}

void SaveScreenshot(TrendWindow* chart, const char* name) {
    ZoomToReadings(chart);
    chart->Plot()->replot();  // now, not at the next turn of the event loop
    QWidget* w = chart;
    const QString path = QString::fromStdString(test_support::ScreenshotDir()) + "/" + name;
    EXPECT_TRUE(w->grab().save(path)) << path.toStdString();
}

TrendWindow* OpenChart(CVoltaryxv1Dlg& window) {
    window.MenuItem(ID_TREND_CHART)->trigger();
    return window.Trend();
}

TEST(TrendWindow, ViewMenuOpensOneTrendWindowAndBringsItBack) {
    app_test::App();
    CVoltaryxv1Dlg window;
    QAction* item = window.MenuItem(ID_TREND_CHART);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(window.Popup(2)->title(), "View");
    EXPECT_EQ(window.Popup(2)->actions().value(0), item);
    EXPECT_EQ(item->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_T));
    TrendWindow* chart = OpenChart(window);
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart->windowTitle(), "Trend");
    EXPECT_TRUE(chart->isVisible());
    EXPECT_FALSE(chart->isModal());
    // Taking hold of the view ends following and autoscaling; the buttons bring them back.
    QWidget* canvas = chart->Plot();
    QTest::mousePress(canvas, Qt::LeftButton, {}, canvas->rect().center());
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, canvas->rect().center());
    EXPECT_FALSE(chart->Following());
    EXPECT_FALSE(chart->Autoscaling());
    EXPECT_FALSE(chart->Button("Follow")->isChecked());
    chart->Button("Follow")->click();
    chart->Button("Autoscale")->click();
    EXPECT_TRUE(chart->Following() && chart->Autoscaling());
    chart->close();
    EXPECT_FALSE(chart->isVisible());
    EXPECT_EQ(OpenChart(window), chart);
    EXPECT_TRUE(chart->isVisible());
}

TEST(TrendWindow, ShowsTheMetersReadingsAndTheirStatistics) {
    MeterSession s("dcv");
    s.meter.SetSetPoint(function_code::Dcv, 1.2);
    // Each cycle the meter shows a new value: the chart must show each one.
    s.log.onReading = [&](int k) { s.meter.SetSetPoint(function_code::Dcv, 1.2 + 0.0001 * ((k * 37) % 23)); };
    sim::Fault evenPace;
    evenPace.replyDelayMs = 1;
    s.meter.SetFault(sim::Transport::Usb, evenPace);
    ASSERT_TRUE(s.Connect(model_class::Class1));
    TrendWindow* chart = OpenChart(*s.window);
    ASSERT_TRUE(s.WaitForReadings(40));
    ASSERT_TRUE(app_test::PumpUntil([&] { return !chart->Drawn(0).empty(); }, 5000));
    chart->SetPaused(true);
    ZoomToReadings(chart);  // each reading has pixel columns of its own
    const trend::TrendSeries& main = trend::Store().Main();

    ASSERT_EQ(main.End(), s.log.mainTexts.size());
    std::vector<double> sent;
    for (const std::string& text : s.log.mainTexts) sent.push_back(sim::DisplayTextValue(text).value());
    ASSERT_EQ(chart->Drawn(0).size(), 1u);
    const trend::TraceSpan& span = chart->Drawn(0)[0];
    ASSERT_EQ(span.values.size(), sent.size());  // fewer readings than pixel columns: all drawn
    for (std::size_t k = 0; k < sent.size(); ++k) EXPECT_NEAR(span.values[k], sent[k], 1e-12) << "reading " << k;
    EXPECT_EQ(main.Traces().at(0).label, "DCV");
    EXPECT_EQ(main.Traces().at(0).unit, trend::BaseUnit::Volt);

    double mean = 0;
    for (double v : sent) mean += v;
    mean /= sent.size();
    double ss = 0;
    for (double v : sent) ss += (v - mean) * (v - mean);
    const trend::SpanStatistics& st = span.statistics;
    EXPECT_EQ(st.count, sent.size());
    EXPECT_DOUBLE_EQ(st.last, sent.back());
    EXPECT_DOUBLE_EQ(st.minimum, *std::min_element(sent.begin(), sent.end()));
    EXPECT_DOUBLE_EQ(st.maximum, *std::max_element(sent.begin(), sent.end()));
    EXPECT_NEAR(st.mean, mean, 1e-12);
    EXPECT_NEAR(st.standardDeviation, std::sqrt(ss / (sent.size() - 1)), 1e-12);
    EXPECT_GT(st.rate, 0);
    const QString text = chart->StatisticsText(0);
    EXPECT_TRUE(text.contains(QStringLiteral("Count    %1").arg(sent.size()))) << text.toStdString();
    EXPECT_TRUE(text.contains(QString::fromStdString(trend::FormatSi(mean, "V")))) << text.toStdString();
    EXPECT_TRUE(text.contains(QString::fromStdString(trend::FormatSi(sent.back(), "V")))) << text.toStdString();
    EXPECT_TRUE(chart->Plot()->yAxis->label().startsWith("DCV (")) << chart->Plot()->yAxis->label().toStdString();

    // Paused, the view keeps what it had while readings keep arriving.
    const std::size_t frozen = sent.size();
    ASSERT_TRUE(s.WaitForReadings(frozen + 3));
    app_test::PumpFor(3 * chart->RedrawIntervalMs());
    EXPECT_EQ(chart->Drawn(0)[0].values.size(), frozen);

    // The visible data as CSV, through the button and the save dialog.
    const std::string csv = app_test::UniqueDir("trend_csv") + "/visible.csv";
    platform::SetSaveFileHook([&](const QString&, const QString&) { return std::optional<std::string>(csv); });
    chart->Button("Export CSV...")->click();
    platform::SetSaveFileHook({});
    std::ifstream in(csv);
    std::string line;
    std::vector<std::string> lines;
    while (std::getline(in, line)) lines.push_back(line);
    ASSERT_EQ(lines.size(), frozen + 1);
    EXPECT_EQ(lines[0], "time_s,series,function,unit,value");
    EXPECT_NE(lines[1].find(",main,DCV,V,"), std::string::npos) << lines[1];
    SaveScreenshot(chart, "trend_dcv.png");

    chart->SetPaused(false);
    chart->Button("Clear")->click();
    EXPECT_TRUE(chart->Drawn(0).empty() || chart->Drawn(0)[0].statistics.count < 3);
}

TEST(TrendWindow, TheSecondaryReadingHasItsOwnAxis) {
    MeterSession s("dual");
    s.meter.Execute("FUNCtion2 \"VOLT:AC\"");
    s.meter.SetSetPoint(function_code::Dcv, 5.0);
    s.meter.SetSetPoint(function_code::Acv, 0.23);
    s.meter.SetNoise(2e-4);
    s.meter.SetSeed(5);
    ASSERT_TRUE(s.Connect(model_class::Class1));
    ASSERT_EQ(DualOn.load(), 1);
    TrendWindow* chart = OpenChart(*s.window);
    ASSERT_TRUE(app_test::PumpUntil([&] { return s.log.dualReadings >= 150 && !chart->Drawn(1).empty(); }, 30000));
    chart->SetPaused(true);
    chart->Refresh();
    const trend::TrendSeries& secondary = trend::Store().Secondary();
    ASSERT_FALSE(secondary.Traces().empty());
    EXPECT_EQ(secondary.Traces().back().unit, trend::BaseUnit::Volt);
    EXPECT_EQ(secondary.Traces().back().label, "ACV");
    // A secondary reply is stored once, however many main readings show it.
    EXPECT_LE(secondary.End(), static_cast<std::uint64_t>(s.log.dualReadings));
    EXPECT_NEAR(chart->Drawn(1).back().statistics.mean, 0.23, 1e-3);
    EXPECT_NEAR(chart->Drawn(0).back().statistics.mean, 5.0, 1e-3);
    EXPECT_TRUE(chart->Plot()->yAxis2->visible());
    EXPECT_TRUE(chart->Plot()->yAxis2->label().startsWith("ACV (")) << chart->Plot()->yAxis2->label().toStdString();
    EXPECT_TRUE(chart->StatisticsText(1).startsWith("Secondary: ACV (V)")) << chart->StatisticsText(1).toStdString();
    SaveScreenshot(chart, "trend_dual.png");
}

TEST(TrendWindow, OverloadAndOpenReadingsAreGapsCountedInTheLegend) {
    MeterSession s("gap");
    s.meter.SetSetPoint(function_code::Dcv, 1.5);
    s.log.onReading = [&](int k) {
        s.meter.SetSetPoint(function_code::Dcv, 1.5 + 0.002 * std::sin(k * 0.05));
        if (k == 60) s.meter.ForceReading("overload");
        if (k == 90) s.meter.ForceReading("");
    };
    ASSERT_TRUE(s.Connect(model_class::Class1));
    TrendWindow* chart = OpenChart(*s.window);
    ASSERT_TRUE(s.WaitForReadings(200));
    chart->SetPaused(true);
    chart->Refresh();
    std::uint64_t overloads = 0;
    for (const std::string& text : s.log.mainTexts) overloads += text.find("overload") != std::string::npos;
    ASSERT_GT(overloads, 0u);
    ASSERT_EQ(chart->Drawn(0).size(), 1u);  // a gap does not start a new trace
    const trend::TraceSpan& span = chart->Drawn(0)[0];
    EXPECT_EQ(span.statistics.overloads, overloads);
    EXPECT_EQ(span.statistics.count, s.log.mainTexts.size() - overloads);
    EXPECT_EQ(std::count_if(span.values.begin(), span.values.end(), [](double v) { return std::isnan(v); }), 1);
    QCPGraph* graph = chart->Plot()->graph(0);
    EXPECT_TRUE(graph->name().contains(QStringLiteral("%1 overload").arg(overloads))) << graph->name().toStdString();
    SaveScreenshot(chart, "trend_overload_gap.png");
}

// An unpaced meter sends readings far faster than the chart redraws: the redraws follow the
// chart's own timer, not the readings, and one legend entry per trace shows the trace's name
// (drawn from its own laid-out text).
TEST(TrendWindow, RedrawsOnItsOwnTimerNeverPerReading) {
    MeterSession s("cadence");
    ASSERT_TRUE(s.Connect(model_class::Class1));
    TrendWindow* chart = OpenChart(*s.window);
    int replots = 0;
    QObject::connect(chart->Plot(), &QCustomPlot::afterReplot, [&] { ++replots; });
    ASSERT_TRUE(s.WaitForReadings(10));
    const std::size_t readings0 = s.log.mainTexts.size();
    QElapsedTimer wall;
    wall.start();
    app_test::PumpFor(2000);
    const auto readings = static_cast<int>(s.log.mainTexts.size() - readings0);
    ASSERT_GT(readings, 20);
    EXPECT_LE(replots, wall.elapsed() / TrendWindow::kRedrawMs + 1) << readings << " readings";
    EXPECT_LT(replots, readings / 4);
    EXPECT_GE(chart->RedrawIntervalMs(), TrendWindow::kRedrawMs);
    EXPECT_LE(chart->RedrawIntervalMs(), TrendWindow::kSlowestRedrawMs);
    QCPLegend* legend = chart->Plot()->legend;
    ASSERT_EQ(legend->itemCount(), 1);
    EXPECT_GT(legend->item(0)->minimumOuterSizeHint().width(), 0);
    EXPECT_TRUE(legend->hasItemWithPlottable(chart->Plot()->graph(0)));
    EXPECT_TRUE(chart->StatisticsText(0).startsWith("Main: DCV (V)\nCount    "))
        << chart->StatisticsText(0).toStdString();
}

// Shows text as the main reading until the chart's newest trace in view is of unit.
bool ShowUntilDrawn(MeterSession& s, TrendWindow* chart, const char* text, trend::BaseUnit unit) {
    s.meter.ForceReading(text);
    return app_test::PumpUntil(
        [&] {
            const auto& drawn = chart->Drawn(0);
            return !drawn.empty() && trend::Store().Main().Traces()[drawn.back().trace].unit == unit &&
                   drawn.back().statistics.count >= 3;
        },
        10000);
}

TEST(TrendWindow, TemperaturesAndDecibelsKeepTheirOwnUnitWithoutPrefix) {
    MeterSession s("units");
    s.meter.Execute("CONFigure:TEMPerature");
    s.meter.Execute("TEMPerature:RTD:UNIT K");
    s.meter.SetSetPoint(function_code::Temp, 26.85);
    ASSERT_TRUE(s.Connect(model_class::Class1));
    ASSERT_TRUE(s.WaitForReadings(3));
    ASSERT_EQ(CurrentFunction.load(), function_code::Temp);
    TrendWindow* chart = OpenChart(*s.window);
    const struct {
        const char* shown;
        trend::BaseUnit unit;
        const char* axis;
        const char* last;
    } cases[] = {
        {"", trend::BaseUnit::Kelvin, "Temp (K)", "Last     300.000 K"},  // the meter's own reading
        {"0.3 \u2103", trend::BaseUnit::Celsius, "Temp (\u00B0C)", "Last     0.30000 \u00B0C"},
        {"-0.512 dBm", trend::BaseUnit::dBm, "Temp (dBm)", "Last     -0.51200 dBm"},
        {"0.04 dB", trend::BaseUnit::dB, "Temp (dB)", "Last     0.04000 dB"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(ShowUntilDrawn(s, chart, c.shown, c.unit)) << c.shown;
        chart->Plot()->replot();
        EXPECT_EQ(chart->Plot()->yAxis->label().toStdString(), c.axis) << c.shown;
        EXPECT_TRUE(chart->StatisticsText(0).contains(QString::fromUtf8(c.last)))
            << chart->StatisticsText(0).toStdString();
        // Unprefixed, each tick label is a value of the axis's range.
        const QCPRange range = chart->Plot()->yAxis->range();
        for (const QString& tick : chart->Plot()->yAxis->tickVectorLabels())
            EXPECT_TRUE(range.contains(tick.toDouble())) << c.shown << " tick " << tick.toStdString();
    }
}

// The commands the meter received up to the given main reading, as raw bytes.
std::vector<std::string> WireAfterReadings(bool chartOpen, int readings) {
    MeterSession s(chartOpen ? "wire_open" : "wire_closed");
    // A known function leaves the function query out of the connect, whose turn for the
    // token would otherwise fall anywhere among the main poller's.
    CurrentFunction = function_code::Dcv;
    std::vector<std::string> wire;
    s.log.onReading = [&](int k) {
        if (k + 1 != readings) return;
        for (const sim::TranscriptEntry& e : s.meter.Transcript()) wire.push_back(e.raw);
    };
    if (chartOpen) OpenChart(*s.window);
    EXPECT_TRUE(s.Connect(model_class::Class1));
    EXPECT_TRUE(s.WaitForReadings(readings));
    if (chartOpen) {
        EXPECT_TRUE(app_test::PumpUntil([&] { return !s.window->Trend()->Drawn(0).empty(); }, 5000));
    }
    return wire;
}

TEST(TrendWindow, TheWireTrafficIsTheSameWithTheChartOpenOrClosed) {
    constexpr int kCycles = 12;
    const std::vector<std::string> closed = WireAfterReadings(false, kCycles);
    const std::vector<std::string> open = WireAfterReadings(true, kCycles);
    ASSERT_FALSE(closed.empty());
    EXPECT_EQ(open, closed);
}

}  // namespace
