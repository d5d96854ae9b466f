// Pictures of the main window, the connection dialog and the Help box for a person to look at.
#include <gtest/gtest.h>

#include <QPixmap>

#include "app/connection_dialog.h"
#include "app/help_box.h"
#include "app/main_window.h"
#include "app_test_support.h"
#include "support/test_paths.h"

namespace {

// Uses show() rather than a modal exec(), so nobody has to answer a dialog. The expectations are
// non-fatal: one failed picture still lets the later ones be taken.
void Save(QWidget& w, const char* name) {
    w.show();
    app_test::PumpFor(50);
    const QString path = QString::fromStdString(test_support::ScreenshotDir()) + "/" + name;
    const QPixmap picture = w.grab();
    EXPECT_FALSE(picture.isNull());
    // The suffix in name picks the image format; save() returns false if the folder can't be
    // written.
    EXPECT_TRUE(picture.save(path)) << path.toStdString();
}

}  // namespace

TEST(AppScreenshots, MainWindowAndConnectionDialog) {
    // Qt needs the application object before any widget is constructed.
    app_test::App();
    app_test::ResetProcessState();
    CVoltaryxv1Dlg window;
    Save(window, "main_window.png");
    // Stack dialogs are destroyed before window, their parent, so it never deletes them itself.
    CMySelecConnecDlg usb(&window);
    Save(usb, "connection_dialog_usb.png");
    CMySelecConnecDlg com(&window);
    com.OnViaCom();
    Save(com, "connection_dialog_com.png");
    CMySelecConnecDlg lan(&window);
    lan.OnViaLan();
    Save(lan, "connection_dialog_lan.png");
    CMyHelpDlg help(&window);
    Save(help, "help_box.png");
}
