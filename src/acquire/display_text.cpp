/*
 * Draws a text of the frame from cached glyphs where that matches Qt, and through Qt otherwise.
 * DrawDisplayText decodes the bytes and drops control characters, then tries DrawFromGlyphs, and
 * falls back to DrawDirect when that returns false. Fonts, glyphs, decoded strings and the pen
 * buffer live in one thread-local object, so no locking is needed and clearing or measuring
 * affects only the calling thread.
 */
#include "display_text.h"

#include <QImage>
#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "display_composite.h"
#include "display_fonts.h"
#include "display_glyphs.h"
#include "platform/text_codec.h"

namespace {

using display_glyphs::Glyph;
using display_glyphs::GlyphCache;
using display_glyphs::GlyphFont;
using display_glyphs::kSubPixels;

// The frame's texts other than ASCII are the few units and names with a two-byte character.
constexpr std::size_t kMaxDecoded = 64;

struct ThreadGlyphs {
    std::map<std::pair<int, int>, std::unique_ptr<GlyphFont>> fonts;
    GlyphCache glyphs;
    std::unordered_map<std::string, QString> decoded;
    std::vector<int> pens;

    GlyphFont& FontOf(DisplayFontSize size) {
        auto& font = fonts[{size.height, size.width}];
        // The map entry already exists when its size is read, so the first font gets id 1 and each
        // further one the next number, which keeps their glyph keys apart.
        if (!font)
            font = std::make_unique<GlyphFont>(DisplayFont(size.height, size.width), static_cast<int>(fonts.size()));
        return *font;
    }

    QString Decoded(std::string_view text) {
        std::string key(text);
        if (auto it = decoded.find(key); it != decoded.end()) return it->second;
        if (decoded.size() >= kMaxDecoded) decoded.clear();
        QString s = platform::LocalToQString(key);
        return decoded.emplace(std::move(key), std::move(s)).first->second;
    }
};

ThreadGlyphs& Thread() {
    thread_local ThreadGlyphs glyphs;
    return glyphs;
}

// The text as Qt draws it: a line end left in a reply, or DEL, has no glyph to show.
QString DrawableText(std::string_view text) {
    // Plain ASCII skips the code page conversion and its lookup. The cast matters where char is
    // signed: bytes from 0x80 up would otherwise compare as negative and pass.
    const bool ascii =
        std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    QString s = ascii ? QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())) : Thread().Decoded(text);
    s.removeIf([](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; });
    return s;
}

void DrawDirect(QPainter& painter, QPointF cell, const QString& s, DisplayFontSize size, const QColor& colour) {
    painter.setFont(DisplayFont(size.height, size.width));
    painter.setPen(colour);
    painter.drawText(QPointF(cell.x(), cell.y() + painter.fontMetrics().ascent()), s);
}

// Draws s from the glyph cache as Qt would draw it; false when it cannot.
bool DrawFromGlyphs(QPainter& painter, int x, int y, const QString& s, DisplayFontSize size, const QColor& colour) {
    QImage* frame = FrameOf(painter);
    // Black leaves no ink on the black canvas glyphs are rendered on, so its coverage cannot be
    // recovered and Qt has to draw it.
    if (frame == nullptr || std::max({colour.red(), colour.green(), colour.blue()}) == 0) return false;
    ThreadGlyphs& thread = Thread();
    GlyphFont& font = thread.FontOf(size);
    int width = 0;
    // The layout is checked before anything is painted, so the fallback never draws over a
    // half-finished text.
    if (!font.Layout(s, thread.pens, width)) return false;
    const int baseline = y + font.Ascent();
    // The background is filled once for the whole text before the glyphs; filling per glyph would
    // erase ink reaching over from a neighbour.
    if (painter.backgroundMode() == Qt::OpaqueMode)
        painter.fillRect(QRectF(x, baseline - font.BackgroundAscent(), static_cast<qreal>(width) / kSubPixels,
                                font.BackgroundAscent() + font.BackgroundDescent()),
                         painter.background());
    for (qsizetype i = 0; i < s.size(); ++i) {
        const int pen = x * kSubPixels + thread.pens[static_cast<std::size_t>(i)];
        // Rounds down for negative pens too, so the fraction stays within 0 to 63: pen -70 gives
        // whole -2 and fraction 58, where plain division would give -1 and -6.
        const int whole = pen >= 0 ? pen / kSubPixels : -((-pen + kSubPixels - 1) / kSubPixels);
        const Glyph& glyph = thread.glyphs.Get(font, s[i].unicode(), pen - whole * kSubPixels, colour.rgb());
        if (glyph.image.isNull()) continue;
        const QPoint at = QPoint(whole, baseline) + glyph.at;
        if (font.Outlined()) CompositeAdd(*frame, glyph.image, at);
        else CompositeOver(*frame, glyph.image, at);
    }
    return true;
}

}  // namespace

void DrawDisplayText(QPainter& painter, int x, int y, std::string_view text, DisplayFontSize size,
                     const QColor& colour) {
    if (text.empty()) return;
    const QString s = DrawableText(text);
    if (s.isEmpty()) return;
    if (DrawFromGlyphs(painter, x, y, s, size, colour)) return;
    DrawDirect(painter, QPointF(x, y), s, size, colour);
}

void SetDisplayTextCacheEnabled(bool enabled) { SetCompositingEnabled(enabled); }

void ClearDisplayTextCache() {
    ThreadGlyphs& thread = Thread();
    thread.glyphs.Clear();
    // Emptying the fonts restarts their ids at 1, so the glyphs keyed by the old ids must go with
    // them.
    thread.fonts.clear();
}

std::size_t DisplayTextCacheBytes() { return Thread().glyphs.Bytes(); }
