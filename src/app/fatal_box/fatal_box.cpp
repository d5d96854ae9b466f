/*
 * Builds the box without showing it; the caption is the application name at the time of the call.
 */
#include "fatal_box.h"

#include <QApplication>

std::unique_ptr<QMessageBox> MakeFatalBox(const QString& text) {
    auto box =
        std::make_unique<QMessageBox>(QMessageBox::NoIcon, QApplication::applicationName(), text, QMessageBox::Ok);
    box->setWindowFlag(Qt::WindowStaysOnTopHint);
    box->setAccessibleName(box->windowTitle());
    return box;
}
