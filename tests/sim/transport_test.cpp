// The three transports and the faults, driven over real sockets and pseudo-terminals.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/time_base.h"
#include "sim/simulator.h"
#include "sim_clients.h"

namespace {

namespace fs = std::filesystem;
using sim::Fault;
using sim::Simulator;
using sim::Transport;
using sim_test::Endpoint;

// Drives a Simulator from the client's side: a test starts a transport, connects an Endpoint to
// the port or path it got back, sends framed commands, and compares the replies with the
// simulator's own transcript, counts and state. The plain tests cover what is peculiar to one
// transport. FaultTest runs the same bodies over TCP, serial and USB through Client, which hides
// the framing and the way back in after a drop. A transport has to be started before a client can
// connect to it.
const std::string kNul("\0", 1);

// The line end is stripped, so values compare without it. A file that cannot be opened gives an
// empty string, which shows up as a mismatch, not an exception.
std::string ReadFileLine(const fs::path& p) {
    std::ifstream in(p);
    std::string line;
    std::getline(in, line);
    return line;
}

TEST(LanFraming, CommandsWithAndWithoutTheirZeroByte) {
    Simulator sim;
    Endpoint lan = sim_test::ConnectTcp(sim.StartTcp(0));
    ASSERT_TRUE(lan.ok());
    // "*IDN?\n" as the program sends it over the LAN, with the link's own CR LF NUL.
    lan.Send("*IDN?\n\r\n" + kNul);
    EXPECT_EQ(lan.ReadLine().substr(0, 3), "QVX");
    lan.Send("MEAS?\r\n");  // no zero byte
    EXPECT_EQ(lan.ReadLine().back(), '\n');
    // These are slashes, not escapes: "/r/n" is four ordinary characters and stays part of the
    // command, as the transcript and the count below confirm.
    lan.Send("MEAS1:SHOW?/r/n\r\n" + kNul);
    EXPECT_FALSE(lan.ReadLine().empty());
    lan.Send("ME");  // one command in two pieces
    lan.Send("AS?\r\n");
    EXPECT_FALSE(lan.ReadLine().empty());
    // The reply has already been read here, so a command must be answered at its line end without
    // waiting for a zero byte.
    lan.Send(kNul);                         // its zero byte comes late
    lan.Send("\r\n" + kNul + kNul + "\n");  // empty lines are nothing
    lan.Send("*ODN?\r\n" + kNul);
    EXPECT_EQ(lan.ReadLine(), "QVX7150\n");

    const auto t = sim.Transcript();
    // Eight sends make five commands: the two pieces join into one, and the late zero byte and the
    // empty lines add none. The entries are indexed below, so a wrong size has to stop the test.
    ASSERT_EQ(t.size(), 5u);
    EXPECT_EQ(t[0].command, "*IDN?");
    EXPECT_EQ(t[0].raw, "*IDN?\n\r\n" + kNul);
    EXPECT_EQ(t[1].raw, "MEAS?\r\n");
    EXPECT_EQ(t[2].command, "MEAS1:SHOW?/r/n");
    EXPECT_EQ(sim.Count("MEAS1:SHOW?/r/n"), 1);
    EXPECT_EQ(t[3].command, "MEAS?");
    EXPECT_EQ(t[3].raw, "MEAS?\r\n" + kNul + "\r\n" + kNul + kNul + "\n");  // late framing joins it
    EXPECT_EQ(t[4].transport, Transport::Tcp);
    EXPECT_LE(t[0].seconds, t[4].seconds);
    // Clearing resets the counts too: MEAS? was heard twice and counts 0 afterwards.
    sim.ClearTranscript();
    EXPECT_TRUE(sim.Transcript().empty());
    EXPECT_EQ(sim.Count("MEAS?"), 0);
}

TEST(LanFraming, ReconnectingAndParallelClientsAreServed) {
    Simulator sim;
    const std::uint16_t port = sim.StartTcp(0);
    for (int i = 0; i < 5; ++i) {
        Endpoint lan = sim_test::ConnectTcp(port);
        ASSERT_TRUE(lan.ok());
        EXPECT_EQ(sim_test::LanQuery(lan, "*ODN?"), "QVX7150\n") << "connection " << i;
    }
    Endpoint a = sim_test::ConnectTcp(port);
    Endpoint b = sim_test::ConnectTcp(port);
    // b is asked first, so an earlier connection that is open and idle must not hold up a later
    // one.
    EXPECT_EQ(sim_test::LanQuery(b, "*ODN?"), "QVX7150\n");
    EXPECT_EQ(sim_test::LanQuery(a, "*ODN?"), "QVX7150\n");
    // Five from the loop and two in parallel; the count is of connections made, not of those still
    // open.
    EXPECT_EQ(sim.Connections(Transport::Tcp), 7);
}

// The kernel's table of IPv4 sockets: local address of each socket listening on port.
std::vector<std::string> ListeningAddresses(std::uint16_t port) {
    std::ifstream in("/proc/net/tcp");
    std::vector<std::string> out;
    std::string line;
    std::getline(in, line);  // header
    char wanted[8];
    // The table prints ports as four upper-case hex digits, so 8080 is looked for as "1F90".
    std::snprintf(wanted, sizeof wanted, "%04X", port);
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string slot, local, remote, state;
        fields >> slot >> local >> remote >> state;
        // State 0A is LISTEN, so connections already established on the same port are left out.
        if (state == "0A" && local.substr(local.find(':') + 1) == wanted)
            out.push_back(local.substr(0, local.find(':')));
    }
    return out;
}

