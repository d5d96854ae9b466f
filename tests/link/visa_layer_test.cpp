// Our VISA layer against byte-level peers: resource patterns, discovery, the serial and
// usbtmc framing, reads that end at the termination character, the count or the time-out,
// and usbtmc driver reads that end the message, bring nothing, or trickle.
#include <gtest/gtest.h>
#include <linux/usb/tmc.h>
#include <termios.h>

#include <atomic>
#include <chrono>
#include <cstring>

#include "common/process_state.h"
#include "link/visa/resource_pattern.h"
#include "link/visa/visa_api.h"
#include "link/visa/visa_config.h"
#include "raw_peers.h"
#include "usb_fixture.h"

namespace {

using link_test::PtyPeer;
using link_test::UsbTree;

// Gives each test a resource manager in a freshly reset process, with discovery pointed at the
// test's temporary directory instead of the system's device directories. A test then adds its own
// ports with SetSerialExtraPaths or SetUsbPaths, opens a session through the manager, and drives
// it with the Write and Read helpers while a PtyPeer plays the instrument on the other end. The
// usbtmc driver test further down also swaps the driver's ioctl and read calls for fakes.
class VisaLayer : public ::testing::Test {
protected:
    void SetUp() override {
        // Resetting comes first, so nothing it clears can undo the settings made below.
        ResetProcessStateForTest();
        // The timing tests below are built around this 500 ms: their trickles pause for less than
        // it, and their 3 s bounds leave room for one time-out but not for one per byte.
        visa::SetDefaultIoTimeoutMs(500);
        visa::SetSerialDeviceDir(emptyDir_);
        visa::SetUsbPaths(emptyDir_, emptyDir_);
        viOpenDefaultRM(&rm_);
    }
    void TearDown() override { ResetProcessStateForTest(); }

    // A failed open is recorded with EXPECT, because a function that returns a value cannot use
    // ASSERT; the test then carries on with whatever handle viOpen left.
    ViSession OpenSerial(const std::string& path) {
        ViSession vi = VI_NULL;
        EXPECT_EQ(viOpen(rm_, ("ASRL" + path + "::INSTR").c_str(), VI_NULL, 0, &vi), VI_SUCCESS);
        return vi;
    }
    static ViStatus Write(ViSession vi, const std::string& text) {
        ViUInt32 n = 0;
        return viWrite(vi, reinterpret_cast<ViConstBuf>(text.data()), static_cast<ViUInt32>(text.size()), &n);
    }
    // Makes exactly one viRead for at most count bytes, so a test can see where a single read
    // stops. The status goes out through the pointer because the text matters even when the read
    // fails.
    static std::string Read(ViSession vi, ViUInt32 count, ViStatus* status) {
        std::string buf(count, '\0');
        ViUInt32 n = 0;
        *status = viRead(vi, reinterpret_cast<ViBuf>(buf.data()), count, &n);
        // Cutting to the n bytes reported keeps what arrived before a time-out: "abc" with no line
        // end comes back as "abc", not padded to 100 characters.
        buf.resize(n);
        return buf;
    }

