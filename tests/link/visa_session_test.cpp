// The VISA session layer over a pseudo-terminal (serial) and the usbtmc fixture: scans,
// queries, truncation, the reconnect bounds and the failure paths of each primitive.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "link_fixture.h"
#include "raw_peers.h"
#include "usb_fixture.h"

namespace {

using link_test::Attempts;
using link_test::PtyPeer;
using link_test::UsbTree;

// Answers "*IDN?" and a few test commands the way a meter would.
std::string Meter(const std::string& command) {
    if (command == "*IDN?") return "Maker,QVX7150,SER1,1.0.2\n";
    if (command == "MEAS1:SHOW?") return "+1.2345 V\n";
    if (command == "LONG?") return std::string(150, 'L') + "\n";
    if (command == "TWO?") return "r1\nr2\n";
    if (command == "INT:RECORD?") return std::string(5000, 'R') + "\n";
    return {};
}

TEST(TerminateReply, KeepsAtMostSizeMinusOne) {
    struct Case {
        std::size_t size, count, terminatorAt;
    } cases[] = {{100, 10, 10}, {100, 99, 99}, {100, 100, 99}, {100, 500, 99}, {100000, 100000, 99999}};
    for (const Case& c : cases) {
        std::string buf(c.size, 'x');
        TerminateReply(buf.data(), c.size, c.count);
        EXPECT_EQ(std::strlen(buf.c_str()), c.terminatorAt) << c.size << "/" << c.count;
    }
    char untouched = 'x';
    TerminateReply(&untouched, 0, 0);
    EXPECT_EQ(untouched, 'x');
}

TEST(ResourceTables, EntriesNeverOverflow) {
    ResourceTable t;
    t.Set(0, std::string(80, 'a'));
    t.Set(link_tables::kEntries, "eleventh");
    EXPECT_EQ(t.Get(0), std::string(49, 'a'));
    EXPECT_EQ(t.Get(link_tables::kEntries), "");
}

class VisaSession : public link_test::LinkTest, public ::testing::WithParamInterface<bool> {
protected:
    bool Serial() const { return GetParam(); }

    // Scans and connects the way the connection dialog and connect sequence do.
    void Connect(PtyPeer& peer) {
        if (Serial()) {
            visa::SetSerialExtraPaths({peer.Path()});
            UseSerial = 1;
            ASSERT_EQ(VisaScan(3), VI_SUCCESS);
        } else {
            tree_ = std::make_unique<UsbTree>(peer.Path());
            visa::SetUsbPaths(tree_->SysfsRoot(), tree_->DevDir());
            ASSERT_GE(VisaScan(1), VI_SUCCESS);
        }
        VisaReconnect();
        ASSERT_GE(VisaStatus, VI_SUCCESS);
    }

