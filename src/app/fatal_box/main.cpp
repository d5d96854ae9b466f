// multavi-fatal-box MESSAGE: shows MESSAGE in a modal box with the application's name as
// caption and an OK button, and returns when it is dismissed. A separate process, as the
// crashed program can no longer be trusted to draw anything itself.
#include <QApplication>
#include <QMessageBox>
#include <QString>

int main(int argc, char** argv) {
    // Taken before QApplication, which removes the arguments it recognises.
    const QString text = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    QApplication app(argc, argv);
    QApplication::setApplicationName("multavi");
    QMessageBox box(QMessageBox::NoIcon, QApplication::applicationName(), text, QMessageBox::Ok);
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    box.exec();
    return 0;
}
