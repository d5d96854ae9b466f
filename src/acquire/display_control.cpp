#include "display_control.h"

#include <QPainter>

DisplayControl::DisplayControl(QWidget* parent) : QWidget(parent), shown_(kWidth, kHeight, QImage::Format_RGB32) {
    setFixedSize(kWidth, kHeight);
    shown_.fill(Qt::black);
}

void DisplayControl::ShowFrame(const QImage& frame, int x, int y) {
    QPainter p(&shown_);
    p.drawImage(x, y, frame);
    p.end();
    update();
}

void DisplayControl::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(0, 0, shown_);
}
