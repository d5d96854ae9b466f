/*
 * Builds the box with MakeFatalBox inside a real QApplication, checks its title, text, single Ok
 * button and stay-on-top flag, then shows it and saves a picture of it.
 */
#include "app/fatal_box/fatal_box.h"
#include "app/crash_handler.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QPixmap>

TEST(FatalBox, ShowsTheMessageUnderTheApplicationNameWithOneOkButton) {
    // QApplication keeps references to argc and argv, so both must outlive it.
    static int argc = 1;
    static char name[] = "multavi-fatal-box";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    QApplication::setApplicationName("multavi");

    const auto box = MakeFatalBox(kFatalErrorMessage);
    EXPECT_EQ(box->windowTitle(), "multavi");
    EXPECT_EQ(box->text(), kFatalErrorMessage);
    ASSERT_EQ(box->buttons().size(), 1);
    EXPECT_EQ(box->standardButton(box->buttons().front()), QMessageBox::Ok);
    EXPECT_TRUE(box->windowFlags() & Qt::WindowStaysOnTopHint);

    box->show();
    app->processEvents();
    EXPECT_TRUE(box->grab().save(QString::fromStdString(test_support::ScreenshotDir()) + "/fatal_box.png"));
}
