#include "display_control.h"

#include <QPainter>

namespace {
const QColor kBitmapColour(8, 8, 8);
}

DisplayControl::DisplayControl(QWidget* parent) : QWidget(parent), shown_(kWidth, kHeight, QImage::Format_RGB32) {
    setFixedSize(kWidth, kHeight);
    shown_.fill(kBitmapColour);
}

void DisplayControl::DrawFrame(const QRect& area, const std::function<void(QImage&)>& draw) {
    const QRect inside = area & shown_.rect();
    if (inside.isEmpty()) return;
    // bits() first gives shown_ a buffer of its own, should a copy of it still share one.
    uchar* bits = shown_.bits();
    const qsizetype stride = shown_.bytesPerLine();
    QImage frame(bits + inside.y() * stride + qsizetype{inside.x()} * 4, inside.width(), inside.height(), stride,
                 QImage::Format_RGB32);
    draw(frame);
    update();
}

void DisplayControl::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(0, 0, shown_);
}
