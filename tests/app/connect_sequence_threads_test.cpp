// Control > Connect against the simulated meter over LAN, the USB fixture and a serial
// pseudo-terminal: the dialog is answered by clicking its controls, and the wire
// transcript, the wire trace and the window's state are checked.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QMenu>
#include <QTest>
#include <algorithm>
#include <set>

#include "app/command_ids.h"
#include "app/ip_address_control.h"
#include "app/main_window.h"
#include "app_test_support.h"
#include "common/control_ids.h"
#include "link/trace_reader.h"
#include "sim/simulator.h"

using app_test::App;

namespace {

using Commands = std::vector<std::string>;

Commands Repeat(const std::string& command, int n) { return Commands(static_cast<std::size_t>(n), command); }

// Joins the parts in the given order; the expected sequences are compared element by element, so
// order and repeats both count.
Commands Concat(std::initializer_list<Commands> parts) {
    Commands all;
    for (const Commands& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

using app_test::Click;

// Each test starts the simulated meter on one link, calls Connect with an answer for the dialog,
// then compares the meter's transcript and the process-wide state with what the sequence should
// leave. Start the meter's link before Connect, because the dialog and the sequence look for it
// there.
class ConnectSequenceTest : public ::testing::Test {
protected:
    void SetUp() override {
        App();
        app_test::ResetProcessState();
    }
    // The reset returns false when a poller was still running, which fails the test. It runs
    // before the members are destroyed, so the pollers are stopped while the meter and the window
    // still exist.
    void TearDown() override { EXPECT_TRUE(app_test::ResetProcessState()); }

    // Runs Control > Connect, answering the dialog with answer; the transcript starts
    // when the dialog is answered (the USB scan's own queries are left out).
    void Connect(const std::function<void(CMySelecConnecDlg&)>& answer) {
        // Must be set up before OnConnect, which does not return while the modal dialog is open:
        // the answer runs from a timer inside the dialog's own event loop. The shared flag is read
        // only after OnConnect returns.
        auto found = app_test::AnswerConnectionDialog([this, answer](CMySelecConnecDlg& dlg) {
            meter->ClearTranscript();
            answer(dlg);
        });
        window.OnConnect();
        EXPECT_TRUE(*found) << "the connection dialog did not open";
    }

    static void AnswerLan(CMySelecConnecDlg& dlg) { app_test::AnswerLan(dlg); }
    // Only presses OK, so it relies on the dialog opening with USB already chosen.
    static void AnswerUsb(CMySelecConnecDlg& dlg) { Click(dlg, IDC_OK); }
    static void AnswerCom(CMySelecConnecDlg& dlg) {
        Click(dlg, IDC_VIA_COM);
        Click(dlg, IDC_OK);
    }

    // Port 0 lets the system pick a free port, so test programs running in parallel do not
    // collide; the port really taken is then handed to the link.
    void StartLan() { SetLanPortForTest(meter->StartTcp(0)); }
    void StartUsb() {
        const auto fixture = meter->StartUsb(app_test::UniqueDir("connect_usb"));
        visa::SetUsbPaths(fixture.sysfsRoot, fixture.devDir);
    }
    void StartSerial() {
        visa::SetSerialDeviceDir(app_test::UniqueDir("no_ports"));  // only the meter's port
        visa::SetSerialExtraPaths({meter->StartSerial()});
    }

    // The connect sequence's own commands, in order.
    Commands ConnectCommands() const {
        static const std::set<std::string> kConnect = {"*ODN?",         "*IDN?", "int:answer",
                                                       "SYStem:Remote", "MEAS?", "FUNC2?"};
        Commands out;
        // Pollers may already be running when this is called. Their commands, such as
        // "MEAS1:SHOW?" and "FUNCtion?", are not in the set and drop out, so the result does not
        // depend on timing.
        for (const auto& e : meter->Transcript()) {
            if (kConnect.count(e.command)) out.push_back(e.command);
        }
        return out;
    }

    // No poller command arrived before the last command of the connect sequence.
    bool PollersStartedAfterTheSequence(const std::string& pollCommand) const {
        const auto t = meter->Transcript();
        long lastConnect = -1, firstPoll = -1;
        for (std::size_t i = 0; i < t.size(); ++i) {
            // Keeps the last "FUNC2?" but the first poll command. With "FUNC2?" at 11, 12 and 13
            // and the first poll at 14, the check is 14 > 13. If either command is missing its
            // index stays -1 and the result is false, so wait for a poll before calling this.
            if (t[i].command == "FUNC2?") lastConnect = static_cast<long>(i);
            if (t[i].command == pollCommand && firstPoll < 0) firstPoll = static_cast<long>(i);
        }
        return lastConnect >= 0 && firstPoll > lastConnect;
    }

    // A new meter of modelClass and the process as at start, for one case of a table.
    void Fresh(int modelClass) {
        // The reset comes first so that the old pollers have stopped before the meter they talk to
        // is replaced. The window and the recorded message boxes are not renewed and carry over
        // between cases.
        EXPECT_TRUE(app_test::ResetProcessState());
        meter = std::make_unique<sim::Simulator>();
        meter->SetModelClass(modelClass);
    }

    // Waits with the window's events flowing: the pollers need their readings handled.
    bool WaitForCount(const std::string& command, int n) const {
        return app_test::PumpUntil([&] { return meter->Count(command) >= n; }, 5000);
    }

    bool ConnectItemEnabledWhenOpened() {
        QMenu* control = window.Popup(0);
        // The signal stands in for a user opening the menu, so the item's state is read as it
        // would be at that moment without showing a popup.
        Q_EMIT control->aboutToShow();
        return window.MenuItem(ID_CONNECT)->isEnabled();
    }

    // SetUp runs only after the members are built, too late for the window member, since a QWidget
    // needs an existing QApplication. This initializer creates the application first and works
    // only while it is declared above window.
    bool appReady_ = (App(), true);  // before the window
    std::unique_ptr<sim::Simulator> meter = std::make_unique<sim::Simulator>();
    CVoltaryxv1Dlg window;
    app_test::MessageBoxRecorder boxes;
};

}  // namespace

TEST_F(ConnectSequenceTest, VisaIdentifiesEachModelClass) {
    // The part shared by all classes, 2 + 3 + 3 = 8 commands. Classes 1 and 2 thus send 14 in all,
    // class 3 sends 15 with its "int:answer", and class 4 sends 11: it has no "*IDN?" because the
    // "*ODN?" replies already settle the class.
    const Commands tail = Concat({Repeat("SYStem:Remote", 2), Repeat("MEAS?", 3), Repeat("FUNC2?", 3)});
    struct Case {
        int modelClass;
        Commands expected;
        bool limits;
        int exportDisabled;
    };
    const Case cases[] = {
        {1, Concat({Repeat("*ODN?", 3), Repeat("*IDN?", 3), tail}), true, 1},
        {2, Concat({Repeat("*ODN?", 3), Repeat("*IDN?", 3), tail}), true, 1},
        {3, Concat({Repeat("*ODN?", 3), Repeat("*IDN?", 3), {"int:answer"}, tail}), false, 0},
        {4, Concat({Repeat("*ODN?", 3), tail}), false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.modelClass);
        Fresh(c.modelClass);
        StartUsb();
        Connect(AnswerUsb);
        EXPECT_EQ(ConnectCommands(), c.expected);
        EXPECT_EQ(ModelClass.load(), c.modelClass);
        EXPECT_EQ(LinkKind.load(), link_kind::Visa);
        EXPECT_EQ(ConnectState.load(), 1);
        EXPECT_EQ(window.Controls().IsEnabled(IDC_LIMITS), c.limits);
        EXPECT_EQ(ExportMenuDisabled.load(), c.exportDisabled);
        EXPECT_EQ(ConnectMenuDisabled.load(), 1);
        EXPECT_FALSE(ConnectItemEnabledWhenOpened());
        EXPECT_TRUE(boxes.texts.empty());
        // Has to come before the order check on the next line, which is false as long as no poll
        // command has arrived.
        EXPECT_TRUE(WaitForCount("MEAS1:SHOW?", 1));
        EXPECT_TRUE(PollersStartedAfterTheSequence("MEAS1:SHOW?"));
        EXPECT_TRUE(WaitForCount("FUNCtion?", 5));  // the function is not known yet
    }
}

TEST_F(ConnectSequenceTest, LanDecidesClassesOneAndTwoOnly) {
    const Commands expected =
        Concat({Repeat("*IDN?", 3), Repeat("SYStem:Remote", 2), Repeat("MEAS?", 3), Repeat("FUNC2?", 3)});
    // Each case starts from class 1; a class 3 identity names no class this link can
    // decide, so the class stays as it was.
    struct Case {
        int meterClass;
        int expectedClass;
    };
    for (const Case& c : {Case{2, 2}, Case{3, 1}}) {
        SCOPED_TRACE(c.meterClass);
        Fresh(c.meterClass);
        // Set after Fresh, whose reset would otherwise undo it. For the class 3 meter this value
        // is what the final check expects to find unchanged.
        ModelClass = model_class::Class1;
        StartLan();
        Connect(AnswerLan);
        EXPECT_EQ(GetLanAddress(), "127.0.0.1");
        EXPECT_EQ(LinkKind.load(), link_kind::Lan);
        EXPECT_EQ(ConnectCommands(), expected);
        EXPECT_EQ(meter->Count("*ODN?"), 0);
        EXPECT_EQ(meter->Count("int:answer"), 0);
        EXPECT_EQ(ModelClass.load(), c.expectedClass);
        EXPECT_TRUE(window.Controls().IsEnabled(IDC_LIMITS));
        EXPECT_EQ(ExportMenuDisabled.load(), 1);
        EXPECT_FALSE(ConnectItemEnabledWhenOpened());
        // Over LAN the poll command carries the characters "/r/n" with forward slashes, not
        // control characters, so the count must ask for exactly that text.
        EXPECT_TRUE(WaitForCount("MEAS1:SHOW?/r/n", 1));
    }
}

TEST_F(ConnectSequenceTest, SerialLinkRunsTheVisaSequence) {
    meter->SetModelClass(2);
    StartSerial();
    Connect(AnswerCom);
    // A serial link counts as VISA in LinkKind; UseSerial alone tells it from USB.
    EXPECT_EQ(UseSerial.load(), 1);
    EXPECT_EQ(LinkKind.load(), link_kind::Visa);
    EXPECT_EQ(ConnectCommands(), Concat({Repeat("*ODN?", 3), Repeat("*IDN?", 3), Repeat("SYStem:Remote", 2),
                                         Repeat("MEAS?", 3), Repeat("FUNC2?", 3)}));
    EXPECT_EQ(ModelClass.load(), model_class::Class2);
    EXPECT_TRUE(boxes.texts.empty());
}

TEST_F(ConnectSequenceTest, SecondaryDisplayStateAndFunctionAreLearned) {
    meter->SetModelClass(1);
    // Run on the meter directly, before any link is started, so the secondary display is already
    // on when the program connects. The program can then learn of it only from the "MEAS?" and
    // "FUNC2?" replies.
    meter->Execute("FUNCtion2 \"CURRent:AC\"");
    ASSERT_TRUE(meter->State().secondaryOn);
    StartUsb();
    Connect(AnswerUsb);
    EXPECT_EQ(DualOn.load(), 1);
    EXPECT_EQ(SecondaryFunction.load(), function_code::Aci);
    EXPECT_TRUE(WaitForCount("MEAS2:SHOW?", 1));  // the dual poller runs
}

TEST_F(ConnectSequenceTest, OverLanTheDualCheckAlwaysFails) {
    meter->SetModelClass(1);
    meter->Execute("FUNCtion2 \"CURRent:AC\"");
    StartLan();
    Connect(AnswerLan);
    // The dual check needs a line feed in the "MEAS?" reply, and LAN replies arrive without one.
    // The result is 0 although the meter is set up as in the USB test above, where it is 1. The
    // secondary function comes from "FUNC2?" and is still learned.
    EXPECT_EQ(DualOn.load(), 0);
    EXPECT_EQ(SecondaryFunction.load(), function_code::Aci);
}

TEST_F(ConnectSequenceTest, CancelLeavesConnectEnabledAndASecondConnectStartsOver) {
    meter->SetModelClass(1);
    StartUsb();
    // Statistics and the samples box are switched on beforehand so that the checks after the
    // cancel show Connect itself turning them off.
    StatisticsOn = 1;
    window.Controls().Enable(IDC_SAMPLES, true);
    Connect([](CMySelecConnecDlg& dlg) { Click(dlg, IDC_CANCEL); });
    // The token event exists even after a cancel. It is remembered here to show that the second
    // Connect puts another one in its place.
    platform::AutoResetEvent* firstToken = IoTokenEvent;
    EXPECT_NE(firstToken, nullptr);
    EXPECT_EQ(ConnectState.load(), -1);
    EXPECT_EQ(LinkKind.load(), link_kind::Visa);
    EXPECT_EQ(StatisticsOn.load(), 0);
    EXPECT_FALSE(window.Controls().IsEnabled(IDC_SAMPLES));  // the readouts are disabled
    // The scan's queries came before the transcript was cleared, so empty means that cancelling
    // sent nothing to the meter.
    EXPECT_TRUE(meter->Transcript().empty());
    EXPECT_EQ(ConnectMenuDisabled.load(), 0);
    EXPECT_TRUE(ConnectItemEnabledWhenOpened());
    EXPECT_EQ(LivePollerCount(), 0);

    Connect(AnswerUsb);
    EXPECT_NE(IoTokenEvent.load(), firstToken);
    EXPECT_EQ(ConnectState.load(), 1);
    EXPECT_EQ(ModelClass.load(), model_class::Class1);
    // Three is one sequence's worth; the cancelled attempt added none.
    EXPECT_EQ(meter->Count("*ODN?"), 3);
    EXPECT_FALSE(ConnectItemEnabledWhenOpened());
}

TEST_F(ConnectSequenceTest, ClosingTheDialogByItsCloseBoxConfirmsIt) {
    meter->SetModelClass(2);
    StartUsb();
    // Closing the dialog acts like OK, not like the Cancel button, which leaves ConnectState at -1
    // and sends nothing.
    Connect([](CMySelecConnecDlg& dlg) { dlg.close(); });
    EXPECT_EQ(ConnectState.load(), 1);
    EXPECT_EQ(ModelClass.load(), model_class::Class2);
    EXPECT_EQ(meter->Count("*ODN?"), 3);
}

TEST_F(ConnectSequenceTest, NoMeterFoundWarnsAndGoesOn) {
    struct Case {
        std::function<void(CMySelecConnecDlg&)> answer;
        const char* text;
    };
    const Case cases[] = {
        {AnswerUsb,
         "Please check whether the device is connected properly via USB or if the parameters are set correctly!"},
        {AnswerCom,
         "Please check whether the device is connected properly via COM or if the parameters are set correctly!"},
    };
    for (const Case& c : cases) {
        Fresh(1);
        // The recorder lives as long as the fixture, so without this the second case would also
        // see the first one's message.
        boxes.texts.clear();
        // One empty directory serves as every place searched for USB and serial devices, so
        // devices of the machine running the test cannot be found.
        const std::string empty = app_test::UniqueDir("no_devices");
        visa::SetUsbPaths(empty, empty);
        visa::SetSerialDeviceDir(empty);
        ModelClass = model_class::Class1;
        Connect(c.answer);
        // Comparing the whole list also proves that the user gets exactly one box, although every
        // query of the sequence goes unanswered.
        EXPECT_EQ(boxes.texts, std::vector<std::string>({c.text}));
        // Nothing answered: the class stays, no dual display, and the pollers start anyway.
        EXPECT_EQ(ModelClass.load(), model_class::Class1);
        EXPECT_EQ(DualOn.load(), 0);
        EXPECT_EQ(ConnectMenuDisabled.load(), 1);
        EXPECT_TRUE(app_test::PumpUntil([] { return LivePollerCount() > 0; }, 2000));
    }
}

// The wire trace of a connect over each link holds every exchange of the sequence, in the
// order the meter received them: what was sent in the link's framing (the meter sees the
// VISA commands with the line feed the session adds) and what the program got back.
TEST_F(ConnectSequenceTest, TheTraceOfAConnectShowsEveryExchangeInOrder) {
    // The answers are static functions and fit a plain pointer, whereas start captures the fixture
    // and needs std::function. Fresh replaces the meter for each case, so start must run after it.
    struct Case {
        const char* link;
        int modelClass;
        std::function<void()> start;
        void (*answer)(CMySelecConnecDlg&);
    };
    const Case cases[] = {
        {"LAN", 1, [this] { StartLan(); }, AnswerLan},
        {"COM", 2, [this] { StartSerial(); }, AnswerCom},
        {"USB", 3, [this] { StartUsb(); }, AnswerUsb},  // "int:answer" is a write
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        Fresh(c.modelClass);
        c.start();
        const bool lan = std::string(c.link) == "LAN";
        std::vector<trace_test::TraceLine> lines;
        {
            // The trace covers only the connect. Pollers may add lines before Stop, which is why
            // the sizes below are checked as minimums and only the first entries are compared.
            trace_test::TraceFile trace(std::string("connect_") + c.link);
            Connect(c.answer);
            lines = trace.Stop();
        }
        const auto transcript = meter->Transcript();
        const std::size_t exchanges = ConnectCommands().size();
        ASSERT_GE(transcript.size(), exchanges);
        // One line more than the exchanges, for the "open" at index 0. The LAN case has 3 + 2 + 3
        // + 3 = 11 exchanges and so needs at least 12 lines; exchange i is found at line i + 1.
        ASSERT_GE(lines.size(), exchanges + 1);
        EXPECT_EQ(lines[0].link, c.link);
        EXPECT_EQ(lines[0].operation, "open");
        for (std::size_t i = 0; i < exchanges; ++i) {
            const trace_test::TraceLine& line = lines[i + 1];
            const sim::TranscriptEntry& entry = transcript[i];
            SCOPED_TRACE(entry.command);
            EXPECT_EQ(line.link, c.link);
            // These two commands have no reply, so they are traced as writes with nothing
            // received; the others are queries.
            const bool write = entry.command == "SYStem:Remote" || entry.command == "int:answer";
            EXPECT_EQ(line.operation, write ? "write" : "query");
            EXPECT_EQ(line.hasReceived, !write);
            // Over LAN the trace holds the framing the program sent, so it is compared with the
            // raw bytes. Over VISA the session adds the line feed later, so the bare command is
            // the match.
            EXPECT_EQ(line.sent, EscapeWireBytes(lan ? entry.raw : entry.command));
        }
        // Asks the meter directly for the identity the program should have received. Only the line
        // end differs: none over LAN, "\r\n" from a class 3 meter and "\n" from the class 2 one.
        const std::string identity = meter->Execute("*IDN?");
        const std::string lineEnd = lan ? "" : c.modelClass == 3 ? "\r\n" : "\n";
        const auto idn =
            std::find_if(lines.begin(), lines.end(), [](const auto& l) { return l.sent.rfind("*IDN?", 0) == 0; });
        ASSERT_NE(idn, lines.end());
        EXPECT_EQ(idn->received, EscapeWireBytes(identity + lineEnd));
    }
}

TEST_F(ConnectSequenceTest, ALanConnectThatFailsShowsTheLanMessageAndGoesOn) {
    {
        // This meter exists only to obtain a port that was free a moment ago. Leaving the block
        // destroys it, and the fixture's own meter is never started, so the connection has nothing
        // to reach.
        sim::Simulator gone;
        SetLanPortForTest(gone.StartTcp(0));
    }  // nothing listens there any more
    Connect(AnswerLan);
    EXPECT_EQ(boxes.texts, std::vector<std::string>({"Please check whether the device is connected properly via LAN "
                                                     "or if the parameters are set correctly!"}));
    EXPECT_EQ(ConnectMenuDisabled.load(), 1);
    // The pollers start even after a failed connect, just as they do over USB and COM when no
    // meter is found.
    EXPECT_TRUE(app_test::PumpUntil([] { return LivePollerCount() > 0; }, 2000));
}
