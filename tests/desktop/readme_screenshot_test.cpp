// The README's pictures: the main window with a reading from the simulated meter and the
// connection dialog on "Via LAN" (the end-to-end suite takes the Record Setting window).
#include <gtest/gtest.h>

#include <QPixmap>

#include "app/app_test_support.h"
#include "app/command_line.h"
#include "app/connection_dialog.h"
#include "app/main_window.h"
#include "sim/simulator.h"
#include "support/doc_pictures.h"

using app_test::App;

namespace {

// Saves the picture of w under the build tree and checks (or, asked to, refreshes) docs/name.
// readme_: the window tests write pictures of their own under the same folder.
void Picture(QWidget& w, const std::string& name) {
    test_support::CheckDocPicture(w.grab().toImage(), name, "readme_" + name);
}

}  // namespace

TEST(ReadmeScreenshots, MainWindowWithAReadingAndTheConnectionDialog) {
    App();
    app_test::ResetProcessState();
    sim::Simulator meter;
    meter.SetModelClass(2);
    meter.SetNoise(0);
    meter.ForceReading("12.3456 V");
    SetLanPortForTest(meter.StartTcp(0));
    ApplyCommandLine(ParseCommandLine({"multavi", "--lan-address", "127.0.0.1"}).options);
    {
        CVoltaryxv1Dlg window;
        window.show();
        auto found = app_test::AnswerConnectionDialog([](CMySelecConnecDlg& dlg) {
            app_test::Click(dlg, IDC_VIA_LAN);
            app_test::PumpFor(50);
            Picture(dlg, "connection_dialog.png");
            app_test::Click(dlg, IDC_OK);
        });
        window.OnConnect();
        ASSERT_TRUE(*found);
        // The function is known and several readings have been drawn.
        ASSERT_TRUE(
            app_test::PumpUntil([&] { return CurrentFunction != 0 && meter.Count("MEAS1:SHOW?/r/n") >= 5; }, 10000));
        app_test::PumpFor(300);
        Picture(window, "main_window.png");
        EXPECT_TRUE(StopAllPollersForTest(5000));
    }
    app_test::ResetProcessState();
}
