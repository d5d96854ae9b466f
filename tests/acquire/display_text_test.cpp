// The display's texts drawn from the glyph cache stay within a shade of what Qt draws
// directly, whatever lies under them, and the cache stays bounded.
#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QImage>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "acquire/display_fonts.h"
#include "acquire/display_frame.h"
#include "acquire/display_glyphs.h"
#include "acquire/display_text.h"
#include "acquire_test_support.h"
#include "common/codes.h"

using namespace acquire_test;

namespace {

DisplayFrameContent Content(bool dual, const std::string& value, int unitCode, ReadingKind kind) {
    DisplayFrameContent c;
    c.dual = dual;
    c.main.value = value;
    c.main.unitCode = unitCode;
    c.kind = kind;
    c.functionName = dual ? "ACV" : "DCV";
    if (dual) {
        c.secondaryLabel = "Freq";
        c.secondaryValue = "1.00012 ";
        c.secondaryUnitCode = secondary_unit_code::KHz;
    }
    return c;
}

// Qt's first drawing of a large text after other frames may differ by a few shades at glyph
// edges from its next one; the second is what it draws from then on.
QImage DrawUncached(const DisplayFrameContent& c) {
    SetDisplayTextCacheEnabled(false);
    DrawDisplayFrame(c);
    QImage image = DrawDisplayFrame(c);
    SetDisplayTextCacheEnabled(true);
    return image;
}

struct Difference {
    int pixels = 0;   // pixels with any channel apart
    int largest = 0;  // the largest difference of a channel, of 255
};

Difference Compare(const QImage& a, const QImage& b) {
    Difference d;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            const int apart =
                std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
            d.pixels += apart > 0;
            d.largest = std::max(d.largest, apart);
        }
    return d;
}

class DisplayTextCache : public ::testing::Test {
protected:
    void SetUp() override { App(); }
    void TearDown() override { SetDisplayTextCacheEnabled(true); }
};

std::vector<DisplayFrameContent> FrameCases() {
    using K = ReadingKind;
    std::vector<DisplayFrameContent> cases = {
        Content(false, "-12.034 ", unit_code::mV, K::PlainReading),
        Content(false, "1.2345 ", unit_code::MOhm, K::PlainReading),
        Content(false, "overload", unit_code::None, K::OverloadReading),
        Content(false, "OPEN", unit_code::None, K::OpenReading),
        Content(false, "9.9E+37 ", unit_code::V, K::ExponentReading),
        Content(false, "25.3 ", unit_code::Celsius, K::PlainReading),
        Content(false, "77.5 ", unit_code::Fahrenheit, K::PlainReading),
        Content(false, "0.998 ", unit_code::KHz, K::PlainReading),
        // A value wide enough to run under the unit, and one with a two-byte character.
        Content(false, "-1234567.89012 ", unit_code::KOhm, K::PlainReading),
        Content(false, "1.0 \xA6\xCC", unit_code::None, K::PlainReading),
        Content(true, "230.01 ", unit_code::V, K::PlainReading),
        Content(true, "-3.2 ", unit_code::dBm, K::PlainReading),
        Content(true, "Open", unit_code::None, K::OpenReading),
        Content(true, "-88888.888 ", unit_code::MHz, K::PlainReading),
    };
    DisplayFrameContent stop = cases[0];
    stop.trigger = false;
    cases.push_back(stop);
    DisplayFrameContent blink = cases[10];
    blink.blinkOff = true;
    blink.secondaryValue = "overload";
    cases.push_back(blink);
    // Kerned pairs ("Te", "Fr") and a name drawn over by the value.
    DisplayFrameContent kerned = Content(false, "-0.00 ", unit_code::Celsius, K::PlainReading);
    kerned.functionName = "Temp";
    cases.push_back(kerned);
    DisplayFrameContent freq = Content(true, "99.999 ", unit_code::KHz, K::PlainReading);
    freq.functionName = "Freq";
    freq.secondaryLabel = "Freq";
    cases.push_back(freq);
    return cases;
}

// The glyphs are composited where Qt fills the whole text at once: a pixel two glyphs share
// may come out a shade apart. At most 1 % of a frame's pixels differ, by at most 16/255.
TEST_F(DisplayTextCache, FramesStayWithinAShadeOfDirectDrawing) {
    const int bound = kDisplayFrameSize.width() * kDisplayFrameSize.height() / 100;
    for (const DisplayFrameContent& c : FrameCases()) {
        ClearDisplayTextCache();
        const QImage direct = DrawUncached(c);
        for (const char* sight : {"first sight", "from the cache"}) {
            const Difference d = Compare(DrawDisplayFrame(c), direct);
            EXPECT_LE(d.pixels, bound) << c.main.value << " " << sight;
            EXPECT_LE(d.largest, 16) << c.main.value << " " << sight;
        }
    }
}

