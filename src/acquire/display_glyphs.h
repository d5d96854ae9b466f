#pragma once
// The glyphs of the display's texts, rendered once and kept. Qt fills the outline of a glyph
// as large as the reading's on every draw; here each glyph is rendered by Qt once per font,
// colour and sub-pixel position (Qt lays text out in 1/64 pixel) and composited from then on,
// so a value never seen before costs what a repeated one does.
#include <QFont>
#include <QImage>
#include <QPoint>
#include <QString>
#include <cstdint>
#include <list>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

namespace display_glyphs {

// 1/64 pixel, the unit of Qt's text layout.
constexpr int kSubPixels = 64;

// A glyph as Qt draws it on black: premultiplied pixels whose alpha is the coverage, cut to
// its ink, placed relative to the pen's whole pixel and the baseline.
struct Glyph {
    QImage image;
    QPoint at;
};

// One display font and what Qt's layout does with it, learned character by character.
class GlyphFont {
public:
    GlyphFont(const QFont& font, int id);

    const QFont& Font() const { return font_; }
    int Id() const { return id_; }
    int Ascent() const { return ascent_; }  // the baseline below the cell's top, whole pixels
    // The opaque background Qt fills behind a text, above and below the baseline.
    qreal BackgroundAscent() const { return backgroundAscent_; }
    qreal BackgroundDescent() const { return backgroundDescent_; }
    // Qt fills glyph outlines at this size (where glyphs touch, their coverages add up);
    // smaller glyphs it blends one over the other from its own cache.
    bool Outlined() const { return outlined_; }

    // The pen of each character in 1/64 pixel from the text's start, and the whole advance.
    // False when Qt's layout of the text is not one glyph per character of this font placed by
    // advances and pair kerning (a ligature, a character from another font): the text is then
    // drawn by Qt.
    bool Layout(const QString& text, std::vector<int>& pens, int& width);

private:
    struct Char {
        int advance = 0;
        bool own = false;  // one glyph of this font
    };
    static constexpr int kNotAPair = INT32_MIN;
    const Char& CharOf(char16_t c);
    int KerningOf(char16_t a, char16_t b);  // kNotAPair when the two do not stay two glyphs

    QFont font_;
    int id_;
    int ascent_;
    qreal backgroundAscent_, backgroundDescent_;
    bool outlined_;
    QString family_;
    std::unordered_map<char16_t, Char> chars_;
    std::unordered_map<std::uint32_t, int> pairs_;
};

// The rendered glyphs, least recently used dropped beyond kMaxBytes.
class GlyphCache {
public:
    static constexpr std::size_t kMaxBytes = 4u << 20;

    const Glyph& Get(const GlyphFont& font, char16_t c, int fraction, QRgb colour);
    std::size_t Bytes() const { return bytes_; }
    void Clear();

private:
    using Entry = std::pair<std::uint64_t, Glyph>;
    std::list<Entry> entries_;  // most recently used first
    std::unordered_map<std::uint64_t, std::list<Entry>::iterator> index_;
    std::size_t bytes_ = 0;
};

// The rectangle of pixels of image that have any of the bits of mask set; null when none.
QRect InkBounds(const QImage& image, QRgb mask);

}  // namespace display_glyphs
