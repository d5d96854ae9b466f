// Reading and writing the limit edits' texts.
#include "control/limit_values.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <clocale>

namespace {

using namespace control;

TEST(LimitValues, LeadingNumberReadsOnlyADecimalNumberAtTheStart) {
    struct Case {
        const char* text;
        float value;
    };
    // Parsing stops at the first character that can't continue the number: "12 34" gives 12,
    // "0x10" gives 0, and "1e" gives 1 because an exponent without digits is ignored. Overflow is
    // held at the largest float with its sign kept, while underflow gives 0.
    const Case cases[] = {
        {"1200", 1200.0f}, {"  -2.5v", -2.5f}, {"+3e2A", 300.0f},  {"5.000v", 5.0f},    {".5", 0.5f},
        {"7.", 7.0f},      {"1e", 1.0f},       {"2E-1Hz", 0.2f},   {"abc", 0.0f},       {"", 0.0f},
        {"-", 0.0f},       {".", 0.0f},        {"inf", 0.0f},      {"nan", 0.0f},       {"0x10", 0.0f},
        {"12 34", 12.0f},  {"1e-999", 0.0f},   {"1e999", FLT_MAX}, {"-1e40", -FLT_MAX}, {"60\xA6\xB8", 60.0f},
    };
    for (const Case& c : cases) EXPECT_EQ(LeadingNumber(c.text), c.value) << c.text;
}

TEST(LimitValues, UnitCodeIsTheFirstSignFoundInCodeOrder) {
    struct Case {
        const char* text;
        int code;
    };
    // Code order decides, not position alone: "5vA" has signs 2 and 3 and gives 2. Case matters,
    // so "5V" has no known sign and gives 0.
    const Case cases[] = {
        {"5\xA6\xB8", 1},
        {"5v", 2},
        {"5V", 0},
        {"5A", 3},
        {"5Hz", 4},
        {"5s", 5},
        {"5", 0},
        {"5F", 0},
        {"5vA", 2},
        {"5As", 3},
        // The Fahrenheit sign's second byte is "H": not a hertz sign.
        {"5\xA8\x48z", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(LimitUnitCode(c.text), c.code) << c.text;
    EXPECT_EQ(LimitUnitSuffix(1), "\xA6\xB8");
    EXPECT_EQ(LimitUnitSuffix(4), "Hz");
    EXPECT_EQ(LimitUnitSuffix(0), "");
}

TEST(LimitValues, ValuesAreWrittenWithThreeDecimalsWhateverTheLocale) {
    // If the locale isn't installed the call fails and changes nothing, so the checks then run
    // under the current locale.
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");  // where installed, a comma locale
    EXPECT_EQ(FormatLimit(2.5f), "2.500");
    EXPECT_EQ(FormatLimit(1000.0f), "1000.000");
    EXPECT_EQ(FormatLimit(-0.0004f), "-0.000");
    EXPECT_EQ(FormatLimit(1.1f), "1.100");
    // FLT_MAX has 39 digits before the point; with the point and three decimals that makes 43
    // characters.
    EXPECT_EQ(FormatLimit(FLT_MAX).size(), 43u);
    // The locale is process-wide, so it is reset for later tests.
    std::setlocale(LC_NUMERIC, "C");
}

TEST(LimitValues, BoundsByFunction) {
    LimitBound bound{};
    ASSERT_TRUE(UpperBound(1, &bound));
    EXPECT_EQ(bound.value, 1000.0f);
    EXPECT_STREQ(bound.text, "1000");
    // The same struct is reused, so each call has to overwrite the previous bound.
    ASSERT_TRUE(UpperBound(2, &bound));
    EXPECT_STREQ(bound.text, "750");
    ASSERT_TRUE(UpperBound(4, &bound));
    EXPECT_EQ(bound.value, 10.0f);
    EXPECT_FALSE(UpperBound(5, &bound));
    EXPECT_FALSE(UpperBound(0, &bound));
}

TEST(LimitValues, CommandsAreCutToTheBufferNeverInsideACharacter) {
    EXPECT_EQ(CutCommand("CONT:THReshold 50"), "CONT:THReshold 50");
    EXPECT_EQ(CutCommand(std::string(511, 'x')).size(), 511u);
    EXPECT_EQ(CutCommand(std::string(600, 'x')).size(), 511u);
    // A two-byte sign over the 511th byte is dropped whole.
    const std::string straddling = std::string(510, '0') + "\xA6\xB8" + "tail";
    // The sign's bytes would be the 511th and 512th, so 510 bytes remain; below, 509 digits and
    // the sign fill exactly 511.
    EXPECT_EQ(CutCommand(straddling), std::string(510, '0'));
    const std::string fitting = std::string(509, '0') + "\xA6\xB8" + "tail";
    EXPECT_EQ(CutCommand(fitting), std::string(509, '0') + "\xA6\xB8");
}

}  // namespace
