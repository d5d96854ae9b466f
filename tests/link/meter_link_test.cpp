// The meter link: which link each LinkKind picks, what each link offers, and the wire
// trace's lines (escaping, the fields of each operation, off by default, appending).
#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "common/process_state.h"
#include "common/shared_state.h"
#include "link/lan_link.h"
#include "link/meter_link.h"
#include "raw_peers.h"
#include "trace_reader.h"

namespace {

using trace_test::TraceFile;
using trace_test::TraceLine;

// The second case needs its explicit length: built from a plain literal, the string would end
// before the zero byte. The 9 counts five characters of text, then LF, CR, LF and the zero.
TEST(WireTraceEscape, LineEndsZeroBytesAndCodePage936BytesAreVisible) {
    struct Case {
        std::string bytes;
        const char* shown;
    };
    const Case cases[] = {
        {"MEAS1:SHOW?", "MEAS1:SHOW?"},
        {std::string("*IDN?\n\r\n\0", 9), "*IDN?\\n\\r\\n\\0"},
        {"1.000 M\xA6\xB8\n", "1.000 M\\xA6\\xB8\\n"},  // ohm in code page 936
        {"25.3 \xA1\xE6", "25.3 \\xA1\\xE6"},
        {"a\tb\x1b\x7f", "a\\tb\\x1B\\x7F"},
        {"say \"x\" \\ y", "say \\\"x\\\" \\\\ y"},  // the quotes that delimit the fields
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(EscapeWireBytes(c.bytes), c.shown) << c.shown;
}

// The link kind and the serial flag are process-wide, so the reset at the start gives the choice a
// known state and the one at the end keeps this test's settings from the tests after it.
TEST(MeterLinkChoice, EachLinkKindPicksItsLinkAndNoneOrAnUnknownCodePicksNothing) {
    ResetProcessStateForTest();
    const MeterLink* visa = MeterLinkFor(link_kind::Visa);
    const MeterLink* lan = MeterLinkFor(link_kind::Lan);
    ASSERT_NE(visa, nullptr);
    ASSERT_NE(lan, nullptr);
    EXPECT_EQ(visa->Kind(), link_kind::Visa);
    EXPECT_EQ(lan->Kind(), link_kind::Lan);
    EXPECT_TRUE(visa->HasLongQuery());
    EXPECT_FALSE(lan->HasLongQuery());
    EXPECT_STREQ(lan->Name(), "LAN");
    EXPECT_STREQ(visa->Name(), "USB");
    // The name is worked out at each call: the link object fetched earlier answers "USB" before
    // this assignment and "COM" after it.
    UseSerial = 1;
    EXPECT_STREQ(visa->Name(), "COM");
    for (int code : {int{link_kind::None}, 3, -1}) EXPECT_EQ(MeterLinkFor(code), nullptr) << code;

    EXPECT_EQ(CurrentMeterLink(), nullptr);  // before the first connect
    // The current link follows the global at each call, and comparing pointers shows that it is
    // the same object the lookup by kind returned.
    LinkKind = link_kind::Lan;
    EXPECT_EQ(CurrentMeterLink(), lan);
    LinkKind = link_kind::Visa;
    EXPECT_EQ(CurrentMeterLink(), visa);
    ResetProcessStateForTest();
}

// A link of its own whose primitives answer at once and remember what they were given.
std::vector<std::string> g_calls;
// The angle brackets exist only in wireBytes, so a trace line shows the framed bytes while g_calls
// shows the bare command the primitive got. The query reply carries non-ASCII bytes and a line end
// to exercise escaping, and the 300-character long reply would reveal any shortening in the trace.
const MeterLink kFakeLink{
    link_kind::Visa,
    {
        .open = [] { g_calls.push_back("open"); },
        .write = [](const std::string& c, int f) { g_calls.push_back("write " + c + " " + std::to_string(f)); },
        .query = [](const std::string& c) { return "re:" + c + "\xA6\xB8\r\n"; },
        .queryLong = [](const std::string& c) { return std::string(300, 'r') + c; },
        .name = [] { return "FAKE"; },
        .wireBytes = [](const std::string& c) { return "<" + c + ">"; },
    }};

TEST(WireTrace, EachOperationIsOneLineWithItsLinkItsBytesAndItsReply) {
    // The list is global and outlives a test, so a repeated run in the same process would
    // otherwise still hold the earlier calls.
    g_calls.clear();
    TraceFile trace("operations");
    kFakeLink.Open();
    kFakeLink.Write("SYStem:Remote", 1);
    kFakeLink.Write("RANGE 2", -1);
    EXPECT_EQ(kFakeLink.QueryRepeated("*IDN?", 2), "re:*IDN?\xA6\xB8\r\n");
    EXPECT_EQ(kFakeLink.QueryLong("INT:RECORD?\n"), std::string(300, 'r') + "INT:RECORD?\n");
    const std::vector<TraceLine> lines = trace.Stop();

    // The primitives got exactly what the callers passed.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"open", "write SYStem:Remote 1", "write RANGE 2 -1"}));
    // The two has-flags tell a field that is absent from one that is present but empty.
    struct Expected {
        const char* operation;
        const char* flag;
        bool hasSent;
        const char* sent;
        bool hasReceived;
        std::string received;
    };
    // Five calls give six lines, because the repeated query with a count of 2 writes one line per
    // exchange though it returns a single reply. A write flag of 1 leaves the flag field empty,
    // while -1 is shown.
    const Expected expected[] = {
        {"open", "", false, "", false, ""},
        {"write", "", true, "<SYStem:Remote>", false, ""},
        {"write", "-1", true, "<RANGE 2>", false, ""},  // a link may then skip the send
        {"query", "", true, "<*IDN?>", true, "re:*IDN?\\xA6\\xB8\\r\\n"},
        {"query", "", true, "<*IDN?>", true, "re:*IDN?\\xA6\\xB8\\r\\n"},
        {"long-query", "", true, "<INT:RECORD?\\n>", true, std::string(300, 'r') + "INT:RECORD?\\n"},
    };
    // A fatal check, since the loop indexes expected by the number of trace lines and would run
    // past its end if there were more.
    ASSERT_EQ(lines.size(), std::size(expected));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(lines[i].link, "FAKE");
        EXPECT_EQ(lines[i].operation, expected[i].operation);
        EXPECT_EQ(lines[i].flag, expected[i].flag);
        EXPECT_EQ(lines[i].hasSent, expected[i].hasSent);
        EXPECT_EQ(lines[i].sent, expected[i].sent);
        EXPECT_EQ(lines[i].hasReceived, expected[i].hasReceived);
        EXPECT_EQ(lines[i].received, expected[i].received);
    }
}

TEST(WireTrace, IsOffUntilAFileIsSetAndAppendsToWhatTheFileHeld) {
    const std::string path = trace_test::TracePath("append");
    // The trace appends, so a file left by an earlier run would upset the line checks below.
    std::remove(path.c_str());
    EXPECT_FALSE(WireTraceOn());
    kFakeLink.Query("before");  // off: nothing written anywhere
    // The temporary stream closes at the end of this statement, so the line is in the file before
    // the trace opens it.
    std::ofstream(path) << "kept\n";

    ASSERT_TRUE(SetWireTraceFile(path));
    EXPECT_TRUE(WireTraceOn());
    kFakeLink.Query("during");
    ASSERT_TRUE(SetWireTraceFile(""));
    EXPECT_FALSE(WireTraceOn());
    kFakeLink.Query("after");

    std::ifstream in(path);
    std::string first, second, third;
    std::getline(in, first);
    std::getline(in, second);
    EXPECT_EQ(first, "kept");
    EXPECT_NE(second.find("sent=\"<during>\""), std::string::npos) << second;
    // No third line means that neither "before" nor "after" was recorded.
    EXPECT_FALSE(std::getline(in, third)) << third;
    std::remove(path.c_str());
}

TEST(WireTrace, AFileThatCannotBeOpenedLeavesTheTraceOff) {
    EXPECT_FALSE(SetWireTraceFile(::testing::TempDir() + "no-such-dir/x/trace"));
    EXPECT_FALSE(WireTraceOn());
}

// The LAN link through the interface: its framing in the trace, and no long query on the
// wire at all.
TEST(MeterLinkLan, TheTraceShowsTheLanFramingAndTheLongQuerySendsNothing) {
    ResetProcessStateForTest();
    // The peer cuts commands at the zero byte and drops it, so the responder compares against the
    // text with CR LF only.
    link_test::TcpPeer peer([](const std::string& c) { return c == "*IDN?\r\n" ? std::string("QVX,7150\n") : ""; });
    ASSERT_TRUE(SetLanAddress("127.0.0.1"));
    SetLanPortForTest(peer.Port());
    const MeterLink& lan = *MeterLinkFor(link_kind::Lan);
    // Started ahead of Open so that the open itself becomes the first trace line.
    TraceFile trace("lan");
    lan.Open();
    lan.Write("X", 1);
    EXPECT_EQ(lan.Query("*IDN?"), "QVX,7150");
    EXPECT_EQ(lan.QueryLong("INT:RECORD?\n"), "");
    const std::vector<TraceLine> lines = trace.Stop();
    // The 12 bytes are 4 for the framed "X" and 8 for the framed "*IDN?".
    EXPECT_EQ(peer.WaitForBytes(12), std::string("X\r\n\0*IDN?\r\n\0", 12));
    ASSERT_EQ(lines.size(), 3u);  // open, write, query: the long query is not an exchange here
    EXPECT_EQ(lines[1].sent, "X\\r\\n\\0");
    EXPECT_EQ(lines[2].sent, "*IDN?\\r\\n\\0");
    EXPECT_EQ(lines[2].received, "QVX,7150");
    ResetProcessStateForTest();
}

}  // namespace
