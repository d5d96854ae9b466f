// A class 3 meter in answering mode acknowledges every switch-off with "OK", the written
// ones too. A query must read its own reply, not an acknowledgement nobody read.
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>

#include "acquire/pollers.h"
#include "control_fixture.h"
#include "link/meter_link.h"
#include "link/trace_reader.h"
#include "link/wire_trace.h"

namespace {

using control_test::ConnectedWindow;

class Class3Replies : public ::testing::TestWithParam<sim::Transport> {};

TEST_P(Class3Replies, AQueryAfterWrittenSwitchOffsReadsItsOwnReply) {
    ConnectedWindow w(GetParam(), 3);
    ASSERT_TRUE(w.connected);
    // The pollers keep off the meter, so every acknowledgement stays unread.
    PausePolling = 1;
    app_test::PumpFor(300);
    w.Click(IDC_DCV);       // "CALC:STAT OFF" 4 times, and once in each of the 4 blocks
    w.Click(IDC_RUN_STOP);  // 6 more
    w.TakeSent();
    app_test::PumpFor(200);
    const MeterLink* link = CurrentMeterLink();
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->Query("RANge?"), "AUTO\r\n");
    EXPECT_EQ(link->Query("SHOW?"), "OFF\r\n");
    PausePolling = 0;
    // Polling again, the display shows the meter's reading of the new function.
    EXPECT_TRUE(w.ShowsTheMetersReading());
}

// How long the late-acknowledgement run lasts: a few seconds in the suite; a soak by hand
// with MULTAVI_SOAK_SECONDS=600.
int SoakSeconds() {
    const char* text = std::getenv("MULTAVI_SOAK_SECONDS");
    return text != nullptr && std::atoi(text) > 0 ? std::atoi(text) : 4;
}

// Acknowledgements that come 0 to 50 ms late, after the discard before a query and even
// after the query has gone out, while the user presses the controls that write and query
// acknowledged commands and the pollers run: every query reads a reply the meter gave to
// that command (from the connect on), never an "OK".
TEST_P(Class3Replies, WithLateAcknowledgementsEveryQueryReadsItsOwnReply) {
    std::optional<trace_test::TraceFile> trace;
    ConnectedWindow w(GetParam(), 3, [&](sim::Simulator& meter) {
        sim::Fault late;
        late.lateAckMaxMs = 50;
        meter.SetFault(GetParam(), late);
        trace.emplace("class3_late_ack");
    });
    ASSERT_TRUE(w.connected);
    std::map<std::string, std::set<std::string>> given;  // command -> the replies the meter gave
    int acknowledgements = 0;
    const auto note = [&] {
        for (const sim::TranscriptEntry& e : w.meter.Transcript()) {
            given[EscapeWireBytes(e.command)].insert(EscapeWireBytes(e.reply + "\r\n"));
            acknowledgements += e.reply == "OK";
        }
        w.meter.ClearTranscript();
    };
    const int presses[] = {IDC_DCV, IDC_RUN_STOP, IDC_ACV, IDC_MATH, IDC_DCI, IDC_STATISTICS, IDC_RES};
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; clock.elapsed() < SoakSeconds() * 1000LL; ++i) {
        w.Click(presses[i % std::size(presses)]);
        app_test::PumpFor(150);
        note();
    }
    EXPECT_TRUE(StopAllPollersForTest(5000));
    note();

    int queries = 0, wrong = 0;
    for (const trace_test::TraceLine& line : trace->Stop()) {
        if (line.operation != "query" || line.sent.find('?') == std::string::npos) continue;
        ++queries;
        const auto it = given.find(line.sent);
        // The connect's own queries were cleared from the transcript by the fixture.
        const bool own = it != given.end() ? it->second.count(line.received) > 0 : line.received != "OK\\r\\n";
        if (!own && ++wrong <= 5) ADD_FAILURE() << line.sent << " read " << line.received;
    }
    std::printf("%s: %d queries, %d acknowledgements sent 0-50 ms late, %d replies read by the wrong query\n",
                control_test::TransportLabel(GetParam()), queries, acknowledgements, wrong);
    EXPECT_EQ(wrong, 0);
    EXPECT_GT(acknowledgements, 0);
}

INSTANTIATE_TEST_SUITE_P(Links, Class3Replies, ::testing::Values(sim::Transport::Usb, sim::Transport::Serial),
                         [](const auto& info) { return std::string(control_test::TransportLabel(info.param)); });

}  // namespace
