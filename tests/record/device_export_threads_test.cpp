// Record > Device data export against the simulated meter: the file, the messages, the
// pause of the pollers and the handshake it leaves behind.
#include "record_fixture.h"

#include <thread>

#include "acquire/poll_messages.h"
#include "link/visa/visa_config.h"
#include "planted_link.h"
#include "sim/meter_state.h"

namespace record_test {
namespace {

// The trailing tab belongs to the line. A new file holding this line alone means that the export
// wrote no records.
constexpr char kHeader[] = "NO\tMODE\tVALUE\t";

class ExportTest : public RecordTest {
protected:
    void SetUp() override {
        RecordTest::SetUp();
        // The long query drains until a read times out: keep that wait short.
        visa::SetDefaultIoTimeoutMs(150);
        // Connects after the timeout has been lowered, so the link is opened with the short wait
        // already in place.
        Connect(sim::Transport::Serial);
    }
    // Puts the path in saveAnswer before running the export, which takes it as the chosen file.
    // The name is relative to the test directory and may contain a subdirectory that does not
    // exist.
    fs::path Export(const std::string& name = "export.xls") {
        saveAnswer = (dir / name).string();
        window->OnDeviceDataExport();
        return dir / name;
    }
};

// Record i holds the value i, so its line in the file is numbered i + 1: with n = 3 the last line
// is number 3 with value 2.
std::vector<sim::StoredRecord> DcvRecords(int n) {
    std::vector<sim::StoredRecord> records;
    for (int i = 0; i < n; ++i) records.push_back({"DCV", std::to_string(i), "V"});
    return records;
}

TEST_F(ExportTest, MessagesByCount) {
    // The message changes between 2499 and 2500 records. The error at 2500 does not mean a short
    // file: the checks below still expect every record in it.
    struct Case {
        int records;
        const char* message;
    } cases[] = {{0, "Device data export completed!"},
                 {2499, "Device data export completed!"},
                 {2500, "Device data export error!"}};
    for (const Case& c : cases) {
        boxes.texts.clear();
        meter.SetRecords(DcvRecords(c.records));
        const fs::path file = Export("n" + std::to_string(c.records) + ".xls");
        EXPECT_EQ(boxes.texts, std::vector<std::string>{c.message}) << c.records;
        const std::vector<std::string> lines = LinesOf(file);
        // The header adds one line, so 2500 records give 2501 lines.
        ASSERT_EQ(lines.size(), static_cast<std::size_t>(c.records) + 1) << c.records;
        EXPECT_EQ(lines[0], kHeader);
        if (c.records > 0) {
            EXPECT_EQ(lines.back(), std::to_string(c.records) + "\tDCV\t" + std::to_string(c.records - 1) + "V");
        }
    }
    // Both flags must be back at 0, or the pollers and the recording would stay halted after the
    // export.
    EXPECT_EQ(PausePolling.load(), 0);
    EXPECT_EQ(RecordStopped, 0);
}

TEST_F(ExportTest, OverloadAppendAndTheRecordingLeftAlone) {
    const fs::path file = dir / "old.xls";
    std::ofstream(file, std::ios::binary) << "earlier\r\n";
    meter.SetRecords({{"DCV", "1.234", "mV"}, {"DCV", "9.9", "overload"}});
    RecordStopped = 1;      // a stopped recording stays stopped
    std::string atMessage;  // the file when the completion message shows
    platform::SetMessageBoxHook([&](const QString&) { atMessage = Slurp(file); });
    Export("old.xls");
    // The old content stays in front and the header follows it. The overload record shows the word
    // in place of its value, so 9.9 does not appear.
    const std::string want = std::string("earlier\r\n") + kHeader + "\r\n1\tDCV\t1.234mV\r\n2\tDCV\toverload\r\n";
    EXPECT_EQ(Slurp(file), want);
    // The hook reads the file while the message is up, so all the output must have reached the
    // file by then, not just when the export returns.
    EXPECT_EQ(atMessage, want);
    EXPECT_EQ(RecordStopped, 1);
    EXPECT_EQ(ExportFilePath, file.string());
    EXPECT_EQ(meter.Count("INT:RECORD?"), 5);
}

TEST_F(ExportTest, UnframedAndOvercountedReplies) {
    // The frame has to end in a carriage return and a newline. This reply has the newline alone,
    // so it yields no records, yet the export still counts as completed.
    meter.SetRecordReply("start:2,DCV,1,V,DCV,2,V,end\n");
    EXPECT_EQ(LinesOf(Export("unframed.xls")), std::vector<std::string>{kHeader});
    EXPECT_EQ(boxes.texts, std::vector<std::string>{"Device data export completed!"});

    boxes.texts.clear();
    meter.SetRecordReply("start:2000000000,DCV,1,V,end\r\n");
    const std::vector<std::string> lines = LinesOf(Export("many.xls"));
    // The integer division gives 33333 records, the most that are kept, and the header makes it
    // 33334 lines, however many the meter announces.
    ASSERT_EQ(lines.size(), 100000u / 3 + 1);
    EXPECT_EQ(lines[1], "1\tDCV\t1V");
    EXPECT_EQ(lines[2], "2\t\t");
    EXPECT_EQ(boxes.texts, std::vector<std::string>{"Device data export error!"});
}

TEST_F(ExportTest, AMeterThatDoesNotAnswerIsAnError) {
    meter.SetRecordCount(3);
    sim::Fault silent;
    silent.silent = true;
    meter.SetFault(sim::Transport::Serial, silent);
    const fs::path file = Export("silent.xls");
    EXPECT_EQ(boxes.texts, std::vector<std::string>{"Device data export error!"});
    // The header is written even though no reply came, so the file exists and holds no records.
    EXPECT_EQ(LinesOf(file), std::vector<std::string>{kHeader});
    EXPECT_EQ(meter.Count("INT:RECORD?"), 5);
    EXPECT_EQ(PausePolling.load(), 0);
}

TEST_F(ExportTest, BusyWhileAnotherThreadHoldsTheToken) {
    std::atomic<bool> release{false};
    std::atomic<bool> holding{false};
    std::thread holder([&] {
        // Takes the token on another thread, as a poller would. The holding flag makes the test
        // wait until it is really taken, or the export could win the race.
        IoTokenEvent.load()->Wait();
        holding = true;
        while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        IoTokenEvent.load()->Set();
    });
    while (!holding) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const fs::path file = Export("busy.xls");
    // Set after Export has returned, so the export has to give up by itself; if it waited without
    // limit, the test would hang here.
    release = true;
    holder.join();
    EXPECT_EQ(boxes.texts, std::vector<std::string>{"Device is busy, please try again later."});
    EXPECT_EQ(PausePolling.load(), 0);
    // Without the token nothing is written, not even the header.
    EXPECT_EQ(Slurp(file), "");
    EXPECT_EQ(meter.Count("INT:RECORD?"), 0);
    // The token is usable again.
    EXPECT_TRUE(IoTokenEvent.load()->WaitFor(1000));
    IoTokenEvent.load()->Set();
}

TEST_F(ExportTest, AFileThatCannotBeOpenedIsReported) {
    Export("missing/export.xls");
    EXPECT_EQ(boxes.texts, std::vector<std::string>{(dir / "missing/export.xls").string() + " was not found."});
    // The file is opened before the meter is asked, so a failure there costs no query.
    EXPECT_EQ(meter.Count("INT:RECORD?"), 0);
    EXPECT_EQ(PausePolling.load(), 0);
}

TEST_F(ExportTest, ALinkUnderTheChosenNameIsNeverFollowed) {
    const fs::path victim = PlantLinkToVictim(dir, "export.xls");
    const fs::path chosen = Export("export.xls");
    EXPECT_EQ(boxes.texts, std::vector<std::string>{"Access to " + chosen.string() + " was denied."});
    // The file behind the link keeps its content: neither the header nor a record may be written
    // through it.
    EXPECT_EQ(Slurp(victim), "mine\n");
    EXPECT_EQ(meter.Count("INT:RECORD?"), 0);
}

// Built on RecordTest because the SetUp of ExportTest already connects over the serial link.
TEST_F(RecordTest, ExportOverLanSendsNoLongQuery) {
    Connect(sim::Transport::Tcp);
    saveAnswer = (dir / "lan.xls").string();
    window->OnDeviceDataExport();
    EXPECT_EQ(Slurp(dir / "lan.xls"), "NO\tMODE\tVALUE\t\r\n");
    EXPECT_EQ(boxes.texts, std::vector<std::string>{"Device data export error!"});  // nothing was read
    EXPECT_EQ(meter.Count("INT:RECORD?"), 0);
}

// Counts the main readings the window receives.
class ReadingCounter : public QObject {
public:
    int count = 0;
    // Returning false passes the event on, so the window still handles each reading that is
    // counted.
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::User + static_cast<int>(WM_MEAS_DATA - platform::WM_USER)) ++count;
        return false;
    }
};