TEST(LanFraming, BindsLoopbackOnlyAndRefusesABusyPort) {
    Simulator first;
    const std::uint16_t port = first.StartTcp(0);
    // The kernel prints the address as one 32-bit number, so on a little-endian machine the bytes
    // 7F 00 00 01 read 0100007F. Comparing the whole list also fails on a second listener.
    EXPECT_EQ(ListeningAddresses(port), std::vector<std::string>{"0100007F"});  // 127.0.0.1 only
    Simulator second;
    // first is still alive and holds the port, so second must report the clash instead of moving
    // to another port.
    EXPECT_THROW(second.StartTcp(port), std::runtime_error);
}

TEST(LanFraming, DropAfterZeroClosesAtAccept) {
    Simulator sim;
    Fault f;
    f.dropAfter = 0;
    // Set before the transport starts, so the very first connection already meets the fault.
    sim.SetFault(Transport::Tcp, f);
    Endpoint lan = sim_test::ConnectTcp(sim.StartTcp(0));
    EXPECT_TRUE(lan.WaitClosed(2000));
}

TEST(Serial, PseudoTerminalSurvivesReopening) {
    Simulator sim;
    // Without noise the reading is a fixed value, which the exact comparison below relies on.
    sim.SetNoise(0);
    const std::string path = sim.StartSerial();
    ASSERT_EQ(path.rfind("/dev/pts/", 0), 0u) << path;
    EXPECT_EQ(sim.SerialPath(), path);
    // On Linux the master side reads an error once the last client closes the terminal; each turn
    // checks that the simulator outlives this and still answers at the same path.
    for (int i = 0; i < 20; ++i) {
        Endpoint port = sim_test::OpenPty(path);
        ASSERT_TRUE(port.ok()) << i;
        EXPECT_EQ(sim_test::LineQuery(port, "*ODN?"), "QVX7150\n") << "open " << i;
    }
    Endpoint port = sim_test::OpenPty(path);
    port.Send("SYStem:Remote\r\nMEAS?\n");  // CR LF tolerated; two commands in one write
    // The first command has no reply, so the first line to arrive is already the reading.
    EXPECT_EQ(port.ReadLine(), "-1.203400E-02\n");
    EXPECT_TRUE(sim.WaitForCount("SYStem:Remote", 1, 2000));
    EXPECT_TRUE(sim.State().remote);
    const auto t = sim.Transcript();
    EXPECT_EQ(t.back().transport, Transport::Serial);
    EXPECT_EQ(t.back().raw, "MEAS?\n");
}

TEST(Usb, FixtureTreeAndNode) {
    // The process id keeps test programs running side by side out of each other's directories.
    const fs::path base = fs::temp_directory_path() / ("multavi-sim-usb-" + std::to_string(getpid()));
    fs::remove_all(base);
    Simulator sim;
    sim.SetModelClass(4);
    sim.SetModelName("QVX3050");  // the device's product file names the model it reports
    const auto usb = sim.StartUsb(base.string(), "SN42");
    EXPECT_EQ(usb.resource, "USB0::0x1A2B::0x3C4D::SN42::INSTR");
    EXPECT_EQ(usb.nodePath, usb.devDir + "/usbtmc0");
    const fs::path device = fs::path(usb.sysfsRoot) / "class/usbmisc/usbtmc0/device";
    // canonical throws on a path that does not exist, so a missing link ends the test here first.
    ASSERT_TRUE(fs::is_symlink(device));
    EXPECT_EQ(fs::canonical(device), fs::canonical(fs::path(usb.sysfsRoot) / "devices/usb1/1-1/1-1:1.0"));
    // The link leads to the interface directory 1-1:1.0; the id files lie one level up, in 1-1.
    const fs::path parent = fs::canonical(device) / "..";
    EXPECT_EQ(ReadFileLine(parent / "idVendor"), "1a2b");
    EXPECT_EQ(ReadFileLine(parent / "idProduct"), "3c4d");
    EXPECT_EQ(ReadFileLine(parent / "serial"), "SN42");
    EXPECT_EQ(ReadFileLine(parent / "manufacturer"), "QVX Instruments");
    EXPECT_EQ(ReadFileLine(parent / "product"), "QVX3050");
    // The name clients open is itself a symbolic link, so the terminal behind it can change while
    // nodePath stays the same.
    EXPECT_EQ(fs::read_symlink(usb.nodePath).string(), sim.UsbNodeTarget());

    for (int i = 0; i < 5; ++i) {
        Endpoint node = sim_test::OpenPty(usb.nodePath);
        ASSERT_TRUE(node.ok());
        EXPECT_EQ(sim_test::LineQuery(node, "*ODN?"), "QVX3050\n");
    }
    Endpoint node = sim_test::OpenPty(usb.nodePath);
    EXPECT_EQ(sim_test::LineQuery(node, "*IDN?").substr(0, 3), "QVX");
    EXPECT_EQ(sim.Transcript().back().transport, Transport::Usb);
    // Stopped by hand because the destructor would run only after the tree has been removed.
    sim.Stop();
    fs::remove_all(base);
}

