// SI prefixes of axis labels and of the statistics' values.
#include <gtest/gtest.h>

#include "trend/si_format.h"

namespace {

// The sign is ignored, so -1234 takes k. Zero has no prefix, and the ends are held: 3e12 stays at
// G and 1e-12 at n. The last case lies one rounding step below 1000 and still takes k.
TEST(SiFormat, ThePrefixPutsTheMagnitudeBetweenOneAndAThousand) {
    const struct {
        double magnitude;
        const char* symbol;
    } cases[] = {{0, ""},
                 {1, ""},
                 {999.9, ""},
                 {1000, "k"},
                 {-1234, "k"},
                 {2.5e6, "M"},
                 {3e12, "G"},
                 {0.5, "m"},
                 {1e-3, "m"},
                 {9.99e-4, "\u00B5"},
                 {2e-9, "n"},
                 {1e-12, "n"},
                 {0.9999999999999999e3, "k"}};
    for (const auto& c : cases) EXPECT_EQ(trend::PrefixFor(c.magnitude).symbol, c.symbol) << c.magnitude;
}

TEST(SiFormat, ValuesKeepTheirSignificantDigitsUnderTheirOwnPrefix) {
    EXPECT_EQ(trend::FormatSi(-0.012034, "V"), "-12.0340 mV");
    EXPECT_EQ(trend::FormatSi(1.23456, "V"), "1.23456 V");
    EXPECT_EQ(trend::FormatSi(998, "Hz"), "998.000 Hz");
    EXPECT_EQ(trend::FormatSi(1.2345e6, "\u03A9"), "1.23450 M\u03A9");
    EXPECT_EQ(trend::FormatSi(0, "A"), "0.00000 A");
    EXPECT_EQ(trend::FormatSi(4.7e-6, "F", 3), "4.70 \u00B5F");
}

}  // namespace
