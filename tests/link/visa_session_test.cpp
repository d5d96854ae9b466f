// The VISA session layer with the simulated meter over a pseudo-terminal (serial) and the
// usbtmc fixture: the exact bytes each primitive sends, truncated replies, a trickling
// reply, the failure paths of query and write, the long query's drain and the
// serial-defaults rule.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>

#include "sim_meter.h"
#include "tests/support/real_waits.h"

namespace {

using link_test::Attempts;
using link_test::SimMeter;
using sim::Transport;

class VisaSession : public link_test::LinkTest, public ::testing::WithParamInterface<Transport> {};

TEST_P(VisaSession, QueryAndWriteSendExactlyTheCommandAndItsLineFeed) {
    SimMeter meter(GetParam());
    ASSERT_TRUE(meter.Connect());
    EXPECT_EQ(VisaQuery("MEAS1:SHOW?"), meter.Reply("MEAS1:SHOW?"));
    VisaWrite("CONF:VOLT:DC", 1);
    EXPECT_EQ(VisaQuery("*IDN?"), meter.Reply("*IDN?"));
    EXPECT_EQ(meter.Raw(), "MEAS1:SHOW?\nCONF:VOLT:DC\n*IDN?\n");
    // A command that brings its own line feed: USB sends it as it is, a serial port still
    // appends its termination character.
    VisaWrite("SYST:REM\n", 1);
    ASSERT_TRUE(meter.sim.WaitForCount("SYST:REM", 1, 2000));
    EXPECT_EQ(meter.sim.Transcript().back().raw, GetParam() == Transport::Usb ? "SYST:REM\n" : "SYST:REM\n\n");
}

// The short read takes 100 bytes and keeps 99 of them: a reply that fills the buffer exactly
// loses only its line feed and the link stays in step; of a longer reply the 100th byte is
// lost too and the rest is what the next read receives.
TEST_P(VisaSession, AReplyOfOneHundredBytesOrMoreKeepsNinetyNine) {
    struct Case {
        int bytes;             // the whole reply, line feed included
        std::string nextRead;  // what the next query returns
    };
    SimMeter meter(GetParam());
    ASSERT_TRUE(meter.Connect());
    const std::string value = meter.sim.Execute("MEAS1:SHOW?");
    const Case cases[] = {{100, meter.Reply("*IDN?")}, {101, "\n"}, {151, std::string(50, ' ') + "\n"}};
    for (const Case& c : cases) {
        sim::Fault longReply;
        longReply.longReplyBytes = c.bytes - 1;
        meter.sim.SetFault(GetParam(), longReply);
        const std::string padded = value + std::string(static_cast<std::size_t>(c.bytes - 1) - value.size(), ' ');
        EXPECT_EQ(VisaQuery("MEAS1:SHOW?"), padded.substr(0, 99)) << c.bytes;
        meter.sim.SetFault(GetParam(), sim::Fault{});
        EXPECT_EQ(VisaQuery("*IDN?"), c.nextRead) << c.bytes;
        if (c.bytes == 100) {
            for (const char* later : {"FUNC?", "MEAS1:SHOW?", "*IDN?"}) {
                EXPECT_EQ(VisaQuery(later), meter.Reply(later)) << later;
            }
        } else {
            VisaQuery("*CLS");  // takes the "*IDN?" reply still queued: back in step
        }
    }
}

// The long query reads its whole 100,000-byte buffer alike: a reply that fills it exactly
// loses only its line feed, and the next query is in step.
TEST_P(VisaSession, ALongReplyThatFillsTheBufferKeepsTheLinkInStep) {
    SimMeter meter(GetParam());
    meter.sim.SetRecordCount(40);
    ASSERT_TRUE(meter.Connect());
    const std::string records = meter.sim.Execute("INT:RECORD?");
    sim::Fault fill;
    fill.longReplyBytes = 99998;  // and its "\r\n"
    meter.sim.SetFault(GetParam(), fill);
    const std::string reply = VisaReadLong("INT:RECORD?");
    meter.sim.SetFault(GetParam(), sim::Fault{});
    EXPECT_EQ(reply.size(), 99999u);
    EXPECT_TRUE(reply == records + std::string(99998 - records.size(), ' ') + "\r");
    EXPECT_EQ(VisaQuery("*IDN?"), meter.Reply("*IDN?"));
}

// A meter that sends one byte every 1.5 s and never a line end: the query gives up after
// one 2000 ms time-out (in real time) and its recovery, instead of waiting as long as
// bytes keep coming.
TEST_P(VisaSession, ATricklingReplyEndsTheQueryAfterOneTimeOut) {
    test_support::RealWaits real;
    SimMeter meter(GetParam());
    ASSERT_TRUE(meter.Connect());
    sim::Fault trickle;
    trickle.trickleMs = 1500;
    trickle.noLineEnd = true;
    meter.sim.SetFault(GetParam(), trickle);
    const auto took = test_support::Took([] { VisaQuery("MEAS1:SHOW?"); });
    EXPECT_GE(took, std::chrono::milliseconds(visa::kDefaultIoTimeoutMs));
    EXPECT_LT(took, std::chrono::seconds(6));  // a 10-byte reply used to hold the link for 15 s
}

TEST_P(VisaSession, CommandsLongerThan511CharactersAreCut) {
    SimMeter meter(GetParam());
    ASSERT_TRUE(meter.Connect());
    VisaWrite(std::string(600, 'A'), 1);
    ASSERT_TRUE(meter.sim.WaitForCount(std::string(511, 'A'), 1, 2000));
    EXPECT_EQ(meter.Raw(), std::string(511, 'A') + "\n");
}

TEST_P(VisaSession, AFailedWriteReconnectsAndReadsWithoutSendingAgain) {
    SimMeter meter(GetParam());
    ASSERT_TRUE(meter.Connect());
    viClose(InstrSession);  // the next write fails; the meter itself is fine
    Attempts a;
    EXPECT_EQ(VisaQuery("MEAS1:SHOW?"), "");
    // A reopen after the failed write and one after the read that timed out (a serial link
    // starts each from nothing: a failed attempt, then a fresh resource manager).
    EXPECT_EQ(a.Opens(), GetParam() == Transport::Serial ? 4 : 2);
    EXPECT_EQ(a.Pauses(), 0);
    EXPECT_EQ(meter.sim.Transcript().size(), 0u);
    EXPECT_EQ(VisaQuery("MEAS1:SHOW?"), meter.Reply("MEAS1:SHOW?"));
}

TEST_P(VisaSession, WithoutTheReconnectFlagAFailedLinkStaysSilent) {
    SimMeter meter(GetParam());
    ASSERT_TRUE(meter.Connect());
    VisaWrite("P", 0);  // the flag matters only after a failure
    ASSERT_TRUE(meter.sim.WaitForCount("P", 1, 2000));
    meter.sim.ClearTranscript();
    viClose(InstrSession);
    VisaWrite("A", 0);  // fails, no reconnect
    EXPECT_LT(VisaStatus, VI_SUCCESS);
    Attempts a;
    VisaWrite("B", 0);
    VisaWrite("C", -1);
    EXPECT_EQ(a.Opens(), 0);
    EXPECT_LT(VisaStatus, VI_SUCCESS);
    VisaWrite("D", 1);  // reconnects first, then sends
    EXPECT_GE(VisaStatus, VI_SUCCESS);
    ASSERT_TRUE(meter.sim.WaitForCount("D", 1, 2000));
    EXPECT_EQ(meter.Raw(), "D\n");
}

TEST_P(VisaSession, TheLongQueryDrainsWhatWasQueuedAndReturnsTheRecords) {
    SimMeter meter(GetParam());
    meter.sim.SetRecordCount(40);
    ASSERT_TRUE(meter.Connect());
    // A reply that comes after its query gave up waits in the line's queue.
    sim::Fault late;
    late.replyDelayMs = static_cast<int>(visa::kDefaultIoTimeoutMs) + 600;
    meter.sim.SetFault(GetParam(), late);
    EXPECT_EQ(VisaQuery("MEAS1:SHOW?"), "");
    meter.sim.SetFault(GetParam(), sim::Fault{});
    usleep(900 * 1000);  // the late reply is queued before the long query starts
    Attempts a;
    const std::string records = VisaReadLong("INT:RECORD?");
    // Its own open and the reconnect after the drain (which on a serial link, after the
    // query's recovery, starts with a failed attempt).
    EXPECT_EQ(a.Opens(), GetParam() == Transport::Serial ? 3 : 2);
    const std::string expected = meter.sim.Execute("INT:RECORD?");
    EXPECT_GT(expected.size(), 99u);
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(records.substr(0, expected.size()), expected);
    EXPECT_EQ(records.back(), '\n');
    EXPECT_EQ(VisaQuery("MEAS1:SHOW?"), meter.Reply("MEAS1:SHOW?"));
}

TEST_P(VisaSession, AHungUpLineCostsOneCallAndTheNextWorks) {
    SimMeter meter(GetParam());
    ASSERT_TRUE(meter.Connect());
    sim::Fault drop;
    drop.dropAfter = 1;
    meter.sim.SetFault(GetParam(), drop);
    VisaQuery("MEAS1:SHOW?");  // the line goes, perhaps with the reply
    meter.sim.SetFault(GetParam(), sim::Fault{});
    if (GetParam() == Transport::Serial) {
        // The meter comes back on a new terminal; the dialog would scan again.
        ASSERT_TRUE(meter.sim.WaitForCount("MEAS1:SHOW?", 1, 2000));
        for (int i = 0; i < 100 && meter.sim.Connections(Transport::Serial) < 2; ++i) usleep(10000);
        visa::SetSerialExtraPaths({meter.sim.SerialPath()});
        VisaScan(scan_kind::Serial);
    }
    VisaQuery("MEAS1:SHOW?");  // fails or reconnects, but returns
    std::string reply;
    for (int i = 0; i < 3 && reply.empty(); ++i) reply = VisaQuery("MEAS1:SHOW?");
    EXPECT_EQ(reply, meter.Reply("MEAS1:SHOW?"));
}

INSTANTIATE_TEST_SUITE_P(Transports, VisaSession, ::testing::Values(Transport::Serial, Transport::Usb),
                         [](const auto& info) { return sim::TransportName(info.param); });

using ScanAndSelect = link_test::LinkTest;

TEST_F(ScanAndSelect, ScanAndReconnectResetOnlyTheParametersTheUserDidNotPick) {
    SimMeter meter(Transport::Serial);
    BaudIndex = 3;  // picked: 9600
    BaudChosen = 1;
    DataBitsIndex = 0;  // not picked: back to 8
    StopBitsIndex = 1;  // not picked: back to one stop bit
    EXPECT_EQ(VisaScan(scan_kind::Serial), VI_SUCCESS);
    EXPECT_EQ(SerialCount, 1);
    EXPECT_EQ(SerialNames.Get(0), "ASRL" + meter.sim.SerialPath() + "::INSTR");
    EXPECT_EQ(SerialIdns.Get(0), "");
    EXPECT_EQ(BaudIndex, 3);
    EXPECT_EQ(DataBitsIndex, 3);
    EXPECT_EQ(StopBitsIndex, 0);
    EXPECT_EQ(meter.sim.Transcript().size(), 0u);  // ports are not asked who they are

    ParityIndex = 2;  // not picked either
    VisaReconnect();
    ASSERT_GE(VisaStatus, VI_SUCCESS);
    EXPECT_EQ(ParityIndex, 0);
    ViUInt32 baud = 0;
    ViUInt16 bits = 0, stop = 0, parity = 9;
    viGetAttribute(InstrSession, VI_ATTR_ASRL_BAUD, &baud);
    viGetAttribute(InstrSession, VI_ATTR_ASRL_DATA_BITS, &bits);
    viGetAttribute(InstrSession, VI_ATTR_ASRL_STOP_BITS, &stop);
    viGetAttribute(InstrSession, VI_ATTR_ASRL_PARITY, &parity);
    EXPECT_EQ(baud, 9600u);
    EXPECT_EQ(bits, 8);
    EXPECT_EQ(stop, VI_ASRL_STOP_ONE);
    EXPECT_EQ(parity, VI_ASRL_PAR_NONE);
    EXPECT_EQ(VisaQuery("*IDN?"), meter.Reply("*IDN?"));
}

TEST_F(ScanAndSelect, TheChosenEntryIsTheOneOpened) {
    sim::Simulator other;
    const std::string otherPath = other.StartSerial();
    SimMeter meter(Transport::Serial);
    visa::SetSerialExtraPaths({otherPath, meter.sim.SerialPath()});
    ASSERT_EQ(VisaScan(scan_kind::Serial), VI_SUCCESS);
    ASSERT_EQ(SerialCount, 2);
    ResourceChosen = 1;
    SerialIndex = 1;
    VisaReconnect();
    VisaQuery("MEAS1:SHOW?");
    EXPECT_EQ(meter.sim.Count("MEAS1:SHOW?"), 1);
    EXPECT_EQ(other.Count("MEAS1:SHOW?"), 0);
    ResetProcessStateForTest();
}

TEST_F(ScanAndSelect, UsbScanStoresTheIdentityOfTheMeter) {
    SimMeter meter(Transport::Usb);
    EXPECT_GE(VisaScan(scan_kind::Usb), VI_SUCCESS);
    EXPECT_EQ(UsbCount, 1);
    EXPECT_EQ(UsbNames.Get(0), meter.resource);
    EXPECT_EQ(UsbIdns.Get(0), meter.Reply("*IDN?"));
    EXPECT_EQ(meter.sim.Count("*IDN?"), 3);
}

}  // namespace