// One client per transport, with the framing of that transport.
class Client {
public:
    // Starts just the transport t names; usbBase matters for USB alone. Reopen comes last because
    // it needs the port or path set above. The simulator is held by reference and must outlive the
    // client.
    Client(Simulator& sim, Transport t, const std::string& usbBase) : sim_(sim), t_(t) {
        if (t == Transport::Tcp) port_ = sim.StartTcp(0);
        if (t == Transport::Serial) path_ = sim.StartSerial();
        if (t == Transport::Usb) path_ = sim.StartUsb(usbBase).nodePath;
        Reopen();
    }
    void Reopen() { e_ = t_ == Transport::Tcp ? sim_test::ConnectTcp(port_) : sim_test::OpenPty(Path()); }
    // The serial path is asked for afresh each time, because after a drop the meter may be behind
    // a new pseudo-terminal with another name.
    std::string Path() const {
        return t_ == Transport::Serial ? sim_.SerialPath() : path_;  // the USB node stays put
    }
    // "*ODN?" goes out as "*ODN?" CR LF NUL over TCP and as "*ODN?" LF on the two terminal lines.
    void Send(const std::string& command) { e_.Send(t_ == Transport::Tcp ? command + "\r\n" + kNul : command + "\n"); }
    Endpoint& e() { return e_; }

private:
    Simulator& sim_;
    Transport t_;
    std::uint16_t port_ = 0;
    std::string path_;
    Endpoint e_;
};

class FaultTest : public ::testing::TestWithParam<Transport> {
protected:
    void SetUp() override {
        base_ = fs::temp_directory_path() /
                ("multavi-sim-fault-" + std::to_string(getpid()) + "-" + std::to_string(static_cast<int>(GetParam())));
        fs::remove_all(base_);
        client_ = std::make_unique<Client>(sim_, GetParam(), base_.string());
        ASSERT_TRUE(client_->e().ok());
    }
    void TearDown() override {
        // The client goes first, as it refers to sim_, and the directory last, once the simulator
        // has stopped using it.
        client_.reset();
        sim_.Stop();
        fs::remove_all(base_);
    }
    void SetFault(const Fault& f) { sim_.SetFault(GetParam(), f); }

    Simulator sim_;
    fs::path base_;
    std::unique_ptr<Client> client_;
};

// Reads for a fixed time instead of up to a line end, because two of the five cases never send
// one.
TEST_P(FaultTest, ReplyShapes) {
    const std::string odn = "QVX7150";
    struct Case {
        Fault fault;
        std::string expected;  // everything that arrives
    };
    Fault longReply;
    // The length leaves out the line end: 7 characters of the name, 113 spaces, then LF make 121
    // bytes.
    longReply.longReplyBytes = 120;
    Fault garbage;
    garbage.garbage = true;
    Fault noLineEnd;
    noLineEnd.noLineEnd = true;
    Fault silent;
    silent.silent = true;
    const Case cases[] = {
        {Fault{}, odn + "\n"},
        {longReply, odn + std::string(120 - odn.size(), ' ') + "\n"},
        {garbage, std::string(sim::kGarbageBytes) + odn + "\n"},
        {noLineEnd, odn},
        {silent, ""},
    };
    for (const Case& c : cases) {
        SetFault(c.fault);
        client_->Send("*ODN?");
        EXPECT_EQ(client_->e().ReadFor(300), c.expected);
    }
    EXPECT_EQ(sim_.Count("*ODN?"), 5);  // a silent meter still hears
    // Lifting the fault brings the replies back on the same connection, without reopening.
    SetFault(Fault{});
    client_->Send("*ODN?");
    EXPECT_EQ(client_->e().ReadLine(), odn + "\n");
}

