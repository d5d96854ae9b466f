#include "display_text.h"

#include <QImage>
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <map>
#include <string>
#include <tuple>

#include "common/process_word.h"
#include "display_fonts.h"
#include "platform/text_codec.h"

namespace {

ProcessWord<std::atomic<bool>> g_cacheEnabled{true};

// A frame holds eight texts, of which the reading values change; the rest of the entries
// keep recent values. A value at the largest size is about 200 KB.
constexpr std::size_t kMaxEntries = 48;
constexpr std::size_t kMaxBytes = 8u << 20;

// The text as Qt draws it: a line end left in a reply, or DEL, has no glyph to show.
QString DrawableText(std::string_view text) {
    QString s = platform::LocalToQString(std::string(text));
    s.removeIf([](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; });
    return s;
}

void DrawDirect(QPainter& painter, QPointF cell, const QString& s, DisplayFontSize size, const QColor& colour) {
    painter.setFont(DisplayFont(size.height, size.width));
    painter.setPen(colour);
    painter.drawText(QPointF(cell.x(), cell.y() + painter.fontMetrics().ascent()), s);
}

// A rendered text: premultiplied pixels, opaque where the background was filled and
// partly transparent at glyph edges outside it, and where they go on the frame.
struct RenderedText {
    QImage image;
    QPoint at;
    bool rendered = false;  // false while the text has been drawn only once
    std::uint64_t lastUse = 0;
};

// Qt's rasteriser does not give exactly the same edge pixels at every position, so a text
// is rendered where the frame has it, on a surface of the frame's size, and keyed by both.
struct Key {
    std::string text;
    int height;
    int width;
    QRgb colour;
    QRgb background;
    int x, y;                         // the cell's corner
    int surfaceWidth, surfaceHeight;  // the frame's
    bool operator<(const Key& o) const {
        return std::tie(text, height, width, colour, background, x, y, surfaceWidth, surfaceHeight) <
               std::tie(o.text, o.height, o.width, o.colour, o.background, o.x, o.y, o.surfaceWidth, o.surfaceHeight);
    }
};

// The rectangle of pixels that are not fully transparent; null when there are none.
QRect InkBounds(const QImage& image) {
    int left = image.width(), top = image.height(), right = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(row[x]) == 0) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

RenderedText Render(const Key& key, const QColor& colour, const QPainter& frame) {
    const QString s = DrawableText(key.text);
    if (s.isEmpty() || key.surfaceWidth <= 0 || key.surfaceHeight <= 0) return {{}, {}, true};
    QImage image(key.surfaceWidth, key.surfaceHeight, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        p.setBackgroundMode(frame.backgroundMode());
        p.setBackground(frame.background());
        DrawDirect(p, QPointF(key.x, key.y), s, {key.height, key.width}, colour);
    }
    const QRect ink = InkBounds(image);
    if (ink.isNull()) return {{}, {}, true};
    return {image.copy(ink), ink.topLeft(), true};
}

class TextCache {
public:
    // The text's rendering, or null on its first appearance, when it is to be drawn directly:
    // a reading that changes on every frame never costs a rendering into the cache.
    const RenderedText* Get(QPoint cell, std::string_view text, DisplayFontSize size, const QColor& colour,
                            const QPainter& frame) {
        const QPaintDevice* device = frame.device();
        Key key{std::string(text),
                size.height,
                size.width,
                colour.rgba(),
                frame.background().color().rgba(),
                cell.x(),
                cell.y(),
                device ? device->width() : 0,
                device ? device->height() : 0};
        auto it = entries_.find(key);
        const bool seen = it != entries_.end();
        if (!seen) {
            it = entries_.emplace(key, RenderedText{}).first;
        } else if (!it->second.rendered) {
            it->second = Render(key, colour, frame);
            bytes_ += it->second.image.sizeInBytes();
        }
        it->second.lastUse = ++clock_;
        Trim(it);
        return seen ? &it->second : nullptr;
    }

    std::size_t Bytes() const { return bytes_; }

    void Clear() {
        entries_.clear();
        bytes_ = 0;
    }

private:
    using Entries = std::map<Key, RenderedText>;

    // Drops the least recently used entries, never the one just made.
    void Trim(Entries::iterator keep) {
        while ((entries_.size() > kMaxEntries || bytes_ > kMaxBytes) && entries_.size() > 1) {
            auto oldest = entries_.end();
            for (auto it = entries_.begin(); it != entries_.end(); ++it)
                if (it != keep && (oldest == entries_.end() || it->second.lastUse < oldest->second.lastUse))
                    oldest = it;
            bytes_ -= oldest->second.image.sizeInBytes();
            entries_.erase(oldest);
        }
    }

    Entries entries_;
    std::size_t bytes_ = 0;
    std::uint64_t clock_ = 0;
};

TextCache& ThreadCache() {
    thread_local TextCache cache;
    return cache;
}

}  // namespace

void DrawDisplayText(QPainter& painter, int x, int y, std::string_view text, DisplayFontSize size,
                     const QColor& colour) {
    if (text.empty()) return;
    const RenderedText* rendered = g_cacheEnabled.load(std::memory_order_relaxed)
                                       ? ThreadCache().Get(QPoint(x, y), text, size, colour, painter)
                                       : nullptr;
    if (rendered == nullptr) {
        const QString s = DrawableText(text);
        if (!s.isEmpty()) DrawDirect(painter, QPointF(x, y), s, size, colour);
    } else if (!rendered->image.isNull()) {
        painter.drawImage(rendered->at, rendered->image);
    }
}

void SetDisplayTextCacheEnabled(bool enabled) { g_cacheEnabled.store(enabled, std::memory_order_relaxed); }

void ClearDisplayTextCache() { ThreadCache().Clear(); }

std::size_t DisplayTextCacheBytes() { return ThreadCache().Bytes(); }
