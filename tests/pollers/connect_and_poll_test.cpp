// End to end: Control > Connect through the real connection dialog against the simulated
// meter on each link, then the main poller's cycles on the wire and the reading on the
// drawn display.
#include <gtest/gtest.h>

#include <unistd.h>
#include <QAbstractButton>
#include <QTest>
#include <filesystem>
#include <map>

#include "acquire/display_control.h"
#include "acquire/display_frame.h"
#include "acquire/function_tables.h"
#include "acquire/poll_messages.h"
#include "acquire/reading_parser.h"
#include "app/ip_address_control.h"
#include "app/main_window.h"
#include "sim/simulator.h"
#include "tests/app/app_test_support.h"

namespace {

void Click(CMySelecConnecDlg& dlg, int id) { dlg.Controls().FindAs<QAbstractButton>(id)->click(); }

// Sees each main or dual reading reach the window before its handler runs: its poller is
// then waiting for the handshake, so the meter has received whole cycles of it only.
class ReadingWatch : public QObject {
public:
    explicit ReadingWatch(const sim::Simulator& meter) : meter_(meter) {}
    void Watch(unsigned message, std::string command) { commands_[message] = std::move(command); }
    std::map<unsigned, std::vector<int>> sentAtEachReading;

    bool eventFilter(QObject* watched, QEvent* e) override {
        if (platform::PostedMessageEvent::Is(e)) {
            const unsigned message = static_cast<platform::PostedMessageEvent*>(e)->message();
            auto it = commands_.find(message);
            if (it != commands_.end()) sentAtEachReading[message].push_back(meter_.Count(it->second));
        }
        return QObject::eventFilter(watched, e);
    }

private:
    const sim::Simulator& meter_;
    std::map<unsigned, std::string> commands_;
};

struct LinkCase {
    const char* name;
    sim::Transport transport;
    int modelClass;
    bool secondaryDisplay;  // on at the meter: the connect command starts the dual poller
    const char* command;
    int perCycle;
    const char* dualCommand;
    int dualPerCycle;
};

const LinkCase kCases[] = {
    {"Lan_Class1", sim::Transport::Tcp, 1, false, "MEAS1:SHOW?/r/n", 6, "", 0},
    {"Serial_Class2", sim::Transport::Serial, 2, false, "MEAS1:SHOW?", 6, "", 0},
    {"Usb_Class1", sim::Transport::Usb, 1, false, "MEAS1:SHOW?", 6, "", 0},
    {"Usb_Class4", sim::Transport::Usb, 4, false, "MEAS1:SHOW?", 1, "", 0},
    {"Usb_Class1_Dual", sim::Transport::Usb, 1, true, "MEAS1:SHOW?", 6, "MEAS2:SHOW?", 5},
    {"Usb_Class4_Dual", sim::Transport::Usb, 4, true, "MEAS1:SHOW?", 1, "MEAS2:SHOW?", 1},
};

class ConnectAndPoll : public ::testing::TestWithParam<LinkCase> {
protected:
    void SetUp() override {
        app_test::ResetProcessState();
        SetFunctionName("");
        visa::SetDefaultIoTimeoutMs(300);  // the meter is silent on what it does not know
    }
    void TearDown() override {
        EXPECT_TRUE(app_test::ResetProcessState());
        meter.Stop();
        if (!usbBase_.empty()) std::filesystem::remove_all(usbBase_);
    }

    // Readies the meter's side of the link and returns how the dialog is to be answered.
    std::function<void(CMySelecConnecDlg&)> StartLink(sim::Transport transport) {
        switch (transport) {
        case sim::Transport::Tcp:
            SetLanPortForTest(meter.StartTcp(0));
            return [](CMySelecConnecDlg& dlg) {
                Click(dlg, IDC_VIA_LAN);
                auto* ip = dlg.Controls().FindAs<IpAddressControl>(IDC_ADDRESS);
                const QStringList parts = {"127", "0", "0", "1"};
                for (int i = 0; i < 4; ++i) {
                    ip->Field(i)->selectAll();
                    QTest::keyClicks(ip->Field(i), parts[i]);
                }
                Click(dlg, IDC_OK);
            };
        case sim::Transport::Serial:
            visa::SetSerialDeviceDir(::testing::TempDir());  // only the meter's port
            visa::SetSerialExtraPaths({meter.StartSerial()});
            return [](CMySelecConnecDlg& dlg) {
                Click(dlg, IDC_VIA_COM);
                Click(dlg, IDC_OK);
            };
        case sim::Transport::Usb: {
            // One fixture per process: test runs of several builds may overlap.
            usbBase_ = ::testing::TempDir() + "pollers_e2e_" + std::to_string(getpid()) + "_" + GetParam().name;
            const auto fixture = meter.StartUsb(usbBase_);
            visa::SetUsbPaths(fixture.sysfsRoot, fixture.devDir);
            return [](CMySelecConnecDlg& dlg) { Click(dlg, IDC_OK); };
        }
        }
        return {};
    }

