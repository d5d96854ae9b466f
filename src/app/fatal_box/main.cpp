// multavi-fatal-box MESSAGE: shows MESSAGE in a modal box and returns when it is
// dismissed. A separate process, as the crashed program can no longer be trusted to draw
// anything itself.
#include "fatal_box.h"

#include <QApplication>

int main(int argc, char** argv) {
    // Taken before QApplication, which removes the arguments it recognises.
    const QString text = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    QApplication app(argc, argv);
    QApplication::setApplicationName("multavi");
    MakeFatalBox(text)->exec();
    return 0;
}
