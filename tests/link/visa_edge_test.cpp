// Edges of the VISA session layer that need byte-level peers: the reply-terminating rule,
// table limits, long names and identities, several USB meters at one scan, no meter at all,
// a stale reply at a reopen, a port another program holds, and a meter gone for good (its
// line disappears and its name is never reused).
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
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

TEST(ResourceTables, EntriesKeepTheirWholeTextAndAnEleventhIsIgnored) {
    ResourceTable t;
    t.Set(0, std::string(80, 'a'));
    t.Set(link_tables::kEntries, "eleventh");
    EXPECT_EQ(t.Get(0), std::string(80, 'a'));
    EXPECT_EQ(t.Get(link_tables::kEntries), "");
}

using VisaEdges = link_test::LinkTest;

TEST_F(VisaEdges, UsbScanAsksEveryMeterForItsIdentityThreeTimes) {
    PtyPeer a(Identity),
        b([](const std::string&c) { return c == "*IDN?" ? std::string(70, 'I') + "\n" : std::string(); });
    UsbTree tree(a.Path(), "SER1", 0);
    tree.Add(b.Path(), "SER2", 1);
    visa::SetUsbPaths(tree.SysfsRoot(), tree.DevDir());
    EXPECT_GE(VisaScan(scan_kind::Usb), VI_SUCCESS);
    EXPECT_EQ(UsbCount, 2);
    EXPECT_EQ(UsbNames.Get(0), UsbTree::Resource("SER1"));
    EXPECT_EQ(UsbNames.Get(1), UsbTree::Resource("SER2"));
    EXPECT_EQ(UsbIdns.Get(0), "Maker,QVX7150,SER1,1.0.2\n");
    EXPECT_EQ(UsbIdns.Get(1), std::string(70, 'I') + "\n");
    EXPECT_EQ(a.Received(), "*IDN?\n*IDN?\n*IDN?\n");
    EXPECT_EQ(b.Commands(), 3);
    // The session is left on the last meter.
    EXPECT_EQ(VisaQuery("*IDN?"), std::string(70, 'I') + "\n");
}

