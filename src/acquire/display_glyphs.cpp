/*
 * Reproduces Qt's text drawing from images of single glyphs. GlyphFont measures characters and
 * pairs through Qt's layout, remembers the results, and turns a text into pen positions or refuses
 * it. For an accepted text, the whole and fractional parts of each pen select where a glyph goes
 * and which image GlyphCache supplies, rendered on first request. Both classes change their maps
 * while answering and take no lock, so an instance must not be shared between threads without one.
 */
#include "display_glyphs.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPainter>
#include <QRawFont>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

namespace display_glyphs {
namespace {

// Qt blends glyphs from its own cache up to this pixel size and fills outlines above it.
int MaxCachedGlyphSize() {
    // An unset or non-numeric variable reads as 0, which selects the default just as a negative
    // value does.
    const int fromEnvironment = qEnvironmentVariableIntValue("QT_MAX_CACHED_GLYPH_SIZE");
    return fromEnvironment > 0 ? fromEnvironment : 64;
}

// The learned characters and pairs of a font are small; a font fed arbitrary text forgets
// them rather than grow without end.
constexpr std::size_t kMaxChars = 1024;
constexpr std::size_t kMaxPairs = 8192;

int ToSubPixels(qreal pixels) { return static_cast<int>(std::lround(pixels * kSubPixels)); }

// The glyphs Qt lays out for text, across all its runs.
QList<QGlyphRun> LaidOut(const QString& text, const QFont& font) {
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    return layout.glyphRuns();
}

}  // namespace

// The family comes from the font Qt actually resolved, not the requested name, because CharOf
// compares it with the family of the laid-out glyphs to detect a fallback font.
GlyphFont::GlyphFont(const QFont& font, int id)
    : font_(font),
      id_(id),
      ascent_(QFontMetrics(font).ascent()),
      backgroundAscent_(QFontMetricsF(font).ascent()),
      backgroundDescent_(QFontMetricsF(font).descent()),
      outlined_(font.pixelSize() > MaxCachedGlyphSize()),
      family_(QRawFont::fromFont(font).familyName()) {}

// The reference survives later insertions, since rehashing does not move elements, but not the
// clear. Layout can hold it across KerningOf: that asks only for this character and the one
// before, which is missing only if the map has just been emptied.
const GlyphFont::Char& GlyphFont::CharOf(char16_t c) {
    auto it = chars_.find(c);
    if (it != chars_.end()) return it->second;
    if (chars_.size() >= kMaxChars) {
        chars_.clear();
        pairs_.clear();
    }
    // Surrogates and combining marks keep the defaults, so own stays false and Layout refuses any
    // text containing them.
    Char ch;
    const QChar qc(c);
    if (!qc.isSurrogate() && !qc.isMark()) {
        const QString s(qc);
        const QList<QGlyphRun> runs = LaidOut(s, font_);
        ch.own = runs.size() == 1 && runs[0].glyphIndexes().size() == 1 && runs[0].rawFont().familyName() == family_;
        ch.advance = ToSubPixels(QFontMetricsF(font_).horizontalAdvance(s));
    }
    return chars_.emplace(c, ch).first->second;
}

int GlyphFont::KerningOf(char16_t a, char16_t b) {
    // The first character fills the upper half, so order matters: "AV" gives 0x00410056 and "VA"
    // 0x00560041.
    const std::uint32_t key = (std::uint32_t{a} << 16) | b;
    auto it = pairs_.find(key);
    if (it != pairs_.end()) return it->second;
    if (pairs_.size() >= kMaxPairs) pairs_.clear();
    const QString s = QString(QChar(a)) + QChar(b);
    int glyphs = 0;
    for (const QGlyphRun& run : LaidOut(s, font_)) glyphs += static_cast<int>(run.glyphIndexes().size());
    // Kerning is what the pair's advance differs by from the two single ones: with advances 640
    // and 600 and a pair advance of 1200 it is -40.
    const int kerning =
        glyphs == 2 ? ToSubPixels(QFontMetricsF(font_).horizontalAdvance(s)) - CharOf(a).advance - CharOf(b).advance
                    : kNotAPair;
    return pairs_.emplace(key, kerning).first->second;
}

// With advances 640 and 600 and kerning -40, the pens are 0 and 600 and the width is 1200. On
// false, pens may be partly filled and width is unchanged, so neither may be used; an empty text
// succeeds with width 0.
bool GlyphFont::Layout(const QString& text, std::vector<int>& pens, int& width) {
    pens.resize(static_cast<std::size_t>(text.size()));
    int pen = 0;
    int previousAdvance = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        const Char& ch = CharOf(c);
        if (!ch.own) return false;
        if (i > 0) {
            // Kerning moves the glyph after the pair's first.
            const int kerning = KerningOf(text[i - 1].unicode(), c);
            if (kerning == kNotAPair) return false;
            pen += previousAdvance + kerning;
        }
        pens[static_cast<std::size_t>(i)] = pen;
        previousAdvance = ch.advance;
    }
    width = pen + previousAdvance;
    return true;
}

