// Each poller's command and its repetitions per cycle, on each link and model class, as
// the simulated meter receives them.
#include "poll_fixture.h"

using namespace poll_test;

namespace {

struct PollerRow {
    const char* name;
    PollThreadProc proc;
    unsigned message;  // WM_USER + n, posted as event type User + n; 0: posts nothing
    const char* visaCommand;
    int visaCount;
    int visaCountClass4;
    const char* lanCommand;
    int lanCount;
};

const PollerRow kRows[] = {
    {"Main", MainPoller, 0x401, "MEAS1:SHOW?", 6, 1, "MEAS1:SHOW?/r/n", 6},
    {"Function", FunctionQuery, 0, "FUNCtion?", 5, 5, "FUNCtion?/r/n", 6},
    {"Dual", DualPoller, 0x407, "MEAS2:SHOW?", 5, 1, "MEAS2:SHOW?", 5},
    {"Samples", SamplesPoller, 0x402, "CALCulate:AVERage:COUNt?", 1, 1, "CALCulate:AVERage:COUNt?/r/n", 2},
    {"Min", MinPoller, 0x403, "CALCulate:AVERage:MINimum?", 1, 1, "CALCulate:AVERage:MINimum?/r/n", 2},
    {"Max", MaxPoller, 0x404, "CALCulate:AVERage:MAXimum?", 1, 1, "CALCulate:AVERage:MAXimum?", 2},
    {"Aver", AverPoller, 0x405, "CALCulate:AVERage:AVERage?", 1, 1, "CALCulate:AVERage:AVERage?", 2},
    {"Limit", LimitPoller, 0x408, "CALC:LIM:ALL?", 5, 5, "CALC:LIM:ALL?", 5},
};

struct LinkRow {
    const char* name;
    sim::Transport transport;
    int modelClass;
};

const LinkRow kLinks[] = {
    {"Serial_Class2", sim::Transport::Serial, 2},
    {"Serial_Class4", sim::Transport::Serial, 4},
    {"Lan_Class1", sim::Transport::Tcp, 1},
};

class PollCounts : public PollersTest, public ::testing::WithParamInterface<std::tuple<PollerRow, LinkRow>> {};

TEST_P(PollCounts, EachCycleSendsTheCommandItsCountOfTimesAndPostsTheLastReply) {
    const auto& [row, link] = GetParam();
    meter.SetModelClass(link.modelClass);
    ConnectLink(meter, link.transport);
    ModelClass = link.modelClass;
    meter.ClearTranscript();
    WindowStandIn window(meter);
    DualOn = 1;
    StatisticsOn = 1;
    LimitsOn = 1;
    const bool lan = link.transport == sim::Transport::Tcp;
    const std::string command = lan ? row.lanCommand : row.visaCommand;
    const int perCycle = lan ? row.lanCount : link.modelClass == 4 ? row.visaCountClass4 : row.visaCount;
    StartPollThread(row.proc, row.message != 0 ? window.handle() : platform::kNoWindow);

    // Queue for the token while the poller is in its first cycle: the test then holds it
    // between two cycles, so the transcript holds whole cycles only.
    ASSERT_TRUE(meter.WaitForCount(command, 1, 5000));
    ASSERT_TRUE(TakeToken(8000));
    PumpFor(50);

    const int cycles = row.message != 0 ? window.CountOf(row.message) : 1;
    ASSERT_GE(cycles, 1);
    EXPECT_EQ(meter.Count(command), cycles * perCycle) << DescribeTraffic(meter, window);
    EXPECT_EQ(meter.Transcript().size(), static_cast<std::size_t>(cycles * perCycle)) << "other traffic";
    for (const auto& a : window.arrivals) {
        EXPECT_EQ(a.message, row.message);
        EXPECT_EQ(a.eventType, QEvent::User + static_cast<int>(row.message - 0x400));
    }
    if (row.message != 0) {
        const std::string& text = window.arrivals.back().text;
        // VISA hands over the reply with its line end; the LAN link has cut it off.
        EXPECT_FALSE(text.empty());
        if (!text.empty()) {
            EXPECT_EQ(text.back() == '\n', !lan) << text;
        }
    } else {
        EXPECT_FALSE(GetFunctionName().empty());
    }
    GiveToken();
}

INSTANTIATE_TEST_SUITE_P(Table, PollCounts, ::testing::Combine(::testing::ValuesIn(kRows), ::testing::ValuesIn(kLinks)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });

}  // namespace
