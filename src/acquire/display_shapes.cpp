#include "display_shapes.h"

#include <QImage>
#include <functional>
#include <map>
#include <tuple>

#include "display_composite.h"
#include "display_glyphs.h"

namespace {

enum class Shape { Dot, Line };

struct Stamp {
    QImage image;  // premultiplied, cut to the shape's pixels
    QPoint at;
};

// The shape and its place, its colour, and the painter's background (Qt fills a shape
// differently in opaque mode).
using StampKey = std::tuple<Shape, int, int, int, int, QRgb, int, QRgb>;

// A frame draws a handful of shapes; anything beyond is drawn anew rather than kept.
constexpr std::size_t kMaxStamps = 16;

const Stamp& StampOf(const StampKey& key, const QPainter& frame, QSize size,
                     const std::function<void(QPainter&)>& draw) {
    thread_local std::map<StampKey, Stamp> stamps;
    // A stamp is cut from a canvas of the frame's size: one made on a smaller frame may lack
    // what fell outside it.
    thread_local QSize stampsSize;
    if (size != stampsSize) {
        stamps.clear();
        stampsSize = size;
    }
    if (auto it = stamps.find(key); it != stamps.end()) return it->second;
    if (stamps.size() >= kMaxStamps) stamps.clear();
    QImage canvas(size, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    {
        QPainter p(&canvas);
        p.setBackgroundMode(frame.backgroundMode());
        p.setBackground(frame.background());
        draw(p);
    }
    const QRect ink = display_glyphs::InkBounds(canvas, 0xFF000000);
    Stamp stamp;
    if (!ink.isNull()) stamp = {canvas.copy(ink), ink.topLeft()};
    return stamps.emplace(key, std::move(stamp)).first->second;
}

void DrawShape(QPainter& painter, StampKey key, const std::function<void(QPainter&)>& draw) {
    QImage* frame = FrameOf(painter);
    if (frame == nullptr) {
        painter.save();
        draw(painter);
        painter.restore();
        return;
    }
    std::get<6>(key) = painter.backgroundMode();
    std::get<7>(key) = painter.background().color().rgba();
    const Stamp& stamp = StampOf(key, painter, frame->size(), draw);
    if (!stamp.image.isNull()) CompositeOver(*frame, stamp.image, stamp.at);
}

}  // namespace

void DrawDisplayDot(QPainter& painter, const QRect& box, const QColor& colour) {
    DrawShape(painter, {Shape::Dot, box.x(), box.y(), box.width(), box.height(), colour.rgba(), 0, 0},
              [&](QPainter& p) {
                  p.setPen(Qt::NoPen);
                  p.setBrush(colour);
                  p.drawEllipse(box);
              });
}

void DrawDisplayLine(QPainter& painter, QPoint from, QPoint to, const QColor& colour) {
    DrawShape(painter, {Shape::Line, from.x(), from.y(), to.x(), to.y(), colour.rgba(), 0, 0}, [&](QPainter& p) {
        p.setPen(QPen(colour, 1));
        p.drawLine(from, to);
    });
}