    const std::string emptyDir_ = testing::TempDir();
    ViSession rm_ = VI_NULL;
};

// In these expressions '?' stands for one character and '*' repeats the item before it, so "?*"
// spans any text. The cases also pin that letter case is ignored and that the whole name must
// match: "INSTR2" fails against a pattern ending in "INSTR". "ASRL[0-9]*::INSTR" rejects
// "ASRL/dev::INSTR" because after zero digits it needs "::" and finds "/".
TEST(ResourcePattern, MatchesAsVisaExpressions) {
    struct Case {
        const char* expr;
        const char* name;
        bool match;
    } cases[] = {
        {"USB?*INSTR", "USB0::0x1A2B::0x3C4D::SIM0001::INSTR", true},
        {"USB?*INSTR", "usb0::0x1a2b::0x3c4d::x::instr", true},
        {"USB?*INSTR", "ASRL/dev/ttyUSB0::INSTR", false},
        {"ASRL?*INSTR", "ASRL/dev/pts/3::INSTR", true},
        {"ASRL?*INSTR", "ASRL/dev/pts/3::INSTR2", false},
        {"ASRL[0-9]*::INSTR", "ASRL12::INSTR", true},
        {"ASRL[0-9]*::INSTR", "ASRL/dev::INSTR", false},
        {"A.B", "AxB", false},  // '.' is literal
    };
    for (const Case& c : cases) {
        EXPECT_EQ(visa::MatchesResourcePattern(c.expr, c.name), c.match) << c.expr << " ~ " << c.name;
    }
    // Starts true so that the check below proves the call cleared it; a leading '*' has nothing to
    // repeat, which makes the pattern invalid rather than merely unmatched.
    bool valid = true;
    EXPECT_FALSE(visa::MatchesResourcePattern("*USB", "USB", &valid));
    EXPECT_FALSE(valid);
}

TEST_F(VisaLayer, FindListsExtraSerialPathsFirstAndInOrder) {
    PtyPeer a(nullptr), b(nullptr);
    // b is handed over first although a was created first, so the order found below has to come
    // from this list.
    visa::SetSerialExtraPaths({b.Path(), a.Path()});
    ViFindList list = VI_NULL;
    ViUInt32 count = 0;
    ViChar desc[VI_FIND_BUFLEN];
    ASSERT_EQ(viFindRsrc(rm_, "ASRL?*INSTR", &list, &count, desc), VI_SUCCESS);
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(std::string(desc), "ASRL" + b.Path() + "::INSTR");
    ASSERT_EQ(viFindNext(list, desc), VI_SUCCESS);
    EXPECT_EQ(std::string(desc), "ASRL" + a.Path() + "::INSTR");
    EXPECT_EQ(viFindNext(list, desc), VI_ERROR_RSRC_NFOUND);
    // count still holds 2 from the earlier search, so the zero below shows that a search without a
    // match writes it too.
    EXPECT_EQ(viFindRsrc(rm_, "USB?*INSTR", &list, &count, desc), VI_ERROR_RSRC_NFOUND);
    EXPECT_EQ(count, 0u);
}

TEST_F(VisaLayer, SerialWriteAppendsTermcharOnlyWhenAsked) {
    PtyPeer peer(nullptr);
    const ViSession vi = OpenSerial(peer.Path());
    ASSERT_EQ(Write(vi, "A"), VI_SUCCESS);
    ASSERT_EQ(viSetAttribute(vi, VI_ATTR_ASRL_END_OUT, VI_ASRL_END_TERMCHAR), VI_SUCCESS);
    ASSERT_EQ(Write(vi, "B"), VI_SUCCESS);
    ASSERT_EQ(viSetAttribute(vi, VI_ATTR_TERMCHAR, '\r'), VI_SUCCESS);
    ASSERT_EQ(Write(vi, "C"), VI_SUCCESS);
    // The five bytes are "A" alone, "B" with the default line feed, and "C" with the carriage
    // return set just before it.
    EXPECT_EQ(peer.WaitForBytes(5), "AB\nC\r");
}

TEST_F(VisaLayer, SerialReadEndsAtTermcharCountOrTimeOutAndKeepsTheRest) {
    PtyPeer peer([](const std::string& c) {
        if (c == "two") return std::string("first\nsecond\n");
        if (c == "long") return std::string(30, 'x') + "\n";
        if (c == "partial") return std::string("abc");
        return std::string();
    });
    const ViSession vi = OpenSerial(peer.Path());
    // The commands below carry no line end of their own; this setting makes each write send one.
    viSetAttribute(vi, VI_ATTR_ASRL_END_OUT, VI_ASRL_END_TERMCHAR);
    ViStatus st;

    Write(vi, "two");
    EXPECT_EQ(Read(vi, 100, &st), "first\n");
    EXPECT_EQ(st, VI_SUCCESS_TERM_CHAR);
    EXPECT_EQ(Read(vi, 100, &st), "second\n");  // already arrived, kept for this read

    Write(vi, "long");
    // The reply is 31 bytes, 30 of 'x' and a line feed. Ten are taken here, which leaves 20 and
    // the line feed for the next read.
    EXPECT_EQ(Read(vi, 10, &st), std::string(10, 'x'));
    EXPECT_EQ(st, VI_SUCCESS_MAX_CNT);
    EXPECT_EQ(Read(vi, 100, &st), std::string(20, 'x') + "\n");

    Write(vi, "partial");
    EXPECT_EQ(Read(vi, 100, &st), "abc");
    EXPECT_EQ(st, VI_ERROR_TMO);

    Write(vi, "silence");
    EXPECT_EQ(Read(vi, 100, &st), "");
    EXPECT_EQ(st, VI_ERROR_TMO);
}

TEST_F(VisaLayer, SerialLineParametersReachTheTerminal) {
    PtyPeer peer(nullptr);
    const ViSession vi = OpenSerial(peer.Path());
    // Asks the terminal again on each call; t is a snapshot and does not follow later attribute
    // changes.
    const auto settings = [&] { return peer.Settings(); };
    termios t = settings();  // VISA defaults at open: 9600 8N1
    EXPECT_EQ(cfgetospeed(&t), B9600);
    EXPECT_EQ(t.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    EXPECT_FALSE(t.c_cflag & PARENB);

    EXPECT_EQ(viSetAttribute(vi, VI_ATTR_ASRL_BAUD, 115200), VI_SUCCESS);
    EXPECT_EQ(viSetAttribute(vi, VI_ATTR_ASRL_STOP_BITS, VI_ASRL_STOP_TWO), VI_SUCCESS);
    t = settings();
    EXPECT_EQ(cfgetospeed(&t), B115200);
    EXPECT_TRUE(t.c_cflag & CSTOPB);
    // A pseudo-terminal keeps 8 data bits and no parity; a port that cannot take a setting
    // reports it instead of pretending.
    const ViStatus bits = viSetAttribute(vi, VI_ATTR_ASRL_DATA_BITS, 7);
    t = settings();
    // Either outcome passes, provided it is honest: success must show as CS7 in the terminal, and
    // a refusal must be the unsupported-state error.
    EXPECT_TRUE(bits == VI_SUCCESS ? (t.c_cflag & CSIZE) == CS7 : bits == VI_ERROR_NSUP_ATTR_STATE);

    // Values a port cannot take are refused and change nothing.
    EXPECT_EQ(viSetAttribute(vi, VI_ATTR_ASRL_BAUD, 12345), VI_ERROR_NSUP_ATTR_STATE);
    EXPECT_EQ(viSetAttribute(vi, VI_ATTR_ASRL_DATA_BITS, 0), VI_ERROR_NSUP_ATTR_STATE);
    // Read back through the session to show that the refused 12345 did not replace the 115200 set
    // earlier.
    ViUInt32 baud = 0;
    ASSERT_EQ(viGetAttribute(vi, VI_ATTR_ASRL_BAUD, &baud), VI_SUCCESS);
    EXPECT_EQ(baud, 115200u);
}

TEST_F(VisaLayer, UsbFindsTheFixtureAndFramesEachMessageOnce) {
    PtyPeer peer(
        [](const std::string& c) { return c == "*IDN?" ? std::string("Maker,M1,SER1,1.0\n") : std::string(); });
    UsbTree tree(peer.Path(), "SER1");
    visa::SetUsbPaths(tree.SysfsRoot(), tree.DevDir());

    ViFindList list = VI_NULL;
    ViUInt32 count = 0;
    ViChar desc[VI_FIND_BUFLEN];
    ASSERT_EQ(viFindRsrc(rm_, "USB?*INSTR", &list, &count, desc), VI_SUCCESS);
    ASSERT_EQ(count, 1u);
    EXPECT_STREQ(desc, UsbTree::Resource("SER1").c_str());

    ViSession vi = VI_NULL;
    ASSERT_EQ(viOpen(rm_, desc, VI_NULL, 0, &vi), VI_SUCCESS);
    // The serial attribute does not apply to USB.
    EXPECT_LT(viSetAttribute(vi, VI_ATTR_ASRL_END_OUT, VI_ASRL_END_TERMCHAR), VI_SUCCESS);
    ASSERT_EQ(Write(vi, "*IDN?"), VI_SUCCESS);
    ViStatus st;
    EXPECT_EQ(Read(vi, 100, &st), "Maker,M1,SER1,1.0\n");
    EXPECT_GE(st, VI_SUCCESS);
    ASSERT_EQ(Write(vi, "X\n"), VI_SUCCESS);  // already terminated: no second line feed
    // Eight bytes in all: "*IDN?" gains a line feed and makes six, and "X\n" goes out unchanged as
    // two.
    EXPECT_EQ(peer.WaitForBytes(8), "*IDN?\nX\n");

    ViSession other = VI_NULL;
    EXPECT_EQ(viOpen(rm_, UsbTree::Resource("NOPE").c_str(), VI_NULL, 0, &other), VI_ERROR_RSRC_NFOUND);
    EXPECT_EQ(other, VI_NULL);
}

TEST_F(VisaLayer, ClosingTheManagerClosesItsSessions) {
    PtyPeer peer(nullptr);
    const ViSession vi = OpenSerial(peer.Path());
    EXPECT_EQ(viClose(rm_), VI_SUCCESS);
    // The session handle died with its manager, so using it and closing it both report an invalid
    // object; the manager's own handle is refused the same way below.
    EXPECT_EQ(Write(vi, "A"), VI_ERROR_INV_OBJECT);
    EXPECT_EQ(viClose(vi), VI_ERROR_INV_OBJECT);
    ViSession again = VI_NULL;
    EXPECT_EQ(viOpen(rm_, ("ASRL" + peer.Path() + "::INSTR").c_str(), VI_NULL, 0, &again), VI_ERROR_INV_OBJECT);
}

TEST_F(VisaLayer, APortThatGoesAwayFailsInsteadOfBlocking) {
    // Held by pointer so the peer can be destroyed while the session on its port stays open; the
    // path is copied out beforehand.
    auto peer = std::make_unique<PtyPeer>(nullptr);
    const std::string path = peer->Path();
    const ViSession vi = OpenSerial(path);
    peer.reset();
    ViStatus st;
    Read(vi, 100, &st);
    EXPECT_LT(st, VI_SUCCESS);
    EXPECT_LT(Write(vi, "A"), VI_SUCCESS);
}

// A stand-in for the usbtmc driver on the fixture's node: every ioctl succeeds, and each
// read gives what the case says.
enum class DriverReply { Message, NothingWithoutEnd, OneByteAtATime };
// The fakes are plain functions with no object to carry state, so the test selects their behaviour
// and reads their counts through these globals.
std::atomic<DriverReply> g_driverReply{DriverReply::Message};
std::atomic<int> g_driverReads{0};
std::atomic<int> g_bulkInAborts{0};
// Set by FakeRead and reported by the next USBTMC_IOCTL_MSG_IN_ATTR request, which is how the
// reader learns whether the message is complete.
std::atomic<bool> g_lastEnded{false};
constexpr int kMaxDriverReads = 1000;  // a reader that never stops still ends the test

int FakeIoctl(int, unsigned long request, void* arg) {
    if (request == USBTMC_IOCTL_MSG_IN_ATTR) *static_cast<__u8*>(arg) = g_lastEnded ? 1 : 0;
    if (request == USBTMC_IOCTL_ABORT_BULK_IN) ++g_bulkInAborts;
    return 0;
}

ssize_t FakeRead(int, void* buf, std::size_t count) {
    // Counted before the reply is chosen, so the limit holds for every kind of reply.
    if (++g_driverReads > kMaxDriverReads) {
        errno = ETIMEDOUT;
        return -1;
    }
    switch (g_driverReply.load()) {
    case DriverReply::Message: {
        const std::string reply = "ok\n";
        g_lastEnded = true;
        std::memcpy(buf, reply.data(), std::min(count, reply.size()));
        return static_cast<ssize_t>(std::min(count, reply.size()));
    }
    case DriverReply::NothingWithoutEnd: g_lastEnded = false; return 0;
    case DriverReply::OneByteAtATime:
        // Bytes land at about 150, 300, 450 and 600 ms, so a 500 ms deadline passes around the
        // fourth read, well under the ten allowed.
        usleep(150 * 1000);
        g_lastEnded = false;
        *static_cast<char*>(buf) = 'x';
        return 1;
    }
    return -1;
}

constexpr visa::UsbtmcDriverCalls kFakeDriver{&FakeIoctl, &FakeRead};

TEST_F(VisaLayer, UsbtmcDriverReadsEndWithTheMessageOrWithinOneTimeOut) {
    PtyPeer peer(nullptr);
    UsbTree tree(peer.Path(), "SER1");
    visa::SetUsbPaths(tree.SysfsRoot(), tree.DevDir());
    visa::SetUsbtmcDriverCallsForTest(&kFakeDriver);
    struct Case {
        DriverReply reply;
        ViStatus status;
        int maxReads;  // driver reads the one viRead may make
    } cases[] = {
        {DriverReply::Message, VI_SUCCESS, 1},
        {DriverReply::NothingWithoutEnd, VI_ERROR_TMO, 1},  // no progress: a time-out, not a spin
        {DriverReply::OneByteAtATime, VI_ERROR_TMO, 10},    // 500 ms of 150 ms bytes
    };
    for (const Case& c : cases) {
        ViSession vi = VI_NULL;
        ASSERT_EQ(viOpen(rm_, UsbTree::Resource("SER1").c_str(), VI_NULL, 0, &vi), VI_SUCCESS);
        g_driverReply = c.reply;
        // The counters are cleared after viOpen, so driver calls made while opening do not count
        // against the read.
        g_driverReads = 0;
        g_bulkInAborts = 0;
        const auto start = std::chrono::steady_clock::now();
        ViStatus st;
        const std::string got = Read(vi, 100, &st);
        const auto took = std::chrono::steady_clock::now() - start;
        const int reply = static_cast<int>(c.reply);
        EXPECT_EQ(st, c.status) << reply;
        EXPECT_LE(g_driverReads, c.maxReads) << reply;
        EXPECT_LT(took, std::chrono::seconds(3)) << reply;  // one 500 ms time-out, not 100 bytes' worth
        // A read that times out must abort the pending bulk-in transfer exactly once; a completed
        // message must not be aborted.
        EXPECT_EQ(g_bulkInAborts, c.status == VI_ERROR_TMO ? 1 : 0) << reply;
        if (c.reply == DriverReply::Message) {
            EXPECT_EQ(got, "ok\n");
        }
        viClose(vi);
    }
    visa::SetUsbtmcDriverCallsForTest(nullptr);
}

TEST_F(VisaLayer, ASerialReadHasOneDeadlineThatArrivingBytesDoNotExtend) {
    PtyPeer peer(nullptr);
    const ViSession vi = OpenSerial(peer.Path());
    std::atomic<bool> stop{false};
    std::thread trickle([&] {
        // One byte every 200 ms, never a line end: each byte comes well within the 500 ms
        // time-out of the one before.
        while (!stop) {
            peer.Send("x");
            usleep(200 * 1000);
        }
    });
    const auto start = std::chrono::steady_clock::now();
    ViStatus st;
    const std::string got = Read(vi, 100, &st);
    const auto took = std::chrono::steady_clock::now() - start;
    // The thread uses peer and stop by reference, and destroying a std::thread that is still
    // joinable ends the program, so it is stopped and joined before either goes out of scope.
    stop = true;
    trickle.join();
    EXPECT_EQ(st, VI_ERROR_TMO);
    EXPECT_LT(took, std::chrono::seconds(3));  // 100 bytes of trickle would take 20 s
    // With bytes sent at about 0, 200 and 400 ms, roughly three arrive before the deadline.
    EXPECT_LT(got.size(), 10u);
}

}  // namespace