TEST_P(FaultTest, ReplyDelay) {
    Fault f;
    // Lies between the two waits below: the one of 100 must run out empty, and the one of 3000
    // must still catch the reply.
    f.replyDelayMs = 400;
    SetFault(f);
    client_->Send("*ODN?");
    // The delay runs on the time base: so do the waits, which keep their ratio to it.
    EXPECT_EQ(client_->e().ReadLine(static_cast<int>(platform::ScaledMs(100))), "");
    EXPECT_EQ(client_->e().ReadLine(static_cast<int>(platform::ScaledMs(3000))), "QVX7150\n");
}

TEST_P(FaultTest, DropAfterExchanges) {
    Fault f;
    // SYStem:Remote is the first exchange and *ODN? the second, so that reply still arrives before
    // the line closes.
    f.dropAfter = 2;
    SetFault(f);
    client_->Send("SYStem:Remote");  // commands without reply count too
    client_->Send("*ODN?");
    EXPECT_EQ(client_->e().ReadLine(), "QVX7150\n");
    EXPECT_TRUE(client_->e().WaitClosed(2000));
    ASSERT_TRUE(sim_.WaitForCount("*ODN?", 1, 1000));
    // The line comes back (a new connection, a new pseudo-terminal behind the same node)
    // and drops again after as many exchanges.
    for (int round = 0; round < 2; ++round) {
        bool reopened = false;
        // Up to 40 tries 25 ms apart give the line about a second to come back.
        for (int i = 0; i < 40 && !reopened; ++i) {
            client_->Reopen();
            reopened = client_->e().ok();
            if (!reopened) usleep(25000);
        }
        ASSERT_TRUE(reopened);
        // The count of exchanges starts again with the new connection: this query leaves the line
        // open, the next one ends it.
        client_->Send("*ODN?");
        EXPECT_EQ(client_->e().ReadLine(), "QVX7150\n") << "round " << round;
        client_->Send("*ODN?");
        EXPECT_EQ(client_->e().ReadLine(), "QVX7150\n");
        EXPECT_TRUE(client_->e().WaitClosed(2000));
    }
    // One connection from SetUp and one for each of the two rounds; more are allowed, since a
    // retry may count as well.
    EXPECT_GE(sim_.Connections(GetParam()), 3);
}

// No exchange at all: TCP closes at accept; a line hangs up at its first command,
// which gets no answer.
TEST_P(FaultTest, DropAfterZeroAnswersNothing) {
    Fault f;
    f.dropAfter = 0;
    SetFault(f);
    // The connection from SetUp was made before the fault was set, so a new one is needed to see
    // TCP close at accept.
    client_->Reopen();
    client_->Send("*ODN?");
    EXPECT_EQ(client_->e().ReadFor(400), "");
    EXPECT_TRUE(client_->e().WaitClosed(2000));
}

// GoogleTest wants these suffixes unique and made of letters, digits and underscores, so
// TransportName has to return such words.
INSTANTIATE_TEST_SUITE_P(Transports, FaultTest, ::testing::Values(Transport::Tcp, Transport::Serial, Transport::Usb),
                         [](const auto& info) { return std::string(sim::TransportName(info.param)); });

TEST(Transcript, FileGetsEveryCommand) {
    const fs::path file = fs::temp_directory_path() / ("multavi-sim-transcript-" + std::to_string(getpid()));
    fs::remove(file);
    {
        Simulator sim;
        sim.SetTranscriptFile(file.string());
        Endpoint lan = sim_test::ConnectTcp(sim.StartTcp(0));
        sim_test::LanQuery(lan, "*IDN?");
        lan.Send("BOGUS\r\n" + kNul);
        // No reply to BOGUS is read, so the count tells when it has been handled. The simulator
        // then ends with this block, before the file is read.
        ASSERT_TRUE(sim.WaitForCount("BOGUS", 1, 2000));
    }
    std::ifstream in(file);
    std::string first, second;
    std::getline(in, first);
    std::getline(in, second);
    // The framing bytes are written as visible escapes, a backslash and hex digits, which keeps
    // each command on one line of the file.
    EXPECT_NE(first.find("\tTCP\t*IDN?\\x0d\\x0a\\x00"), std::string::npos) << first;
    EXPECT_NE(second.find("BOGUS"), std::string::npos);
    EXPECT_NE(second.find("(unknown)"), std::string::npos);
    fs::remove(file);
}

}  // namespace