TEST_F(ExportTest, LeavesOneReadingInFlight) {
    meter.SetRecords(DcvRecords(3));
    StartPollThread(MainPoller, window->Handle());
    // Six queries complete one main cycle on this link, so the reading is about to be posted.
    ASSERT_TRUE(meter.WaitForCount("MEAS1:SHOW?", 6, 5000));
    // The poller now waits for its reading to be shown while the export starts.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    Export();
    ASSERT_EQ(boxes.texts, std::vector<std::string>{"Device data export completed!"});
    PumpFor(800);  // the window runs as usual for a while

    // With the window busy elsewhere, exactly one reading may be waiting for it.
    ReadingCounter counter;
    window->installEventFilter(&counter);
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    // Nothing runs the event loop during the sleep, so readings pile up in the window's queue.
    // This call then delivers just that event type.
    QCoreApplication::sendPostedEvents(window.get(), QEvent::User + static_cast<int>(WM_MEAS_DATA - platform::WM_USER));
    // A display event left set by the export would let the poller go on without its reading being
    // shown, and a second one would be waiting here.
    EXPECT_EQ(counter.count, 1);
    window->removeEventFilter(&counter);
    const int before = meter.Count("MEAS1:SHOW?");
    // Twelve more queries are two further cycles, which shows that the handshake still works in
    // both directions after the export.
    EXPECT_TRUE(PumpUntil([&] { return meter.Count("MEAS1:SHOW?") >= before + 12; }, 5000));
}

}  // namespace
}  // namespace record_test
