// The LAN link with the simulated meter on 127.0.0.1: the framing bytes as received, a
// reply longer than one receive, replies that never end or never come, class 4 text, and
// the retry on a fresh connection after the meter dropped the old one.
#include <gtest/gtest.h>

#include "common/process_state.h"
#include "common/shared_state.h"
#include "link/lan_link.h"
#include "platform/text_codec.h"
#include "sim/simulator.h"
#include "tests/support/real_waits.h"

namespace {

using sim::Transport;

class LanSim : public ::testing::Test {
protected:
    void SetUp() override {
        ResetProcessStateForTest();
        meter.SetNoise(0);
        SetLanAddress("127.0.0.1");
        SetLanPortForTest(meter.StartTcp());
        ASSERT_TRUE(LanOpen());
    }
    void TearDown() override {
        ResetProcessStateForTest();
        meter.Stop();
    }
    void Fault(const sim::Fault& f) { meter.SetFault(Transport::Tcp, f); }

    sim::Simulator meter;
};

TEST_F(LanSim, CommandsGoOutAsTextCrLfAndOneZeroByte) {
    LanSend("X", 1);
    EXPECT_EQ(LanQuery("*IDN?\n"), meter.Execute("*IDN?"));
    LanSend("MEAS1:SHOW?/r/n", 1);
    ASSERT_TRUE(meter.WaitForCount("MEAS1:SHOW?/r/n", 1, 2000));
    const auto t = meter.Transcript();
    ASSERT_EQ(t.size(), 3u);
    EXPECT_EQ(t[0].raw, std::string("X\r\n\0", 4));
    EXPECT_EQ(t[1].raw, std::string("*IDN?\n\r\n\0", 9));
    EXPECT_EQ(t[2].raw, std::string("MEAS1:SHOW?/r/n\r\n\0", 18));
}

TEST_F(LanSim, AReplyLongerThanOneReceiveComesInTwoQueries) {
    ASSERT_LT(meter.Execute("MEAS1:SHOW?").size(), 49u);  // the padding makes up the rest
    sim::Fault f;
    f.longReplyBytes = 70;
    Fault(f);
    EXPECT_EQ(LanQuery("MEAS1:SHOW?"), " ");  // 49 bytes, no line feed among them
    Fault({});
    EXPECT_EQ(LanQuery("*IDN?"), std::string(70 - 49, ' '));  // the rest of the first reply
}

TEST_F(LanSim, RepliesWithoutALineEndOrWithoutAnyAnswerGiveASpace) {
    sim::Fault f;
    f.noLineEnd = true;
    Fault(f);
    EXPECT_EQ(LanQuery("*IDN?"), " ");
    f = {};
    f.silent = true;
    Fault(f);
    EXPECT_EQ(LanQuery("*IDN?"), " ");  // after the 2000 ms receive time-out
    Fault({});
    EXPECT_EQ(LanQuery("*IDN?"), meter.Execute("*IDN?"));
}

TEST_F(LanSim, ClassFourTextArrivesInUtf8AndIsKeptInTheLocalCodePage) {
    meter.SetModelClass(4);
    meter.ForceReading("1.000 M\xCE\xA9");
    const std::string utf8 = meter.Execute("MEAS1:SHOW?");
    ASSERT_NE(utf8.find("\xCE\xA9"), std::string::npos);
    ModelClass = model_class::Small;
    const std::string reply = LanQuery("MEAS1:SHOW?");
    EXPECT_EQ(reply, platform::Utf8ToLocal(utf8));
    EXPECT_NE(reply.find("\xA6\xB8"), std::string::npos);
}

TEST_F(LanSim, AfterTheMeterDropsTheLinkASendFailureReconnectsOnce) {
    sim::Fault f;
    f.dropAfter = 1;
    Fault(f);
    EXPECT_EQ(LanQuery("*IDN?"), meter.Execute("*IDN?"));
    Fault({});
    // A send into the dropped connection may still be accepted once (that query then gets
    // nothing); the failed send after it reconnects and sends again.
    std::string reply = LanQuery("*IDN?");
    if (reply == " ") reply = LanQuery("*IDN?");
    EXPECT_EQ(reply, meter.Execute("*IDN?"));
    EXPECT_EQ(meter.Connections(Transport::Tcp), 2);
    LanSend("SYST:REM", 1);
    EXPECT_TRUE(meter.WaitForCount("SYST:REM", 1, 2000));
}

// The real waits: each query sleeps 300 ms after its exchange (a send does not), and a
// meter that never answers costs the 2000 ms receive time-out first.
TEST_F(LanSim, InRealTimeAQueryPauses300MsAfterItsReplyAndASilentMeterTimesOutAfter2000Ms) {
    using std::chrono::milliseconds;
    test_support::RealWaits real;
    ASSERT_TRUE(LanOpen());  // the socket takes its time-outs when it is opened
    test_support::PauseLog pauses;
    std::string reply;
    EXPECT_GE(test_support::Took([&] { reply = LanQuery("*IDN?"); }), milliseconds(300));
    EXPECT_EQ(reply, meter.Execute("*IDN?"));
    EXPECT_EQ(pauses.Take(), std::vector<unsigned>{300});
    LanSend("SYST:REM", 1);
    EXPECT_TRUE(pauses.Take().empty());

    sim::Fault f;
    f.silent = true;
    Fault(f);
    EXPECT_GE(test_support::Took([&] { reply = LanQuery("*IDN?"); }), milliseconds(2000 + 300));
    EXPECT_EQ(reply, " ");
    EXPECT_EQ(pauses.Take(), std::vector<unsigned>{300});
}

}  // namespace
