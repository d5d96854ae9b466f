#pragma once
// The display's shapes: the status dot and the separator. Both are drawn without
// antialiasing, so Qt fills the same pixels every time: each shape is drawn by Qt once per
// place, colour and frame size and copied from then on.
#include <QColor>
#include <QPainter>
#include <QRect>

// A filled circle in box, with neither outline nor antialiasing.
void DrawDisplayDot(QPainter& painter, const QRect& box, const QColor& colour);
// A solid 1-pixel line.
void DrawDisplayLine(QPainter& painter, QPoint from, QPoint to, const QColor& colour);
