#pragma once
// Copying rendered pieces (glyphs, shapes) onto the frame a QPainter is drawing, by hand: a
// Qt call per piece would cost more than the piece's pixels.
#include <QImage>
#include <QPainter>
#include <QPoint>

// The frame the painter draws on, when its pixels can be written directly (RGB32) and
// compositing is on; null otherwise, and the caller draws through Qt.
QImage* FrameOf(QPainter& painter);
// Off for benchmarks and tests that draw the frame through Qt alone.
void SetCompositingEnabled(bool enabled);

// piece (premultiplied) over the frame's pixels, as Qt blends a glyph or fills a shape.
void CompositeOver(QImage& frame, const QImage& piece, QPoint at);
// piece's colour added to the frame's: outlines Qt fills as one path, where two glyphs
// share a pixel, cover it by the sum of their coverages.
void CompositeAdd(QImage& frame, const QImage& piece, QPoint at);