    std::unique_ptr<UsbTree> tree_;
};

TEST_P(VisaSession, QueryAndWriteSendExactlyTheCommand) {
    PtyPeer peer(Meter);
    Connect(peer);
    const std::size_t before = peer.Received().size();  // the scan's identity queries
    EXPECT_EQ(VisaQuery("MEAS1:SHOW?"), "+1.2345 V\n");
    VisaWrite("CONF:VOLT:DC", 1);
    EXPECT_EQ(VisaQuery("MEAS1:SHOW?"), "+1.2345 V\n");
    EXPECT_EQ(peer.Received().substr(before), "MEAS1:SHOW?\nCONF:VOLT:DC\nMEAS1:SHOW?\n");
}

TEST_P(VisaSession, ALongReplyKeepsNinetyNineBytesAndTheRestComesNext) {
    PtyPeer peer(Meter);
    Connect(peer);
    EXPECT_EQ(VisaQuery("LONG?"), std::string(99, 'L'));
    // The next read receives what was left: 51 more characters and the line feed.
    EXPECT_EQ(VisaQuery("NOTHING"), std::string(51, 'L') + "\n");
}

TEST_P(VisaSession, CommandsLongerThan511CharactersAreCut) {
    PtyPeer peer(nullptr);
    Connect(peer);
    const std::size_t before = peer.Received().size();
    VisaWrite(std::string(600, 'a'), 1);
    EXPECT_EQ(peer.WaitForBytes(before + 512).substr(before), std::string(511, 'a') + "\n");
}

TEST_P(VisaSession, AMeterThatGoesAwayCostsEachCallOneBoundedReconnect) {
    auto peer = std::make_unique<PtyPeer>(Meter);
    Connect(*peer);
    EXPECT_EQ(VisaQuery("MEAS1:SHOW?"), "+1.2345 V\n");
    peer.reset();
    for (int call = 0; call < 2; ++call) {
        Attempts a;
        EXPECT_EQ(VisaQuery("MEAS1:SHOW?"), "");
        EXPECT_EQ(a.Opens(), 16);
        EXPECT_EQ(a.Pauses(), 15);
        EXPECT_EQ(RetryCount, 0);
    }
    Attempts a;
    VisaWrite("X", 1);
    EXPECT_EQ(a.Opens(), 16);
    EXPECT_LT(VisaStatus, VI_SUCCESS);
    Attempts b;
    EXPECT_EQ(VisaReadLong("INT:RECORD?"), "");
    EXPECT_LE(b.Opens(), 1 + 3 * 16);  // its open, then at most three full reconnects
}

TEST_P(VisaSession, AFailedWriteReconnectsAndReadsWithoutResending) {
    PtyPeer peer(Meter);
    Connect(peer);
    const std::size_t before = peer.Received().size();
    viClose(InstrSession);  // the next write fails; the meter itself is fine
    Attempts a;
    EXPECT_EQ(VisaQuery("MEAS1:SHOW?"), "");
    // One reopen after the write, one after the read that timed out.
    EXPECT_EQ(a.Opens(), Serial() ? 4 : 2);
    EXPECT_EQ(peer.Received().size(), before);
    EXPECT_EQ(VisaQuery("MEAS1:SHOW?"), "+1.2345 V\n");
}

TEST_P(VisaSession, WriteWithoutTheReconnectFlagSendsNothingAfterAFailure) {
    PtyPeer peer(nullptr);
    Connect(peer);
    const std::size_t before = peer.Received().size();
    viClose(InstrSession);
    VisaWrite("A", 0);  // fails, no reconnect
    EXPECT_LT(VisaStatus, VI_SUCCESS);
    Attempts a;
    VisaWrite("B", 0);
    EXPECT_EQ(a.Opens(), 0);
    EXPECT_LT(VisaStatus, VI_SUCCESS);
    VisaWrite("C", 1);  // reconnects first, then sends
    EXPECT_GE(VisaStatus, VI_SUCCESS);
    EXPECT_EQ(peer.WaitForBytes(before + 2).substr(before), "C\n");
}

TEST_P(VisaSession, LongQueryDrainsWhatWasQueuedFirst) {
    PtyPeer peer(Meter);
    Connect(peer);
    EXPECT_EQ(VisaQuery("TWO?"), "r1\n");  // "r2\n" stays queued
    EXPECT_EQ(VisaReadLong("INT:RECORD?"), std::string(5000, 'R') + "\n");
    EXPECT_EQ(VisaQuery("MEAS1:SHOW?"), "+1.2345 V\n");
}

INSTANTIATE_TEST_SUITE_P(Transports, VisaSession, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Serial" : "Usb"; });

using VisaScanTest = link_test::LinkTest;

TEST_F(VisaScanTest, UsbScanAsksEveryMeterForItsIdentityThreeTimes) {
    PtyPeer a(Meter), b([](const std::string& c) { return c == "*IDN?" ? std::string(70, 'I') + "\n" : std::string(); });
    UsbTree tree(a.Path(), "SER1", 0);
    tree.Add(b.Path(), "SER2", 1);
    visa::SetUsbPaths(tree.SysfsRoot(), tree.DevDir());
    EXPECT_GE(VisaScan(1), VI_SUCCESS);
    EXPECT_EQ(UsbCount, 2);
    EXPECT_EQ(UsbNames.Get(0), UsbTree::Resource("SER1"));
    EXPECT_EQ(UsbNames.Get(1), UsbTree::Resource("SER2"));
    EXPECT_EQ(UsbIdns.Get(0), "Maker,QVX7150,SER1,1.0.2\n");
    EXPECT_EQ(UsbIdns.Get(1), std::string(49, 'I'));  // entries hold 49 characters
    EXPECT_EQ(a.Received(), "*IDN?\n*IDN?\n*IDN?\n");
    EXPECT_EQ(b.Commands(), 3);
    // The session is left on the last meter.
    EXPECT_EQ(VisaQuery("*IDN?"), std::string(70, 'I') + "\n");
}

TEST_F(VisaScanTest, NoMeterLeavesASpaceAndTheReconnectRunsItsRetries) {
    EXPECT_LT(VisaScan(1), VI_SUCCESS);
    EXPECT_EQ(UsbCount, 0);
    EXPECT_EQ(UsbNames.Get(0), " ");
    EXPECT_LT(UsbScanStatus, VI_SUCCESS);
    Attempts a;
    VisaReconnect();
    EXPECT_LT(VisaStatus, VI_SUCCESS);
    EXPECT_EQ(a.Opens(), 16);
    EXPECT_EQ(a.Pauses(), 15);
    EXPECT_EQ(RetryCount, 0);

    EXPECT_LT(VisaScan(3), VI_SUCCESS);
    EXPECT_EQ(SerialCount, 0);
    EXPECT_EQ(SerialNames.Get(0), " ");
}

TEST_F(VisaScanTest, SerialScanResetsOnlyTheParametersTheUserDidNotPick) {
    PtyPeer peer(Meter);
    visa::SetSerialExtraPaths({peer.Path()});
    BaudIndex = 3;  // picked: 9600
    BaudChosen = 1;
    DataBitsIndex = 0;  // not picked: back to 8
    StopBitsIndex = 1;  // not picked: back to one stop bit
    EXPECT_EQ(VisaScan(3), VI_SUCCESS);
    EXPECT_EQ(SerialCount, 1);
    EXPECT_EQ(SerialNames.Get(0), "ASRL" + peer.Path() + "::INSTR");
    EXPECT_EQ(SerialIdns.Get(0), "");
    EXPECT_EQ(BaudIndex, 3);
    EXPECT_EQ(DataBitsIndex, 3);
    EXPECT_EQ(StopBitsIndex, 0);
    EXPECT_EQ(peer.Commands(), 0);  // ports are not asked who they are

    // The reconnect applies the same rule and sets the line on the session.
    UseSerial = 1;
    ParityIndex = 2;
    VisaReconnect();
    EXPECT_GE(VisaStatus, VI_SUCCESS);
    EXPECT_EQ(ParityIndex, 0);
    ViUInt32 baud = 0;
    ViUInt16 stop = 0;
    viGetAttribute(InstrSession, VI_ATTR_ASRL_BAUD, &baud);
    viGetAttribute(InstrSession, VI_ATTR_ASRL_STOP_BITS, &stop);
    EXPECT_EQ(baud, 9600u);
    EXPECT_EQ(stop, VI_ASRL_STOP_ONE);
    EXPECT_EQ(VisaQuery("*IDN?"), "Maker,QVX7150,SER1,1.0.2\n");
}

TEST_F(VisaScanTest, TheChosenEntryIsOpened) {
    PtyPeer a(Meter), b(Meter);
    visa::SetSerialExtraPaths({a.Path(), b.Path()});
    UseSerial = 1;
    ASSERT_EQ(VisaScan(3), VI_SUCCESS);
    ResourceChosen = 1;
    SerialIndex = 1;
    VisaReconnect();
    VisaQuery("MEAS1:SHOW?");
    EXPECT_EQ(a.Commands(), 0);
    EXPECT_EQ(b.Commands(), 1);
}

}  // namespace
