// Pictures of the panel in each calculation mode on a class 1 and a class 4 meter, for a
// person to look at: build/<flavour>/screenshots/panel_class<N>_<mode>.png.
#include "control_fixture.h"
#include "support/test_paths.h"

namespace {

using control_test::ConnectedWindow;

// Pumps events for 100 ms first, so pending updates reach the widgets before the grab. Failures
// are EXPECTs, so the remaining modes are still pictured.
void Save(ConnectedWindow& w, int modelClass, const char* mode) {
    app_test::PumpFor(100);
    const QString path = QString::fromStdString(test_support::ScreenshotDir()) +
                         QStringLiteral("/panel_class%1_%2.png").arg(modelClass).arg(QLatin1String(mode));
    const QPixmap picture = w.window.grab();
    EXPECT_FALSE(picture.isNull());
    EXPECT_TRUE(picture.save(path)) << path.toStdString();
}

// The parameter is the model class.
class PanelScreenshots : public ::testing::TestWithParam<int> {};

TEST_P(PanelScreenshots, PlainStatisticsLimitsMathAndDual) {
    const int modelClass = GetParam();
    // A fixed set point for function 2 gives the ACV pictures a known reading.
    ConnectedWindow w(sim::Transport::Usb, modelClass, [](sim::Simulator& m) { m.SetSetPoint(2, 1.23456); });
    ASSERT_TRUE(w.connected);
    w.window.show();

    w.Click(IDC_ACV);
    EXPECT_TRUE(w.ShowsTheMetersReading());
    Save(w, modelClass, "plain");

    w.Click(IDC_STATISTICS);
    EXPECT_TRUE(app_test::PumpUntil([&] { return control_test::AnyStatisticShown(w); }, 10000));
    Save(w, modelClass, "statistics");

    // ACV is pressed again before each further mode, so every picture starts from the same
    // function.
    w.Click(IDC_ACV);
    w.window.OnLimits();  // class 4: the button only disables itself
    // Class 4 is left out because its edits are not armed there and the wait would run to its
    // timeout.
    if (modelClass != 4) EXPECT_TRUE(app_test::PumpUntil([] { return LimitEditsArmed.load() == 1; }, 10000));
    Save(w, modelClass, "limits");

    w.Click(IDC_ACV);
    w.Click(IDC_MATH);
    Save(w, modelClass, "math");

    w.Click(IDC_ACV);
    w.Click(IDC_DUAL);
    // Waits for five secondary-reading queries, then a little longer for the replies to be shown.
    EXPECT_TRUE(app_test::PumpUntil([&] { return w.meter.Count("MEAS2:SHOW?") >= 5; }, 10000));
    app_test::PumpFor(300);
    Save(w, modelClass, "dual");
}

// The generator names the runs Class1 and Class4 instead of by index.
INSTANTIATE_TEST_SUITE_P(Classes, PanelScreenshots, ::testing::Values(1, 4),
                         [](const auto& info) { return "Class" + std::to_string(info.param); });

}  // namespace