    // The frame the display should show for the meter's current reading; every tenth
    // frame blinks the status dot off.
    QImage ExpectedFrame(bool blinkOff) {
        std::string reply = meter.Execute("MEAS1:SHOW?");
        if (GetParam().transport != sim::Transport::Tcp) reply += "\n";
        DisplayFrameContent content;
        content.main = ParseMainReading(PrepareMainReply(reply));
        content.kind = ClassifyReading(content.main.value);
        content.functionName = std::string(acquire::FunctionDisplayName(meter.State().function));
        content.blinkOff = blinkOff;
        return DrawDisplayFrame(content).convertToFormat(QImage::Format_RGB32);
    }

    bool ShowsTheMetersReading() {
        const QImage shown = window.Display()->Shown().copy(QRect(QPoint(0, 0), kDisplayFrameSize));
        return shown == ExpectedFrame(false) || shown == ExpectedFrame(true);
    }

    bool appReady_ = (app_test::App(), true);  // before the window
    sim::Simulator meter;
    CVoltaryxv1Dlg window;
    app_test::MessageBoxRecorder boxes;
    std::string usbBase_;
};

TEST_P(ConnectAndPoll, EachCycleSendsItsCountAndTheDisplayShowsTheMetersReading) {
    const LinkCase& c = GetParam();
    meter.SetModelClass(c.modelClass);
    meter.SetNoise(0);
    meter.SetSetPoint(1, 1.23456);
    if (c.secondaryDisplay) meter.Execute("FUNCtion2 \"VOLT:AC\"");
    const auto answer = StartLink(c.transport);
    ReadingWatch watch(meter);
    watch.Watch(WM_MEAS_DATA, c.command);
    if (c.secondaryDisplay) watch.Watch(WM_DUAL_DATA, c.dualCommand);
    window.installEventFilter(&watch);

    auto found = app_test::AnswerConnectionDialog(answer);
    window.OnConnect();
    ASSERT_TRUE(*found) << "the connection dialog did not open";
    EXPECT_TRUE(boxes.texts.empty()) << boxes.texts.front();
    EXPECT_EQ(ModelClass.load(), c.modelClass);
    ASSERT_EQ(DualOn.load(), c.secondaryDisplay ? 1 : 0);

    auto& mains = watch.sentAtEachReading[WM_MEAS_DATA];
    auto& duals = watch.sentAtEachReading[WM_DUAL_DATA];
    ASSERT_TRUE(
        app_test::PumpUntil([&] { return mains.size() >= 2 && (!c.secondaryDisplay || duals.size() >= 2); }, 20000))
        << "main readings drawn: " << mains.size() << ", dual: " << duals.size();
    for (std::size_t k = 0; k < mains.size(); ++k)
        EXPECT_EQ(mains[k], static_cast<int>(k + 1) * c.perCycle) << "at main reading " << k + 1;
    for (std::size_t k = 0; k < duals.size(); ++k)
        EXPECT_EQ(duals[k], static_cast<int>(k + 1) * c.dualPerCycle) << "at dual reading " << k + 1;
    // The function query may lose the first turns to the main poller; the name follows.
    // (The dual layout's secondary half is the display's own business.)
    if (!c.secondaryDisplay) {
        EXPECT_TRUE(app_test::PumpUntil([&] { return ShowsTheMetersReading(); }, 10000))
            << "the display does not show " << meter.Execute("MEAS1:SHOW?");
    }
    const bool lan = c.transport == sim::Transport::Tcp;
    EXPECT_TRUE(
        app_test::PumpUntil([&] { return meter.Count(lan ? "FUNCtion?/r/n" : "FUNCtion?") >= (lan ? 6 : 5); }, 5000));
    EXPECT_EQ(meter.Count(lan ? "FUNCtion?/r/n" : "FUNCtion?"), lan ? 6 : 5);
}

INSTANTIATE_TEST_SUITE_P(Links, ConnectAndPoll, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
