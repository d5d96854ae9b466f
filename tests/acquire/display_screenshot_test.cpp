// Writes the main display in known states to <build dir>/screenshots/ for a person to look at.
#include <gtest/gtest.h>

#include <QImage>

#include "acquire/acquisition_handlers.h"
#include "acquire/display_control.h"
#include "acquire_test_support.h"
#include "support/test_paths.h"

using namespace acquire_test;

namespace {

// One state of the display: function to dualText are copied into the shared process state, while
// reply goes through the handler. The file field names both the PNG and the gtest case, so it must
// be unique and hold only letters, digits and underscores.
struct Shot {
    std::string file;
    std::string reply;
    int function;
    int trigger;
    int dual;
    int secondaryIndex;
    std::string dualText;
};

class DisplayScreenshot : public ::testing::TestWithParam<Shot> {};

// The only assertion is that the PNG could be saved; a wrong picture does not fail here.
TEST_P(DisplayScreenshot, Writes) {
    App();
    // The reset comes before the assignments below, or it would undo them.
    ResetProcessStateForTest();
    const Shot& s = GetParam();
    LinkKind = link_kind::Visa;
    CurrentFunction = s.function;
    TriggerOn = s.trigger;
    DualOn = s.dual;
    SecondaryIndex = s.secondaryIndex;
    DualText = s.dualText;
    ReadoutEdits edits;
    DisplayControl display;
    AcquisitionHandlers handlers(edits.registry, &display);
    // Called directly, not through Dispatch; the frame is on the control once this returns, so
    // Shown() can be saved straight after.
    handlers.OnMeasData(Record(s.reply));
    const std::string path = test_support::ScreenshotDir() + "/display_" + s.file + ".png";
    ASSERT_TRUE(display.Shown().save(QString::fromStdString(path))) << path;
}

// The numbers are function, trigger, dual and secondaryIndex. In "dual_freq", 2 is ACV and index 3
// is the fourth entry of its secondary list, "Freq".
INSTANTIATE_TEST_SUITE_P(States, DisplayScreenshot,
                         ::testing::Values(Shot{"single_plain", "-12.034 mV\n", 1, 1, 0, 0, ""},
                                           Shot{"single_ohm", "1.2345 M" + kOhm + "\n", 7, 1, 0, 0, ""},
                                           Shot{"single_overload", "overload\n", 7, 1, 0, 0, ""},
                                           Shot{"single_open", "OPEN\n", 8, 1, 0, 0, ""},
                                           Shot{"single_exponent", "9.9E+37 V\n", 1, 1, 0, 0, ""},
                                           Shot{"single_celsius", "25.3 " + kCelsius + "\n", 11, 1, 0, 0, ""},
                                           Shot{"single_stop", "0.998 kHz\n", 5, 0, 0, 0, ""},
                                           Shot{"dual_dci", "1.0001 V\n", 1, 1, 1, 1, "12.345 mA\n"},
                                           Shot{"dual_freq", "230.01 V\n", 2, 1, 1, 3, "1.00012 KHz\n"},
                                           Shot{"dual_dbm", "-3.2 dBm\n", 2, 0, 1, 0, "overload\n"}),
                         [](const ::testing::TestParamInfo<Shot>& info) { return info.param.file; });

}  // namespace
