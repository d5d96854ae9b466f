// The display's texts drawn through the cache of rendered texts give the very pixels Qt
// draws directly, whatever lies under them, and the cache stays bounded.
#include <gtest/gtest.h>

#include <QImage>
#include <string>
#include <vector>

#include "acquire/display_frame.h"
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

class DisplayTextCache : public ::testing::Test {
protected:
    void SetUp() override { App(); }
    void TearDown() override { SetDisplayTextCacheEnabled(true); }
};

TEST_F(DisplayTextCache, FramesArePixelIdenticalToDirectDrawing) {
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

    for (const DisplayFrameContent& c : cases) {
        ClearDisplayTextCache();
        const QImage direct = DrawUncached(c);
        EXPECT_TRUE(DrawDisplayFrame(c) == direct) << c.main.value << " (first seen, drawn directly)";
        EXPECT_TRUE(DrawDisplayFrame(c) == direct) << c.main.value << " (rendered into the cache)";
        EXPECT_TRUE(DrawDisplayFrame(c) == direct) << c.main.value << " (from the cache)";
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
        DrawDisplayFrame(c);  // the second sight of a text renders it into the cache
        largest = std::max(largest, DisplayTextCacheBytes());
    }
    EXPECT_GT(largest, 0u);
    EXPECT_LE(largest, std::size_t{8} << 20);
}

}  // namespace
