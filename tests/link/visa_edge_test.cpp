// Edges of the VISA session layer that need byte-level peers: the reply-terminating rule,
// table limits, several USB meters at one scan, no meter at all, and a meter gone for good
// (its line disappears and its name is never reused).
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "link_fixture.h"
#include "raw_peers.h"
#include "usb_fixture.h"

namespace {

using link_test::Attempts;
using link_test::PtyPeer;
using link_test::UsbTree;

std::string Identity(const std::string& command) {
    return command == "*IDN?" ? std::string("Maker,QVX7150,SER1,1.0.2\n") : std::string();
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

using VisaEdges = link_test::LinkTest;

TEST_F(VisaEdges, UsbScanAsksEveryMeterForItsIdentityThreeTimes) {
    PtyPeer a(Identity), b([](const std::string& c) { return c == "*IDN?" ? std::string(70, 'I') + "\n" : std::string(); });
    UsbTree tree(a.Path(), "SER1", 0);
    tree.Add(b.Path(), "SER2", 1);
    visa::SetUsbPaths(tree.SysfsRoot(), tree.DevDir());
    EXPECT_GE(VisaScan(scan_kind::Usb), VI_SUCCESS);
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

TEST_F(VisaEdges, NoMeterLeavesASpaceAndTheReconnectRunsItsRetries) {
    EXPECT_LT(VisaScan(scan_kind::Usb), VI_SUCCESS);
    EXPECT_EQ(UsbCount, 0);
    EXPECT_EQ(UsbNames.Get(0), " ");
    EXPECT_LT(UsbScanStatus, VI_SUCCESS);
    Attempts a;
    VisaReconnect();
    EXPECT_LT(VisaStatus, VI_SUCCESS);
    EXPECT_EQ(a.Opens(), 16);
    EXPECT_EQ(a.Pauses(), 15);
    EXPECT_EQ(RetryCount, 0);

    EXPECT_LT(VisaScan(scan_kind::Serial), VI_SUCCESS);
    EXPECT_EQ(SerialCount, 0);
    EXPECT_EQ(SerialNames.Get(0), " ");
    EXPECT_LT(SerialScanStatus, VI_SUCCESS);
}

TEST_F(VisaEdges, AScanKeepsTheFirstTenResourcesAndCutsLongNames) {
    std::vector<std::string> ports;
    for (int i = 0; i < 11; ++i) ports.push_back("/tmp/no-such-port-" + std::to_string(i));
    ports[1] = "/tmp/" + std::string(60, 'p');
    visa::SetSerialExtraPaths(ports);
    EXPECT_EQ(VisaScan(scan_kind::Serial), VI_SUCCESS);  // whatever the opens returned
    EXPECT_EQ(SerialCount, 10);          // the dialog lists only what the table holds
    EXPECT_EQ(SerialNames.Get(0), "ASRL/tmp/no-such-port-0::INSTR");
    EXPECT_EQ(SerialNames.Get(1), ("ASRL/tmp/" + std::string(60, 'p')).substr(0, 49));
    EXPECT_EQ(SerialNames.Get(9), "ASRL/tmp/no-such-port-9::INSTR");
    EXPECT_EQ(SerialNames.Get(10), "");
}

class MeterGone : public link_test::LinkTest, public ::testing::WithParamInterface<bool> {};

TEST_P(MeterGone, EachLaterCallCostsOneBoundedReconnect) {
    const bool serial = GetParam();
    auto peer = std::make_unique<PtyPeer>(Identity);
    std::unique_ptr<UsbTree> tree;
    if (serial) {
        visa::SetSerialExtraPaths({peer->Path()});
        UseSerial = 1;
        ASSERT_EQ(VisaScan(scan_kind::Serial), VI_SUCCESS);
    } else {
        tree = std::make_unique<UsbTree>(peer->Path());
        visa::SetUsbPaths(tree->SysfsRoot(), tree->DevDir());
        ASSERT_GE(VisaScan(scan_kind::Usb), VI_SUCCESS);
    }
    VisaReconnect();
    EXPECT_EQ(VisaQuery("*IDN?"), Identity("*IDN?"));
    peer.reset();
    for (int call = 0; call < 2; ++call) {
        Attempts a;
        EXPECT_EQ(VisaQuery("*IDN?"), "");
        EXPECT_EQ(a.Opens(), 16);
        EXPECT_EQ(a.Pauses(), 15);
        EXPECT_EQ(RetryCount, 0);
    }
    Attempts w;
    VisaWrite("X", 1);
    EXPECT_EQ(w.Opens(), 16);
    EXPECT_LT(VisaStatus, VI_SUCCESS);
    Attempts l;
    EXPECT_EQ(VisaReadLong("INT:RECORD?"), "");
    EXPECT_LE(l.Opens(), 1 + 3 * 16);  // its own open, then at most three full reconnects
}

INSTANTIATE_TEST_SUITE_P(Transports, MeterGone, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Serial" : "Usb"; });

}  // namespace
