#include "platform/text_codec.h"

#include <gtest/gtest.h>

using platform::LocalToQString;
using platform::LocalToUtf8;
using platform::QStringToLocal;
using platform::Utf8ToLocal;

TEST(TextCodec, UnitSignsConvertToCodePage936AndBack) {
    struct Case {
        const char* utf8;
        const char* local;
    } cases[] = {
        {"\xCE\xA9", "\xA6\xB8"},      // Ω
        {"\xE2\x84\x83", "\xA1\xE6"},  // ℃
        {"\xE2\x84\x89", "\xA8\x48"},  // ℉
        {"1.2345 M\xCE\xA9", "1.2345 M\xA6\xB8"},
        {"plain ascii", "plain ascii"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utf8ToLocal(std::string(c.utf8)), c.local) << c.utf8;
        EXPECT_EQ(Utf8ToLocal(c.utf8), c.local) << c.utf8;
        EXPECT_EQ(LocalToUtf8(c.local), c.utf8) << c.utf8;
    }
}

TEST(TextCodec, WhatDoesNotConvertBecomesAQuestionMarkAndTheRestConverts) {
    struct Case {
        const char* utf8;
        const char* local;
    } cases[] = {
        {"12.3 \xFF\xFE mV", "12.3 ?? mV"},  // two stray bytes
        {"\xFF\xFE"
         "1.234 k\xCE\xA9",
         "??1.234 k\xA6\xB8"},        // the rest still converts
        {"25.3 \xE2\x84", "25.3 ?"},  // cut inside a character at the end
        {"\xE2\x84"
         "1",
         "?1"},  // a cut character is one "?"
        {"1.0 \xC2\xB5"
         "F",
         "1.0 ?F"},                       // U+00B5, not in code page 936
        {"1.0 k\xE2\x84\xA6", "1.0 k?"},  // U+2126, not in code page 936
        {"\xC0\xAF", "??"},               // an overlong form is no character
        {"\xED\xA0\x80", "???"},          // nor is a surrogate
    };
    for (const auto& c : cases) EXPECT_EQ(Utf8ToLocal(c.utf8), c.local) << c.utf8;
}

TEST(TextCodec, OnlyAnEmptyTextComesBackUnchanged) {
    EXPECT_EQ(Utf8ToLocal(std::string()), std::string());
    EXPECT_EQ(Utf8ToLocal(nullptr), std::string());
}

TEST(TextCodec, ConversionStopsAtTheTerminator) { EXPECT_EQ(Utf8ToLocal(std::string("ab\0cd", 5)), "ab"); }

TEST(TextCodec, QStringBoundaryRoundTrips) {
    EXPECT_EQ(LocalToQString("10.0 \xA6\xB8"), QString::fromUtf8("10.0 \xCE\xA9"));
    EXPECT_EQ(QStringToLocal(QString::fromUtf8("\xE2\x84\x83")), "\xA1\xE6");
    // A stray byte that is not code page 936 is dropped, the rest kept.
    EXPECT_EQ(LocalToQString("a\xFF"
                             "b"),
              QString("ab"));
}
