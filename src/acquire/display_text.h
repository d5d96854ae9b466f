#pragma once
// One text of the display frame, drawn with the top-left corner of its cell at a point on
// an opaque black background. Each glyph is rendered by Qt once per font, colour and
// sub-pixel position and composited from then on (display_glyphs.h), so a reading never
// seen before costs what a repeated one does. A text whose layout the glyphs cannot
// reproduce (a ligature, a character from a fallback font) is drawn by Qt. The cache is per
// thread (frames are drawn on the window thread) and bounded.
#include <QColor>
#include <QPainter>
#include <string_view>

// A display font: cell height and average character width in pixels.
struct DisplayFontSize {
    int height;
    int width;
};

// Draws text (code page 936 bytes; control characters and DEL have no glyph and are left
// out) from the glyph cache, or directly while the cache is switched off.
void DrawDisplayText(QPainter& painter, int x, int y, std::string_view text, DisplayFontSize size,
                     const QColor& colour);

// For benchmarks and tests: the whole frame (texts and shapes) drawn straight through Qt, as
// without the caches, and the calling thread's glyph cache emptied or measured.
void SetDisplayTextCacheEnabled(bool enabled);
void ClearDisplayTextCache();
std::size_t DisplayTextCacheBytes();
