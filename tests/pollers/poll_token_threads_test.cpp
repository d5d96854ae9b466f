// The meter token and the display handshake with real poller threads against the
// simulated meter on a pseudo-terminal.
#include <algorithm>

#include "poll_fixture.h"

using namespace poll_test;

namespace {

class TokenTest : public PollersTest {
protected:
    void SetUp() override {
        PollersTest::SetUp();
        // Must follow the base SetUp, which resets the process state: ConnectLink sets
        // ConnectState and creates the token and display events that the tests then use.
        ConnectLink(meter, sim::Transport::Serial);
    }
    // Sums the four statistics queries. On this link each poller sends its query once per cycle,
    // so a total of 8 equals two rounds of the four pollers.
    int StatisticsQueries() const {
        return meter.Count("CALCulate:AVERage:COUNt?") + meter.Count("CALCulate:AVERage:MINimum?") +
               meter.Count("CALCulate:AVERage:MAXimum?") + meter.Count("CALCulate:AVERage:AVERage?");
    }
    void StartStatisticsPollers(platform::WindowHandle window) {
        for (PollThreadProc proc : {SamplesPoller, MinPoller, MaxPoller, AverPoller}) StartPollThread(proc, window);
    }
};

TEST_F(TokenTest, EveryPollerGetsTurnsAndEachReadingIsDrawnBeforeTheNextQuery) {
    WindowStandIn window(meter);
    // Each main or dual reading stays held for 20 ms before DisplayDoneEvent is set, which leaves
    // time for a query sent too early to show up in the transcript.
    window.holdMs = 20;
    DualOn = 1;
    StatisticsOn = 1;
    LimitsOn = 1;
    StartPollThread(DualPoller, window.handle());
    StartPollThread(MainPoller, window.handle());
    StartStatisticsPollers(window.handle());
    StartPollThread(LimitPoller, window.handle());

    const std::vector<unsigned> all = {WM_MEAS_DATA, WM_DUAL_DATA, WM_SAMPLES_DATA, WM_MIN_DATA,
                                       WM_MAX_DATA,  WM_AVER_DATA, WM_LIMIT_DATA};
    // A second arrival of each message proves that the token came round again; one arrival would
    // prove just the first turn.
    EXPECT_TRUE(PumpUntil(
        [&] { return std::all_of(all.begin(), all.end(), [&](unsigned m) { return window.CountOf(m) >= 2; }); }, 20000))
        << "not every poller had its turns";
    // Zero would mean that the handshake was never exercised, and two that a reading was posted
    // before the previous one had been released.
    EXPECT_EQ(window.maxReadingsInFlight, 1);
    EXPECT_EQ(window.trafficWhileHeld, 0) << "a poller queried while a reading was being drawn";
    for (const auto& a : window.arrivals) EXPECT_TRUE(a.message != WM_MEAS_DATA || !a.text.empty());
}

TEST_F(TokenTest, PausePollingMakesMainAndDualGiveTheTokenAwayButNotTheStatistics) {
    WindowStandIn window(meter);
    DualOn = 1;
    StartPollThread(DualPoller, window.handle());
    StartPollThread(MainPoller, window.handle());
    ASSERT_TRUE(PumpUntil([&] { return window.CountOf(WM_MEAS_DATA) >= 1 && window.CountOf(WM_DUAL_DATA) >= 1; }));

    // What the device data export does to claim the meter.
    PausePolling = 1;
    // A main or dual poller keeps the token while it waits for its reading to be drawn. Setting
    // the event ends that wait, so the poller can reach the point where it gives the token up.
    DisplayDoneEvent.load()->Set();
    ASSERT_TRUE(TakeToken());
    PumpFor(100);  // let a reading posted before the pause arrive
    // Read while the test holds the token, so no poller is in the middle of a cycle and the two
    // counts stay valid until GiveToken.
    const int mainSent = meter.Count("MEAS1:SHOW?"), dualSent = meter.Count("MEAS2:SHOW?");
    StatisticsOn = 1;
    StartStatisticsPollers(window.handle());
    GiveToken();
    // Eight queries take several passes of the token, which gives the main and dual pollers the
    // chance to send something if the pause did not hold them.
    ASSERT_TRUE(PumpUntil([&] { return StatisticsQueries() >= 8; })) << "statistics pollers were paused too";
    EXPECT_EQ(meter.Count("MEAS1:SHOW?"), mainSent);
    EXPECT_EQ(meter.Count("MEAS2:SHOW?"), dualSent);

    PausePolling = 0;
    // The pollers are not started again here, so new queries show that the same threads stayed
    // alive through the pause.
    EXPECT_TRUE(
        PumpUntil([&] { return meter.Count("MEAS1:SHOW?") > mainSent && meter.Count("MEAS2:SHOW?") > dualSent; }));
}

TEST_F(TokenTest, StatisticsSwitchedOffWhileWaitingSendNothingAndEnd) {
    WindowStandIn window(meter);
    ASSERT_TRUE(TakeToken());
    StatisticsOn = 1;
    StartStatisticsPollers(window.handle());
    // The order matters: the pollers start with the flag on, cannot query because the test holds
    // the token, and find the flag off once they get it.
    StatisticsOn = 0;
    GiveToken();
    EXPECT_TRUE(PumpUntil([] { return LivePollerCount() == 0; }));
    // Posted records arrive through the event loop, so one sent just before its thread ended needs
    // this time to show up.
    PumpFor(50);
    EXPECT_EQ(StatisticsQueries(), 0);
    EXPECT_TRUE(window.arrivals.empty());
    // A timeout of 0 does not wait: it succeeds if the token is free at this moment, and it takes
    // the token.
    EXPECT_TRUE(IoTokenEvent.load()->WaitFor(0)) << "the token was not handed on";
}

TEST_F(TokenTest, StatisticsSwitchedOffDuringTheQueryEndWithoutPosting) {
    WindowStandIn window(meter);
    sim::Fault slow;
    // The delay leaves 200 ms between the query's arrival and its reply, enough to clear
    // StatisticsOn while the poller is still reading.
    slow.replyDelayMs = 200;
    meter.SetFault(sim::Transport::Serial, slow);
    StatisticsOn = 1;
    StartPollThread(MinPoller, window.handle());
    ASSERT_TRUE(meter.WaitForCount("CALCulate:AVERage:MINimum?", 1, 5000));
    StatisticsOn = 0;
    EXPECT_TRUE(PumpUntil([] { return LivePollerCount() == 0; }));
    PumpFor(50);
    EXPECT_EQ(window.CountOf(WM_MIN_DATA), 0);
    EXPECT_TRUE(IoTokenEvent.load()->WaitFor(0));
}

TEST_F(TokenTest, LimitPollerSwitchedOffPostsItsLastReplyOnceMoreAndEnds) {
    WindowStandIn window(meter);
    LimitsOn = 1;
    StartPollThread(LimitPoller, window.handle());
    ASSERT_TRUE(PumpUntil([&] { return window.CountOf(WM_LIMIT_DATA) >= 2; }));
    // Holding the token stops the poller between two cycles. The pumping after it delivers what is
    // already posted, so the counts and the text taken below are final.
    ASSERT_TRUE(TakeToken());
    PumpFor(50);
    const int posted = window.CountOf(WM_LIMIT_DATA);
    const int sent = meter.Count("CALC:LIM:ALL?");
    ASSERT_FALSE(window.arrivals.back().text.empty());
    const std::string last = window.arrivals.back().text;
    LimitsOn = 0;
    GiveToken();
    EXPECT_TRUE(PumpUntil([] { return LivePollerCount() == 0; }));
    PumpFor(50);
    EXPECT_EQ(meter.Count("CALC:LIM:ALL?"), sent);
    // If two cycles had run, sent would be 10 and posted 2. The last turn leaves sent at 10 and
    // raises posted to 3, with the old text.
    ASSERT_EQ(window.CountOf(WM_LIMIT_DATA), posted + 1);
    EXPECT_EQ(window.arrivals.back().text, last);
    EXPECT_TRUE(IoTokenEvent.load()->WaitFor(0));
}

TEST_F(TokenTest, LimitPollerThatNeverQueriedPostsAnEmptyRecord) {
    WindowStandIn window(meter);
    ASSERT_TRUE(TakeToken());
    LimitsOn = 1;
    StartPollThread(LimitPoller, window.handle());
    LimitsOn = 0;
    GiveToken();
    // Both conditions are needed, because the thread can end before the window has received its
    // record.
    EXPECT_TRUE(PumpUntil([&] { return LivePollerCount() == 0 && window.CountOf(WM_LIMIT_DATA) == 1; }));
    ASSERT_EQ(window.arrivals.size(), 1u);
    EXPECT_EQ(window.arrivals[0].text, "");
    EXPECT_EQ(meter.Count("CALC:LIM:ALL?"), 0);
}

TEST_F(TokenTest, OneShotPollers) {
    // A dual poller started while the secondary display is off ends at once, without
    // waiting for the token (which the test holds).
    ASSERT_TRUE(TakeToken());
    DualOn = 0;
    StartPollThread(DualPoller, platform::kNoWindow);
    EXPECT_TRUE(PumpUntil([] { return LivePollerCount() == 0; }));
    // The function query runs one cycle, keeps the reply and hands the token on.
    SetFunctionName("");
    StartPollThread(FunctionQuery, platform::kNoWindow);
    GiveToken();
    EXPECT_TRUE(PumpUntil([] { return LivePollerCount() == 0; }));
    EXPECT_EQ(meter.Count("MEAS2:SHOW?"), 0);
    // Five queries are one whole cycle on a serial link, so the poller did not begin a second one.
    EXPECT_EQ(meter.Count("FUNCtion?"), 5);
    // The name was emptied before the start, so any text here comes from this query.
    EXPECT_FALSE(GetFunctionName().empty());
    EXPECT_TRUE(IoTokenEvent.load()->WaitFor(0));
}

TEST_F(TokenTest, MainPollerWhoseWindowIsGoneKeepsPassingTheToken) {
    // The post fails and frees the record; nobody will set the handshake, so the poller
    // must not wait for it.
    StartPollThread(MainPoller, platform::kNoWindow);
    ASSERT_TRUE(meter.WaitForCount("MEAS1:SHOW?", 6, 5000));
    // Six queries make one main cycle on this link. Reaching twelve takes a second cycle, which a
    // poller still waiting for the handshake would not start.
    EXPECT_TRUE(meter.WaitForCount("MEAS1:SHOW?", 12, 5000));
    EXPECT_TRUE(TakeToken());
    GiveToken();
}

TEST_F(TokenTest, StopForTestEndsPollersStuckOnTheTokenOrTheHandshake) {
    WindowStandIn window(meter);
    // The window still records the reading but does not set DisplayDoneEvent, so the main poller
    // stays in its wait with the token in hand.
    window.answerHandshake = false;
    StartPollThread(MainPoller, window.handle());
    ASSERT_TRUE(PumpUntil([&] { return window.CountOf(WM_MEAS_DATA) == 1; }));
    StatisticsOn = 1;
    StartPollThread(AverPoller, window.handle());  // waits for the token the main poller keeps
    EXPECT_EQ(LivePollerCount(), 2);
    EXPECT_TRUE(StopAllPollersForTest(2000));
    EXPECT_EQ(LivePollerCount(), 0);
    // Stopping the main poller frees the token, yet the waiting poller must end without using it
    // for a query.
    EXPECT_EQ(meter.Count("CALCulate:AVERage:AVERage?"), 0);
    EXPECT_TRUE(IoTokenEvent.load()->WaitFor(0)) << "a stopped poller kept the token";
}

}  // namespace
