#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("multavi");
    QWidget window;
    window.setWindowTitle("Multavi");
    window.resize(800, 420);
    window.show();
    return app.exec();
}