TEST_F(DisplayTextCache, ControlCharactersAndDelAreNotDrawn) {
    const DisplayFrameContent plain = Content(false, "1.0 ", unit_code::V, ReadingKind::PlainReading);
    for (const char* value : {"1.0 \x7F",
                              "\x7F"
                              "1.0 ",
                              "1.0 \r\n",
                              "1.\x01"
                              "0 "}) {
        DisplayFrameContent c = plain;
        c.main.value = value;
        EXPECT_TRUE(DrawUncached(c) == DrawUncached(plain)) << "direct";
        ClearDisplayTextCache();
        for (int sight = 0; sight < 3; ++sight) DrawDisplayFrame(c);
        EXPECT_TRUE(DrawDisplayFrame(c) == DrawUncached(plain)) << "cached";
    }
    DisplayFrameContent onlyDel = plain;
    onlyDel.main.value = "\x7F";
    onlyDel.main.unitCode = unit_code::None;
    DisplayFrameContent empty = onlyDel;
    empty.main.value = "";
    EXPECT_TRUE(DrawDisplayFrame(onlyDel) == DrawDisplayFrame(empty));
}

TEST_F(DisplayTextCache, StaysBoundedWhenEveryReadingDiffers) {
    DisplayFrameContent c = Content(true, "", unit_code::V, ReadingKind::PlainReading);
    std::size_t largest = 0;
    for (int i = 0; i < 300; ++i) {
        c.main.value = std::to_string(100000 + i * 7) + " ";
        c.secondaryValue = std::to_string(i) + ".5 ";
        DrawDisplayFrame(c);
        largest = std::max(largest, DisplayTextCacheBytes());
    }
    EXPECT_GT(largest, 0u);
    EXPECT_LE(largest, display_glyphs::GlyphCache::kMaxBytes);
}

// A shape is kept as Qt drew it on the frame it first appeared on: on a larger frame later,
// what lay beyond the smaller one is drawn too (the separator runs to the right edge).
TEST_F(DisplayTextCache, ShapesFirstDrawnOnASmallerFrameAreWholeOnALargerOne) {
    const DisplayFrameContent c = Content(true, "1.0 ", unit_code::V, ReadingKind::PlainReading);
    DrawDisplayFrame(c, QSize(300, 200));
    const QImage whole = DrawDisplayFrame(c);
    const QPoint beyond(kDisplayFrameSize.width() - 10, 150);
    EXPECT_EQ(whole.pixel(beyond), display_colours::kWhite.rgb());
    EXPECT_EQ(whole.pixel(beyond), DrawUncached(c).pixel(beyond));
}

// Every letter and digit at every sub-pixel position of the largest font is far more than the
// cache keeps: it stays within its bound, and a glyph dropped renders the same again.
TEST_F(DisplayTextCache, GlyphCacheDropsTheLeastRecentlyUsedBeyondItsBound) {
    using display_glyphs::GlyphCache;
    display_glyphs::GlyphFont font(DisplayFont(130, 53), 1);
    GlyphCache cache;
    const QImage first = cache.Get(font, u'8', 17, 0xFFFFFF00).image;
    std::size_t largest = 0;
    for (char16_t c : u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789")
        for (int fraction = 0; fraction < display_glyphs::kSubPixels && c != 0; ++fraction) {
            cache.Get(font, c, fraction, 0xFFFFFF00);
            largest = std::max(largest, cache.Bytes());
        }
    EXPECT_LE(largest, GlyphCache::kMaxBytes);
    EXPECT_GT(largest, GlyphCache::kMaxBytes * 9 / 10);
    // Qt's outline of a large glyph may come out a shade apart at its edges from one rendering
    // to the next.
    const QImage again = cache.Get(font, u'8', 17, 0xFFFFFF00).image;
    ASSERT_EQ(again.size(), first.size());
    EXPECT_LE(Compare(again, first).largest, 16);
}

// The pens the glyphs are placed by add up to Qt's own advance of the text, kerning included.
TEST_F(DisplayTextCache, GlyphLayoutMatchesQtsAdvance) {
    for (DisplayFontSize size : {DisplayFontSize{130, 53}, DisplayFontSize{60, 35}, DisplayFontSize{27, 10}}) {
        const QFont qfont = DisplayFont(size.height, size.width);
        display_glyphs::GlyphFont font(qfont, 1);
        for (const char* text :
             {"-12.034 ", "Temp", "Period", "Freq", "AVAV", "overload", "OPEN", "Trigger", "1.0 kHz"}) {
            const QString s = QString::fromLatin1(text);
            std::vector<int> pens;
            int width = 0;
            ASSERT_TRUE(font.Layout(s, pens, width)) << text;
            EXPECT_EQ(width, std::lround(QFontMetricsF(qfont).horizontalAdvance(s) * display_glyphs::kSubPixels))
                << text << " at " << size.height;
        }
    }
}

}  // namespace
