// The README's pictures: the main window with a reading from the simulated meter and the
// connection dialog on "Via LAN". Each run renders them under the build tree; the copies
// in docs/ must still look like them (same size, nearly every pixel alike), so a change
// of the window shows up here. MULTAVI_UPDATE_DOCS=1 writes fresh copies to docs/.
#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>
#include <cstdlib>
#include <filesystem>

#include "app/app_test_support.h"
#include "app/command_line.h"
#include "app/connection_dialog.h"
#include "app/main_window.h"
#include "sim/simulator.h"
#include "support/test_paths.h"

using app_test::App;

namespace {

const std::filesystem::path kDocs = std::filesystem::path(MULTAVI_SOURCE_DIR) / "docs";

// Share of pixels that differ in any channel; 1 when the sizes differ.
double Difference(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return 1.0;
    const QImage x = a.convertToFormat(QImage::Format_RGB32), y = b.convertToFormat(QImage::Format_RGB32);
    long differing = 0;
    for (int row = 0; row < x.height(); ++row) {
        for (int col = 0; col < x.width(); ++col) differing += x.pixel(col, row) != y.pixel(col, row);
    }
    return static_cast<double>(differing) / (x.width() * x.height());
}

// Saves the picture of w under the build tree and checks (or, asked to, refreshes) docs/name.
void Picture(QWidget& w, const std::string& name) {
    const QImage picture = w.grab().toImage();
    ASSERT_FALSE(picture.isNull());
    // readme_: the window tests write pictures of their own under the same folder.
    EXPECT_TRUE(picture.save(QString::fromStdString(test_support::ScreenshotDir() + "/readme_" + name)));
    const std::filesystem::path doc = kDocs / name;
    if (std::getenv("MULTAVI_UPDATE_DOCS") != nullptr) {
        std::filesystem::create_directories(kDocs);
        EXPECT_TRUE(picture.save(QString::fromStdString(doc.string())));
        return;
    }
    const QImage committed(QString::fromStdString(doc.string()));
    ASSERT_FALSE(committed.isNull()) << doc << " is missing; run this test with MULTAVI_UPDATE_DOCS=1";
    // Font smoothing may differ a little between machines; a changed window differs a lot.
    EXPECT_LT(Difference(picture, committed), 0.02)
        << doc << " no longer shows the window; run this test with MULTAVI_UPDATE_DOCS=1 and commit it";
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
