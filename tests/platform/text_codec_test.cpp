#include "platform/text_codec.h"

#include <gtest/gtest.h>

using platform::LocalToQString;
using platform::LocalToUtf8;
using platform::QStringToLocal;
using platform::Utf8ToLocal;

TEST(TextCodec, UnitSignsConvertToCodePage936AndBack) {
    struct Case { const char* utf8; const char* local; } cases[] = {
        {"\xCE\xA9", "\xA6\xB8"},          // Ω
        {"\xE2\x84\x83", "\xA1\xE6"},      // ℃
        {"\xE2\x84\x89", "\xA8\x48"},      // ℉
        {"1.2345 M\xCE\xA9", "1.2345 M\xA6\xB8"},
        {"plain ascii", "plain ascii"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utf8ToLocal(std::string(c.utf8)), c.local) << c.utf8;
        EXPECT_EQ(Utf8ToLocal(c.utf8), c.local) << c.utf8;
        EXPECT_EQ(LocalToUtf8(c.local), c.utf8) << c.utf8;
    }
}

TEST(TextCodec, InputComesBackUnchangedWhenAStepGivesNoOutput) {
    const std::string invalid = "12.3 \xFF\xFE mV";
    EXPECT_EQ(Utf8ToLocal(invalid), invalid);
    EXPECT_EQ(Utf8ToLocal(std::string()), std::string());
    const std::string truncated = "25.3 \xE2\x84";  // cut inside ℃
    EXPECT_EQ(Utf8ToLocal(truncated), truncated);
}

TEST(TextCodec, ConversionStopsAtTheTerminator) {
    EXPECT_EQ(Utf8ToLocal(std::string("ab\0cd", 5)), "ab");
}

TEST(TextCodec, QStringBoundaryRoundTrips) {
    EXPECT_EQ(LocalToQString("10.0 \xA6\xB8"), QString::fromUtf8("10.0 \xCE\xA9"));
    EXPECT_EQ(QStringToLocal(QString::fromUtf8("\xE2\x84\x83")), "\xA1\xE6");
    // A stray byte that is not code page 936 is dropped, the rest kept.
    EXPECT_EQ(LocalToQString("a\xFF" "b"), QString("ab"));
}
