// The time base: how a protocol wait becomes real time under a factor, and what the
// environment may give as the factor.
#include "platform/time_base.h"

#include <gtest/gtest.h>

#include "tests/support/real_waits.h"

namespace {

TEST(TimeBase, AWaitIsScaledRoundedUpAndNeverBecomesNothing) {
    struct Case {
        double scale;
        unsigned ms, scaled;
    };
    const Case cases[] = {
        {1, 0, 0},    {1, 300, 300}, {1, 2000, 2000}, {0.25, 300, 75}, {0.25, 2000, 500}, {0.25, 0, 0}, {0.25, 1, 1},
        {0.25, 3, 1}, {0.1, 80, 8},  {0.1, 5, 1},     {0.01, 200, 2},  {2, 300, 600},     {0.3, 10, 3},
    };
    for (const Case& c : cases) {
        platform::SetTimeScaleForTest(c.scale);
        EXPECT_EQ(platform::ScaledMs(c.ms), c.scaled) << c.scale << " x " << c.ms;
        EXPECT_EQ(platform::Scaled(std::chrono::milliseconds(c.ms)).count(), c.scaled) << c.scale << " x " << c.ms;
    }
    platform::ResetTimeScaleForTest();
}

TEST(TimeBase, OnlyAPositiveNumberInTheEnvironmentChangesTheRate) {
    struct Case {
        const char* text;
        double scale;
    };
    // "0,25" is what a decimal-comma locale would write: not a number here.
    const Case cases[] = {{nullptr, 1}, {"", 1},     {"0.25", 0.25}, {"1", 1},    {"2.5", 2.5}, {"0", 1},
                          {"-1", 1},    {"0,25", 1}, {"abc", 1},     {"0.5x", 1}, {"inf", 1},   {"nan", 1}};
    for (const Case& c : cases) EXPECT_EQ(platform::TimeScaleFrom(c.text), c.scale) << (c.text ? c.text : "unset");
}

// The pause the caller asked for reaches the observer unscaled; the sleep is scaled.
TEST(TimeBase, APauseIsLoggedInProtocolTimeAndSleptInScaledTime) {
    test_support::PauseLog log;
    platform::SetTimeScaleForTest(0.1);
    EXPECT_GE(test_support::Took([] { platform::Pause(300); }), std::chrono::milliseconds(30));
    platform::ResetTimeScaleForTest();
    {
        test_support::RealWaits real;
        EXPECT_GE(test_support::Took([] { platform::Pause(50); }), std::chrono::milliseconds(50));
    }
    EXPECT_EQ(log.Take(), (std::vector<unsigned>{300, 50}));
}

}  // namespace
