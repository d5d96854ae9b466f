// The window's own pauses in real time, on USB and LAN: a function button ends with 200 ms,
// Statistics pauses 80 ms before each of its three switch-offs. What the handlers send is
// checked in function_buttons_test and statistics_math_test.
#include "control_fixture.h"
#include "tests/support/real_waits.h"

namespace {

using std::chrono::milliseconds;
using test_support::Took;

class RealPauses : public ::testing::TestWithParam<sim::Transport> {};

TEST_P(RealPauses, AFunctionButtonEndsWith200MsAndStatisticsPauses80MsBeforeEachSwitchOff) {
    control_test::ConnectedWindow w(GetParam(), 2);
    ASSERT_TRUE(w.connected);
    test_support::RealWaits real;
    test_support::PauseLog pauses;

    EXPECT_GE(Took([&] { w.Click(IDC_DCV); }), milliseconds(200));
    EXPECT_EQ(pauses.Take(), std::vector<unsigned>{200});

    EXPECT_GE(Took([&] { w.Click(IDC_STATISTICS); }), milliseconds(3 * 80));
    EXPECT_EQ(pauses.Take(), (std::vector<unsigned>{80, 80, 80}));
    EXPECT_EQ(StatisticsOn.load(), 1);
}

INSTANTIATE_TEST_SUITE_P(Links, RealPauses, ::testing::Values(sim::Transport::Usb, sim::Transport::Tcp),
                         [](const auto& info) { return std::string(control_test::TransportLabel(info.param)); });

}  // namespace
