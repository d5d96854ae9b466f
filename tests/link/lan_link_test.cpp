// The LAN link against a byte-level TCP peer on 127.0.0.1: the shaping of a reply, a reply
// in pieces, the reconnect flag, address checks and a connect that fails.
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <vector>

#include "common/codes.h"
#include "common/process_state.h"
#include "common/shared_state.h"
#include "link/lan_link.h"
#include "link/link_message.h"
#include "raw_peers.h"

namespace {

using link_test::TcpPeer;

const char* const kLanMessage =
    "Please check whether the device is connected properly via LAN or if the parameters are set correctly!";

class LanLink : public ::testing::Test {
protected:
    void SetUp() override {
        ResetProcessStateForTest();
        SetLinkMessageHook([this](const std::string& text) { messages_.push_back(text); });
    }
    void TearDown() override {
        SetLinkMessageHook({});
        ResetProcessStateForTest();
    }
    void Open(std::uint16_t port) {
        ASSERT_TRUE(SetLanAddress("127.0.0.1"));
        SetLanPortForTest(port);
        EXPECT_TRUE(LanOpen());
    }

    std::vector<std::string> messages_;
};

// A port on which nothing listens.
std::uint16_t ClosedPort() {
    TcpPeer gone(nullptr);
    return gone.Port();
}

TEST_F(LanLink, AReplyIsCutAtItsFirstLineFeed) {
    struct Case {
        const char* command;
        std::string reply;     // what the meter sends
        std::string expected;  // what LanQuery returns
    };
    const std::vector<Case> cases = {
        {"A", "+1.2345 V\n", "+1.2345 V"},
        {"B", "first\nsecond\n", "first"},
        {"C", "no line end", " "},
        {"D", "\nafter", "\nafter"},  // a leading line feed leaves the receive as it is
    };
    TcpPeer peer([&](const std::string& command) {
        for (const Case& c : cases) {
            if (command == std::string(c.command) + "\r\n") return c.reply;
        }
        return std::string();
    });
    Open(peer.Port());
    for (const Case& c : cases) EXPECT_EQ(LanQuery(c.command), c.expected) << c.command;
}

// A reply may arrive in pieces: the receive goes on into the same 49 bytes until its line
// feed, and is converted as a whole (here a class 4 sign cut inside its UTF-8 bytes).
TEST_F(LanLink, AReplyInTwoPiecesIsReceivedWhole) {
    struct Case {
        int modelClass;
        std::string reply;
        std::size_t firstPiece;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {model_class::Class2, "-1.000 V\n", 1, "-1.000 V"},
        {model_class::Class2, "-1.000 V\n", 8, "-1.000 V"},  // only the line feed comes late
        {model_class::Small, "25.3 \xE2\x84\x83\n", 6, "25.3 \xA1\xE6"},
    };
    for (const Case& c : cases) {
        ModelClass = c.modelClass;
        TcpPeer peer([&](const std::string&) { return c.reply; });
        peer.SplitReplies(c.firstPiece, 300);
        ResetLanForTest();
        Open(peer.Port());
        for (int i = 0; i < 3; ++i) EXPECT_EQ(LanQuery("MEAS1:SHOW?"), c.expected) << c.firstPiece << "/" << i;
    }
}

// The retry after a failed send takes the text of its receive before the line feed, so a
// retry receive that starts with its line feed gives an empty reply.
TEST_F(LanLink, TheRetryAfterAFailedSendKeepsTheTextBeforeItsLineFeed) {
    TcpPeer peer([](const std::string& c) { return c == "A\r\n" ? std::string("ok\n") : std::string("\nrest\n"); }, 1);
    Open(peer.Port());
    EXPECT_EQ(LanQuery("A"), "ok");  // the peer then drops the connection
    // A send into the dropped connection may still be accepted once (that query then gets
    // nothing); the failed send after it reconnects and asks again.
    std::string reply = LanQuery("B");
    if (reply == " ") reply = LanQuery("B");
    EXPECT_EQ(reply, "");
    EXPECT_EQ(peer.Connections(), 2);
}

// Each command is a small write of its own: none may wait behind an unacknowledged one
// (Nagle's rule), on the first connection or on the one a failed send opens.
TEST_F(LanLink, EverySocketSendsSmallCommandsAtOnce) {
    const auto noDelay = [] {
        int on = 0;
        socklen_t len = sizeof on;
        return getsockopt(LanSocketForTest(), IPPROTO_TCP, TCP_NODELAY, &on, &len) == 0 && on != 0;
    };
    TcpPeer peer([](const std::string&) { return std::string("ok\n"); }, 1);
    Open(peer.Port());
    EXPECT_TRUE(noDelay());
    EXPECT_EQ(LanQuery("A"), "ok");  // the peer then drops the connection
    for (int i = 0; i < 3 && peer.Connections() < 2; ++i) LanQuery("B");
    ASSERT_EQ(peer.Connections(), 2);
    EXPECT_TRUE(noDelay());
}

TEST_F(LanLink, AFailedConnectShowsTheMessageAndLaterCallsGiveASpace) {
    Open(ClosedPort());
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0], kLanMessage);
    EXPECT_EQ(LanQuery("MEAS1:SHOW?"), " ");
    EXPECT_EQ(LanSend("X", 1), 1);
}

TEST_F(LanLink, NothingIsSentWithoutTheFlagOrBeforeOpen) {
    TcpPeer peer(nullptr);
    SetLanAddress("127.0.0.1");
    SetLanPortForTest(peer.Port());
    EXPECT_EQ(LanQuery("Q"), " ");  // not open: nothing dialled
    EXPECT_EQ(LanSend("A", 1), 1);
    EXPECT_EQ(peer.Connections(), 0);
    EXPECT_TRUE(LanOpen());
    EXPECT_EQ(LanSend("B", 0), 1);
    EXPECT_EQ(LanSend("C", -1), 1);
    EXPECT_EQ(LanSend("D", 1), 1);
    EXPECT_EQ(peer.WaitForBytes(4), std::string("D\r\n", 3) + '\0');
}

TEST_F(LanLink, OnlyDottedIpv4AddressesAreDialled) {
    for (const char* bad : {"", "192.168.1", "300.1.1.1", "localhost", "::1", "1.2.3.4 "}) {
        EXPECT_FALSE(SetLanAddress(bad)) << bad;
    }
    EXPECT_TRUE(SetLanAddress("127.0.0.7"));
    EXPECT_EQ(GetLanAddress(), "127.0.0.7");
    SetLanAddress("localhost");
    SetLanPortForTest(ClosedPort());
    EXPECT_TRUE(LanOpen());
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0], kLanMessage);
}

}  // namespace
