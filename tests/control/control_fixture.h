#pragma once
// The real main window connected to the simulated meter through Control > Connect, and
// what the tests of the measurement controls read back from both: the commands the
// handlers sent (the pollers' queries left out), the controls by ID, the drawn display.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "acquire/display_control.h"
#include "acquire/display_frame.h"
#include "acquire/display_state.h"
#include "acquire/function_tables.h"
#include "acquire/poll_table.h"
#include "acquire/reading_parser.h"
#include "app/main_window.h"
#include "common/codes.h"
#include "common/control_ids.h"
#include "common/process_state.h"
#include "control/dual_display.h"
#include "control/send_command.h"
#include "sim/simulator.h"
#include "tests/app/app_test_support.h"

namespace control_test {

inline const std::string kOhm = "\xA6\xB8";

// The same text count times, for expected transcripts.
inline std::vector<std::string> Times(const std::string& text, int count) {
    return std::vector<std::string>(count, text);
}

inline std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

inline const char* TransportLabel(sim::Transport t) {
    switch (t) {
    case sim::Transport::Tcp: return "Lan";
    case sim::Transport::Serial: return "Serial";
    case sim::Transport::Usb: return "Usb";
    }
    return "";
}

// The process as at start.
inline void ResetControlState() { EXPECT_TRUE(ResetProcessStateForTest()) << "a poller was still running"; }

// Constructed first, so the application object exists before the window.
struct CleanProcess {
    CleanProcess() {
        app_test::App();
        ResetControlState();
        visa::SetDefaultIoTimeoutMs(300);  // the meter is silent on what it does not know
    }
};

class ConnectedWindow : private CleanProcess {
public:
    // A meter of modelClass on transport (prepared by prepare), the window connected to
    // it; on a connect that failed, connected is false.
    ConnectedWindow(sim::Transport transport, int modelClass, const std::function<void(sim::Simulator&)>& prepare = {})
        : transport_(transport) {
        meter.SetModelClass(modelClass);
        meter.SetNoise(0);
        if (prepare) prepare(meter);
        const auto found = app_test::AnswerConnectionDialog(StartLink());
        window.OnConnect();
        connected = *found && ModelClass == modelClass && boxes.texts.empty();
        for (int i = 0; i < 8; ++i) {
            const PollCommand& c = PollerSpecOf(static_cast<PollerId>(i)).command;
            pollQueries_.insert(c.visa.command);
            pollQueries_.insert(c.lan.command);
        }
        TakeSent();
    }
    ~ConnectedWindow() {
        EXPECT_TRUE(StopAllPollersForTest(5000));
        ResetControlState();
        meter.Stop();
        if (!usbBase_.empty()) std::filesystem::remove_all(usbBase_);
    }

    bool Lan() const { return transport_ == sim::Transport::Tcp; }

    // The commands the handlers sent since the last call, in order. A marker sent the
    // same way follows them, so everything before it has reached the meter.
    std::vector<std::string> TakeSent() {
        SendCommand(kMarker);
        EXPECT_TRUE(app_test::PumpUntil([&] { return meter.Count(kMarker) >= 1; }, 10000))
            << "the marker did not arrive";
        std::vector<std::string> sent;
        for (const sim::TranscriptEntry& e : meter.Transcript())
            if (e.command != kMarker && pollQueries_.count(e.command) == 0) sent.push_back(e.command);
        meter.ClearTranscript();
        return sent;
    }

    platform::ControlRegistry& Controls() { return window.Controls(); }
    void Click(int id) { Controls().FindAs<QAbstractButton>(id)->click(); }
    // A user's choice in a drop-down list.
    void Select(int id, int position) {
        auto* combo = Controls().FindAs<QComboBox>(id);
        combo->setCurrentIndex(position);
        emit combo->activated(position);
    }
    // Text as if typed in one go (the change notification runs once).
    void Type(int id, const std::string& text) { Controls().SetText(id, text); }
    std::vector<std::string> Entries(int id) {
        std::vector<std::string> entries;
        for (int i = 0; i < Controls().GetCount(id); ++i) entries.push_back(Controls().GetItemText(id, i));
        return entries;
    }

    // True once the drawn display shows the meter's current reading of its function.
    bool ShowsTheMetersReading(int timeoutMs = 10000) {
        return app_test::PumpUntil(
            [&] {
                std::string reply = meter.Execute("MEAS1:SHOW?");
                if (!Lan()) reply += "\n";
                const QImage shown = window.Display()->Shown().copy(QRect(QPoint(0, 0), kDisplayFrameSize));
                for (bool blinkOff : {false, true}) {
                    DisplayFrameContent content;
                    content.main = ParseMainReading(PrepareMainReply(reply));
                    content.kind = ClassifyReading(content.main.value);
                    content.functionName = std::string(acquire::FunctionDisplayName(meter.State().function));
                    content.trigger = TriggerOn == 1;
                    content.blinkOff = blinkOff;
                    if (shown == DrawDisplayFrame(content).convertToFormat(QImage::Format_RGB32)) return true;
                }
                return false;
            },
            timeoutMs);
    }

    sim::Simulator meter;
    CVoltaryxv1Dlg window;
    app_test::MessageBoxRecorder boxes;
    bool connected = false;

private:
    static constexpr const char* kMarker = "*CLS";

    std::function<void(CMySelecConnecDlg&)> StartLink() {
        switch (transport_) {
        case sim::Transport::Tcp: SetLanPortForTest(meter.StartTcp(0)); return app_test::AnswerLan;
        case sim::Transport::Serial:
            visa::SetSerialDeviceDir(::testing::TempDir());  // only the meter's port
            visa::SetSerialExtraPaths({meter.StartSerial()});
            return [](CMySelecConnecDlg& dlg) {
                app_test::Click(dlg, kViaCom);
                app_test::Click(dlg, kOk);
            };
        case sim::Transport::Usb: {
            static int fixtures = 0;  // one directory per fixture: test programs run in parallel
            usbBase_ = ::testing::TempDir() + "control_" + std::to_string(getpid()) + "_" + std::to_string(++fixtures);
            const auto fixture = meter.StartUsb(usbBase_);
            visa::SetUsbPaths(fixture.sysfsRoot, fixture.devDir);
            return [](CMySelecConnecDlg& dlg) { app_test::Click(dlg, kOk); };
        }
        }
        return {};
    }

    static constexpr int kViaCom = 1051, kOk = 1003;  // connection dialog controls
    sim::Transport transport_;
    std::string usbBase_;
    std::set<std::string> pollQueries_;
};

// The statistics pollers take turns with the main poller in no fixed order: whichever
// readout came first.
inline bool AnyStatisticShown(ConnectedWindow& w) {
    for (int id : {IDC_MIN, IDC_MAX, IDC_AVER})
        if (!w.Controls().GetText(id).empty()) return true;
    return false;
}

}  // namespace control_test
