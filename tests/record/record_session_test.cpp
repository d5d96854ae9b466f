// Recording as a user at the bench does it: Control > Connect through the real dialog,
// so the pollers run beside the recording thread, then Record > Save and the settings
// dialog. The lines written are compared with the meter's own "MEAS?" replies.
#include "acquire/display_state.h"
#include "record_fixture.h"

#include <unistd.h>

namespace record_test {
namespace {

class SessionTest : public RecordTest {
protected:
    void SetUp() override {
        RecordTest::SetUp();
        SetFunctionName("");
        visa::SetDefaultIoTimeoutMs(300);  // the meter is silent on what it does not know
    }
    void TearDown() override {
        StopAllPollersForTest(5000);
        RecordTest::TearDown();
        meter.Stop();
        if (!usbBase_.empty()) fs::remove_all(usbBase_);
    }

    // Control > Connect over transport through the real dialog; true when connected.
    bool ConnectByDialog(sim::Transport transport) {
        window = std::make_unique<CVoltaryxv1Dlg>();
        std::function<void(CMySelecConnecDlg&)> answer;
        switch (transport) {
        case sim::Transport::Tcp:
            SetLanPortForTest(meter.StartTcp(0));
            answer = [](CMySelecConnecDlg& dlg) { app_test::AnswerLan(dlg); };
            break;
        case sim::Transport::Serial:
            visa::SetSerialDeviceDir(::testing::TempDir());  // only the meter's port
            visa::SetSerialExtraPaths({meter.StartSerial()});
            answer = [](CMySelecConnecDlg& dlg) {
                app_test::Click(dlg, IDC_VIA_COM);
                app_test::Click(dlg, IDC_OK);
            };
            break;
        case sim::Transport::Usb: {
            usbBase_ = ::testing::TempDir() + "record_session_" + std::to_string(getpid());
            const auto fixture = meter.StartUsb(usbBase_);
            visa::SetUsbPaths(fixture.sysfsRoot, fixture.devDir);
            answer = [](CMySelecConnecDlg& dlg) { app_test::Click(dlg, IDC_OK); };
            break;
        }
        }
        auto found = app_test::AnswerConnectionDialog(answer);
        window->OnConnect();
        return *found && ConnectState == 1 &&
               PumpUntil([] { return CurrentFunction.load() == function_code::Dcv; }, 10000);
    }

    // The last reply of each group of "MEAS?" queries since the transcript was cleared,
    // a group being count queries in a row.
    std::vector<std::string> GroupReplies(int count) {
        std::vector<std::string> replies;
        int inGroup = 0;
        for (const sim::TranscriptEntry& e : meter.Transcript()) {
            if (e.command != "MEAS?") continue;
            if (++inGroup == count) {
                replies.push_back(e.reply);
                inGroup = 0;
            }
        }
        return replies;
    }

    // The value columns of each data line of a record file (header and time stamp left
    // out, the dual prefix checked).
    static std::vector<std::vector<std::string>> ValuesOf(const fs::path& p, bool dual) {
        std::vector<std::vector<std::string>> out;
        const std::vector<std::string> lines = LinesOf(p);
        for (std::size_t i = 1; i < lines.size(); ++i) {
            const std::string& line = lines[i];
            const std::string stamp = i > 1 && dual ? " T" : "T";
            EXPECT_EQ(line.rfind(stamp, 0), 0u) << line;
            std::vector<std::string> columns;
            std::size_t at = line.find('\t');
            while (at != std::string::npos) {
                const std::size_t next = line.find('\t', at + 1);
                columns.push_back(line.substr(at + 1, next == std::string::npos ? std::string::npos : next - at - 1));
                at = next;
            }
            out.push_back(columns);
        }
        return out;
    }

    std::string usbBase_;
};

struct LinkCase {
    const char* name;
    sim::Transport transport;
    int perGroup;       // "MEAS?" queries per single reading
    std::size_t lines;  // to wait for (the LAN link pauses after each query)
};

class SessionLinks : public SessionTest, public ::testing::WithParamInterface<LinkCase> {};

const LinkCase kLinks[] = {
    {"Usb", sim::Transport::Usb, 5, 12},
    {"Serial", sim::Transport::Serial, 5, 12},
    {"Lan", sim::Transport::Tcp, 6, 4},
};

// Default recording with the pollers running: each line holds the last reply of one
// group of queries, in order, none lost or repeated, until Stop.
TEST_P(SessionLinks, DefaultRecordingWritesEachReadingOnce) {
    meter.SetNoise(1e-3);
    meter.SetSetPoint(function_code::Dcv, 1.5);
    ASSERT_TRUE(ConnectByDialog(GetParam().transport));
    meter.ClearTranscript();
    MyRecSet& r = Save("bench.xls");
    Click(r, IDC_REC_START);
    const fs::path working = dir / "bench.temp";
    ASSERT_TRUE(WaitForLines(working, GetParam().lines + 1, 60000)) << LinesOf(working).size() << " lines";
    window->OnRecordStop();
    ASSERT_TRUE(boxes.texts.empty()) << boxes.texts[0];
    const std::vector<std::string> replies = GroupReplies(GetParam().perGroup);
    fs::path final;
    for (const auto& e : fs::directory_iterator(dir)) final = e.path();
    ASSERT_EQ(final.extension(), ".xls");
    const auto values = ValuesOf(final, false);
    ASSERT_GE(replies.size(), values.size());
    EXPECT_LE(replies.size(), values.size() + 2);  // in flight at Stop
    for (std::size_t i = 0; i < values.size(); ++i) {
        ASSERT_EQ(values[i].size(), 10u);
        EXPECT_EQ(values[i][0], replies[i]) << "line " << i + 1;
    }
    // The thread goes on; nothing more is written.
    const int before = meter.Count("MEAS?");
    ASSERT_TRUE(PumpUntil([&] { return meter.Count("MEAS?") >= before + 3 * GetParam().perGroup; }, 20000));
    PumpFor(200);
    EXPECT_EQ(ValuesOf(final, false).size(), values.size());
    EXPECT_FALSE(fs::exists(working));
}

// A dual recording: one query per reading, the primary and the secondary of one reply on
// one line.
TEST_F(SessionTest, DualRecordingOnUsbWritesEachReplyOnce) {
    meter.SetNoise(1e-3);
    meter.SetSetPoint(function_code::Dcv, 1.5);
    meter.SetSetPoint(function_code::Freq, 1000);
    meter.Execute("FUNCtion2 \"FREQuency\"");
    ASSERT_TRUE(ConnectByDialog(sim::Transport::Usb));
    ASSERT_EQ(DualOn.load(), 1);
    DualFunctionName = "Freq";  // the secondary function the meter shows
    meter.ClearTranscript();
    MyRecSet& r = Save("dual.xls");
    Click(r, IDC_REC_START);
    ASSERT_TRUE(WaitForLines(dir / "dual.temp", 9, 30000));
    window->OnRecordStop();
    ASSERT_TRUE(boxes.texts.empty()) << boxes.texts[0];
    const std::vector<std::string> replies = GroupReplies(1);
    fs::path final;
    for (const auto& e : fs::directory_iterator(dir)) final = e.path();
    const auto values = ValuesOf(final, true);
    ASSERT_GE(replies.size(), values.size());
    EXPECT_LE(replies.size(), values.size() + 2);
    for (std::size_t i = 0; i < values.size(); ++i) {
        ASSERT_EQ(values[i].size(), 9u);
        EXPECT_EQ(values[i][0] + "," + values[i][4], replies[i]) << "line " << i + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(Links, SessionLinks, ::testing::ValuesIn(kLinks),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace record_test