QRect InkBounds(const QImage& image, QRgb mask) {
    const int width = image.width(), height = image.height();
    int left = width, top = height, right = -1, bottom = -1;
    for (int y = 0; y < height; ++y) {
        // Rows are read as 32-bit pixels, so the image must have a 32-bit format.
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        int first = 0;
        while (first < width && (row[first] & mask) == 0) ++first;
        if (first == width) continue;
        // No lower bound is needed here: the scan stops at first at the latest.
        int last = width - 1;
        while ((row[last] & mask) == 0) --last;
        left = std::min(left, first);
        right = std::max(right, last);
        if (top == height) top = y;
        bottom = y;
    }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

namespace {

// Renders c the way Qt draws it in a text whose pen is fraction/64 pixel right of a whole
// pixel: alone, on black, in colour, at the same fraction.
Glyph Render(const GlyphFont& font, char16_t c, int fraction, QRgb colour) {
    const QFontMetrics metrics(font.Font());
    const int margin = std::max(2, font.Font().pixelSize() / 8);
    // The margin leaves room for ink outside the metrics' box, and the extra column on the right
    // for the shift of up to 63/64 pixel.
    const QRect box = metrics.boundingRect(QChar(c)).adjusted(-margin, -margin, margin + 1, margin);
    if (box.isEmpty()) return {};
    QImage canvas(box.size(), QImage::Format_RGB32);
    canvas.fill(Qt::black);
    {
        QPainter p(&canvas);
        p.setFont(font.Font());
        p.setPen(QColor(colour));
        // Moving the pen by the negated box corner puts the whole glyph on the canvas; the return
        // value adds the corner back.
        p.drawText(QPointF(-box.left() + static_cast<qreal>(fraction) / kSubPixels, -box.top()), QString(QChar(c)));
    }
    const QRect ink = InkBounds(canvas, 0x00FFFFFF);
    // A character without ink, such as a space, yields a null image, which the cache still keeps
    // and the caller skips.
    if (ink.isNull()) return {};
    // On black each channel is the colour's channel times the coverage.
    const int full = std::max({qRed(colour), qGreen(colour), qBlue(colour), 1});
    QImage image(ink.size(), QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < ink.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(canvas.constScanLine(ink.top() + y)) + ink.left();
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < ink.width(); ++x) {
            const int strongest = std::max({qRed(in[x]), qGreen(in[x]), qBlue(in[x])});
            // Dividing by the colour's strongest channel recovers the coverage, rounded: with full
            // 200 and a pixel value of 100, (25500 + 100) / 200 gives 128. The lower limit of 1 on
            // full prevents a division by zero for black.
            const int alpha = std::min(255, (strongest * 255 + full / 2) / full);
            // The rendered channels are already colour times coverage, which is what a
            // premultiplied pixel stores, so they are copied unchanged.
            out[x] = (static_cast<QRgb>(alpha) << 24) | (in[x] & 0x00FFFFFF);
        }
    }
    return {image, ink.topLeft() + box.topLeft()};
}

}  // namespace

const Glyph& GlyphCache::Get(const GlyphFont& font, char16_t c, int fraction, QRgb colour) {
    // Font 1, colour 0x00FF00, character '5' and fraction 32 give 0x0100FF0000350020. Only the low
    // eight bits of the id take part, so fonts sharing a cache need ids that differ there.
    const std::uint64_t key = (std::uint64_t(font.Id() & 0xFF) << 56) | (std::uint64_t(colour & 0xFFFFFF) << 32) |
                              (std::uint64_t{c} << 16) | std::uint64_t(fraction & (kSubPixels - 1));
    if (auto it = index_.find(key); it != index_.end()) {
        // Splicing relinks the node without copying it, so the iterator stored in index_ stays
        // valid.
        entries_.splice(entries_.begin(), entries_, it->second);
        return it->second->second;
    }
    entries_.emplace_front(key, Render(font, c, fraction, colour));
    index_.emplace(key, entries_.begin());
    bytes_ += static_cast<std::size_t>(entries_.front().second.image.sizeInBytes());
    // The newest entry is kept even if it alone exceeds the limit, so the returned reference is
    // valid until a later Get evicts it or Clear is called.
    while (bytes_ > kMaxBytes && entries_.size() > 1) {
        bytes_ -= static_cast<std::size_t>(entries_.back().second.image.sizeInBytes());
        index_.erase(entries_.back().first);
        entries_.pop_back();
    }
    return entries_.front().second;
}

void GlyphCache::Clear() {
    entries_.clear();
    index_.clear();
    bytes_ = 0;
}

}  // namespace display_glyphs