// A meter that misses its first identity query (still starting up, say): the query's
// recovery reopens the meter being asked, so its entry gets its own identity, not that of
// the meter listed first, and the first meter is asked only its own three times.
TEST_F(VisaEdges, AnIdentityQueryThatFailsDuringTheScanIsRetriedOnTheSameMeter) {
    const std::string second = "Maker,QVX5140,SER2,1.0.2\n";
    std::atomic<int> asked{0};
    PtyPeer a(Identity), b([&](const std::string&) { return asked++ == 0 ? std::string() : second; });
    UsbTree tree(a.Path(), "SER1", 0);
    tree.Add(b.Path(), "SER2", 1);
    visa::SetUsbPaths(tree.SysfsRoot(), tree.DevDir());
    VisaScan(scan_kind::Usb);
    EXPECT_EQ(UsbCount, 2);
    EXPECT_EQ(UsbIdns.Get(0), Identity("*IDN?"));
    EXPECT_EQ(UsbIdns.Get(1), second);
    EXPECT_EQ(a.Commands(), 3);
    EXPECT_EQ(b.Commands(), 3);
    EXPECT_EQ(VisaQuery("*IDN?"), second);  // the session is left on the last meter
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

TEST_F(VisaEdges, AScanKeepsTheFirstTenResourcesWithTheirWholeNames) {
    std::vector<std::string> ports;
    for (int i = 0; i < 11; ++i) ports.push_back("/tmp/no-such-port-" + std::to_string(i));
    ports[1] = "/tmp/" + std::string(60, 'p');
    visa::SetSerialExtraPaths(ports);
    EXPECT_EQ(VisaScan(scan_kind::Serial), VI_SUCCESS);  // whatever the opens returned
    EXPECT_EQ(SerialCount, 10);                          // the dialog lists only what the table holds
    EXPECT_EQ(SerialNames.Get(0), "ASRL/tmp/no-such-port-0::INSTR");
    EXPECT_EQ(SerialNames.Get(1), "ASRL/tmp/" + std::string(60, 'p') + "::INSTR");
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

TEST_F(VisaEdges, AFiftyOneCharacterResourceConnectsAndALongIdentityKeepsItsClassDigit) {
    const std::string serial = "SN0123456789ABCDEFGHIJ";  // 22 characters
    const std::string identity = "QVX Instruments,QVX7150," + serial + ",V2.06,1\n";
    PtyPeer peer([&](const std::string& c) { return c == "*IDN?" ? identity : std::string(); });
    UsbTree tree(peer.Path(), serial);
    visa::SetUsbPaths(tree.SysfsRoot(), tree.DevDir());
    ASSERT_GE(VisaScan(scan_kind::Usb), VI_SUCCESS);
    EXPECT_EQ(UsbNames.Get(0), UsbTree::Resource(serial));
    EXPECT_EQ(UsbNames.Get(0).size(), 51u);
    EXPECT_EQ(UsbIdns.Get(0), identity);
    VisaReconnect();  // opens the name as the scan found it
    EXPECT_GE(VisaStatus, VI_SUCCESS);
    EXPECT_EQ(VisaQuery("*IDN?"), identity);
}

class StaleReply : public link_test::LinkTest, public ::testing::WithParamInterface<bool> {};

// A reply the program gave up on waits in the port; the session opened next throws it away.
TEST_P(StaleReply, AReplyWaitingBeforeAReopenIsNotTakenForTheNextOne) {
    PtyPeer peer(Identity);
    std::unique_ptr<UsbTree> tree;
    if (GetParam()) {
        visa::SetSerialExtraPaths({peer.Path()});
        UseSerial = 1;
        ASSERT_EQ(VisaScan(scan_kind::Serial), VI_SUCCESS);
    } else {
        tree = std::make_unique<UsbTree>(peer.Path());
        visa::SetUsbPaths(tree->SysfsRoot(), tree->DevDir());
        ASSERT_GE(VisaScan(scan_kind::Usb), VI_SUCCESS);
    }
    VisaReconnect();
    ASSERT_GE(VisaStatus, VI_SUCCESS);
    const std::string stale = "+9.9999 V\n";
    ASSERT_TRUE(peer.Send(stale));
    ASSERT_TRUE(peer.WaitQueued(stale.size()));
    VisaReconnect();
    EXPECT_EQ(VisaQuery("*IDN?"), Identity("*IDN?"));
}

INSTANTIATE_TEST_SUITE_P(Transports, StaleReply, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Serial" : "Usb"; });

// Another program with a pseudo-terminal open at 9600 baud, canonical, echo on, holding it
// under a flock or in exclusive mode, until the object goes.
class HeldPort {
public:
    enum class Hold { Flock, Exclusive };

    explicit HeldPort(Hold how) {
        master_ = posix_openpt(O_RDWR | O_NOCTTY);
        grantpt(master_);
        unlockpt(master_);
        path_ = ptsname(master_);
        own_ = open(path_.c_str(), O_RDWR | O_NOCTTY);  // to read its settings
        int ready[2], release[2];
        if (pipe(ready) != 0 || pipe(release) != 0) return;
        const char* path = path_.c_str();
        child_ = fork();
        if (child_ == 0) {
            close(ready[0]);
            close(release[1]);  // so the parent's close is the end of the pipe
            const int fd = open(path, O_RDWR | O_NOCTTY);
            termios t{};
            tcgetattr(fd, &t);
            t.c_lflag |= ICANON | ECHO;
            cfsetispeed(&t, B9600);
            cfsetospeed(&t, B9600);
            tcsetattr(fd, TCSANOW, &t);
            if (how == Hold::Flock) flock(fd, LOCK_EX);
            else ioctl(fd, TIOCEXCL);
            char c = 'r';
            if (write(ready[1], &c, 1) != 1 || read(release[0], &c, 1) < 0) _exit(1);
            _exit(0);
        }
        close(ready[1]);
        close(release[0]);
        release_ = release[1];
        char c = 0;
        ready_ = read(ready[0], &c, 1) == 1;
        close(ready[0]);
    }
    ~HeldPort() {
        if (release_ >= 0) close(release_);
        if (child_ > 0) waitpid(child_, nullptr, 0);
        close(own_);
        close(master_);
    }
    HeldPort(const HeldPort&) = delete;
    HeldPort& operator=(const HeldPort&) = delete;

    bool Ready() const { return ready_; }
    std::string Resource() const { return "ASRL" + path_ + "::INSTR"; }
    const std::string& Path() const { return path_; }
    termios Settings() const {
        termios t{};
        tcgetattr(own_, &t);
        return t;
    }

private:
    int master_ = -1, own_ = -1, release_ = -1;
    pid_t child_ = -1;
    bool ready_ = false;
    std::string path_;
};

TEST_F(VisaEdges, APortAnotherProgramHoldsIsLeftAloneAndNotListed) {
    for (const HeldPort::Hold how : {HeldPort::Hold::Flock, HeldPort::Hold::Exclusive}) {
        const int hold = static_cast<int>(how);
        HeldPort held(how);
        ASSERT_TRUE(held.Ready());
        PtyPeer free(nullptr);
        const termios freeBefore = free.Settings();
        visa::SetSerialExtraPaths({held.Path(), free.Path()});
        EXPECT_EQ(VisaScan(scan_kind::Serial), VI_SUCCESS) << hold;
        EXPECT_EQ(SerialCount, 1) << hold;
        EXPECT_EQ(SerialNames.Get(0), "ASRL" + free.Path() + "::INSTR") << hold;
        // Why the port is missing stays known.
        const std::vector<PortRefusal> refusals = SerialRefusals();
        ASSERT_EQ(refusals.size(), 1u) << hold;
        EXPECT_EQ(refusals[0].resource, held.Resource());
        EXPECT_EQ(refusals[0].status, VI_ERROR_RSRC_BUSY);
        EXPECT_EQ(refusals[0].error, EBUSY);

        const termios heldAfter = held.Settings();
        EXPECT_EQ(cfgetospeed(&heldAfter), B9600) << hold;
        EXPECT_EQ(heldAfter.c_lflag & (ICANON | ECHO), static_cast<tcflag_t>(ICANON | ECHO)) << hold;
        // The port the scan did configure is given back as it was.
        const termios freeAfter = free.Settings();
        EXPECT_EQ(cfgetospeed(&freeAfter), cfgetospeed(&freeBefore)) << hold;
        EXPECT_EQ(freeAfter.c_cflag, freeBefore.c_cflag) << hold;
        EXPECT_EQ(freeAfter.c_lflag, freeBefore.c_lflag) << hold;

        visa::SetSerialExtraPaths({held.Path()});
        EXPECT_EQ(VisaScan(scan_kind::Serial), VI_ERROR_RSRC_BUSY) << hold;  // nothing left to connect to
        EXPECT_EQ(SerialCount, 0);
        EXPECT_EQ(SerialNames.Get(0), " ");
    }
}

TEST_F(VisaEdges, TheProgramHoldsItsPortWhileOpenAndGivesItBackAsItWas) {
    PtyPeer peer(Identity);
    const termios before = peer.Settings();
    visa::SetSerialExtraPaths({peer.Path()});
    UseSerial = 1;
    ASSERT_EQ(VisaScan(scan_kind::Serial), VI_SUCCESS);
    VisaReconnect();
    ASSERT_EQ(VisaQuery("*IDN?"), Identity("*IDN?"));
    ViSession rm = VI_NULL, other = VI_NULL;
    viOpenDefaultRM(&rm);
    const std::string name = "ASRL" + peer.Path() + "::INSTR";
    EXPECT_EQ(viOpen(rm, name.c_str(), VI_NULL, 0, &other), VI_ERROR_RSRC_BUSY);
    EXPECT_EQ(visa::LastOpenErrno(), EBUSY);
    viClose(InstrSession.exchange(VI_NULL));
    const termios after = peer.Settings();
    EXPECT_EQ(cfgetospeed(&after), cfgetospeed(&before));
    EXPECT_EQ(after.c_cflag, before.c_cflag);
    EXPECT_EQ(viOpen(rm, name.c_str(), VI_NULL, 0, &other), VI_SUCCESS);  // free again
    viClose(rm);
}

}  // namespace
