// A class 3 meter in answering mode acknowledges every switch-off with "OK", the written
// ones too. A query must read its own reply, not an acknowledgement nobody read.
#include "acquire/pollers.h"
#include "control_fixture.h"
#include "link/meter_link.h"

namespace {

using control_test::ConnectedWindow;

class Class3Replies : public ::testing::TestWithParam<sim::Transport> {};

TEST_P(Class3Replies, AQueryAfterWrittenSwitchOffsReadsItsOwnReply) {
    ConnectedWindow w(GetParam(), 3);
    ASSERT_TRUE(w.connected);
    // The pollers keep off the meter, so every acknowledgement stays unread.
    PausePolling = 1;
    app_test::PumpFor(300);
    w.Click(IDC_DCV);       // "CALC:STAT OFF" 4 times, and once in each of the 4 blocks
    w.Click(IDC_RUN_STOP);  // 6 more
    w.TakeSent();
    app_test::PumpFor(200);
    const MeterLink* link = CurrentMeterLink();
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->Query("RANge?"), "AUTO\r\n");
    EXPECT_EQ(link->Query("SHOW?"), "OFF\r\n");
    PausePolling = 0;
    // Polling again, the display shows the meter's reading of the new function.
    EXPECT_TRUE(w.ShowsTheMetersReading());
}

INSTANTIATE_TEST_SUITE_P(Links, Class3Replies, ::testing::Values(sim::Transport::Usb, sim::Transport::Serial),
                         [](const auto& info) { return std::string(control_test::TransportLabel(info.param)); });

}  // namespace
