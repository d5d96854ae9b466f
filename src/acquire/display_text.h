#pragma once
// One text of the display frame, drawn with the top-left corner of its cell at a point on
// an opaque black background. Qt turns glyphs as large as the reading's into outlines on
// every draw, so a text seen again is rendered once per font, colour and place into an
// image that is composited from then on: the frame's pixels are the same either way. A text
// seen for the first time is drawn directly, so a reading that changes on every frame costs
// no more than before. The cache is per thread (frames are drawn on the window thread) and
// bounded.
#include <QColor>
#include <QPainter>
#include <string_view>

// A display font: cell height and average character width in pixels.
struct DisplayFontSize {
    int height;
    int width;
};

// Draws text (code page 936 bytes; control characters and DEL have no glyph and are left
// out) through the cache, or directly while the cache is switched off.
void DrawDisplayText(QPainter& painter, int x, int y, std::string_view text, DisplayFontSize size,
                     const QColor& colour);

// For benchmarks and tests: drawing straight through Qt, as without the cache, and the
// calling thread's cache emptied or measured.
void SetDisplayTextCacheEnabled(bool enabled);
void ClearDisplayTextCache();
std::size_t DisplayTextCacheBytes();
