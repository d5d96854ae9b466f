#pragma once
// Shared by the poller tests: the simulated meter on a real link, a stand-in for the main
// window that plays the handlers' part of the handshake, and bounded event pumping.
#include <gtest/gtest.h>
#include "support/qt_app.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QObject>
#include <QTimer>
#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "acquire/poll_messages.h"
#include "acquire/pollers.h"
#include "common/process_state.h"
#include "common/shared_state.h"
#include "link/lan_link.h"
#include "link/visa/visa_config.h"
#include "link/visa_session.h"
#include "link/visa_state.h"
#include "platform/window_post.h"
#include "sim/simulator.h"

namespace poll_test {

inline QCoreApplication& App() { return test_support::App<QCoreApplication>(); }

using test_support::PumpFor;
using test_support::PumpUntil;

// Takes the meter token from the pollers, keeping the stand-in window served meanwhile.
// The wait runs on a helper thread, queued like any poller, while this thread serves the
// stand-in window.
inline bool TakeToken(int timeoutMs = 5000) {
    std::atomic<int> got{-1};
    std::thread waiter(
        [&got, timeoutMs] { got = IoTokenEvent.load()->WaitFor(static_cast<unsigned>(timeoutMs)) ? 1 : 0; });
    PumpUntil([&got] { return got.load() >= 0; }, timeoutMs + 1000);
    waiter.join();
    return got.load() == 1;
}

inline void GiveToken() { IoTokenEvent.load()->Set(); }

// The main window's part in the protocol: owns each record, and for a main or dual
// reading sets DisplayDoneEvent, after holdMs when a test wants the reading to stay
// "on screen" a while. Checks that nothing reaches the meter while a reading is held.
class WindowStandIn : public QObject {
public:
    struct Arrival {
        unsigned message;
        std::string text;
        int eventType;
    };

    explicit WindowStandIn(const sim::Simulator& meter) : meter_(meter), handle_(platform::RegisterWindow(this)) {}
    platform::WindowHandle handle() const { return handle_; }

    int holdMs = 0;
    bool answerHandshake = true;
    std::vector<Arrival> arrivals;
    int maxReadingsInFlight = 0;
    int trafficWhileHeld = 0;  // commands the meter received while a reading was held

    int CountOf(unsigned message) const {
        int n = 0;
        for (const auto& a : arrivals) n += a.message == message;
        return n;
    }

    bool event(QEvent* e) override {
        if (!platform::PostedMessageEvent::Is(e)) return QObject::event(e);
        auto* posted = static_cast<platform::PostedMessageEvent*>(e);
        platform::ReplyRecordPtr record = posted->TakeRecord();
        arrivals.push_back({posted->message(), record ? record->text : std::string(), static_cast<int>(e->type())});
        if (posted->message() == WM_MEAS_DATA || posted->message() == WM_DUAL_DATA) Hold();
        return true;
    }

private:
    void Hold() {
        if (!answerHandshake) return;
        maxReadingsInFlight = std::max(maxReadingsInFlight, ++inFlight_);
        const std::size_t before = meter_.Transcript().size();
        QTimer::singleShot(holdMs, this, [this, before] {
            trafficWhileHeld += static_cast<int>(meter_.Transcript().size() - before);
            --inFlight_;
            if (auto* done = DisplayDoneEvent.load()) done->Set();
        });
    }

    const sim::Simulator& meter_;
    platform::WindowHandle handle_;
    int inFlight_ = 0;
};

// The meter's transcript and the window's arrivals, for failure messages.
inline std::string DescribeTraffic(const sim::Simulator& meter, const WindowStandIn& window) {
    std::string out = "\nmeter received:";
    for (const auto& e : meter.Transcript()) out += "\n  " + std::to_string(e.seconds) + " " + e.command;
    out += "\nwindow got:";
    for (const auto& a : window.arrivals)
        out += "\n  " + std::to_string(a.message - platform::WM_USER) + " \"" + a.text + "\"";
    return out;
}

// Opens the link of the program to the simulator over the given transport, as the
// connection dialog and the connect command leave it: LinkKind set, events created.
inline void ConnectLink(sim::Simulator& meter, sim::Transport transport, const std::string& usbBase = {}) {
    switch (transport) {
    case sim::Transport::Tcp: {
        const std::uint16_t port = meter.StartTcp();
        SetLanPortForTest(port);
        SetLanAddress("127.0.0.1");
        LanOpen();
        LinkKind = link_kind::Lan;
        break;
    }
    case sim::Transport::Serial:
        visa::SetSerialExtraPaths({meter.StartSerial()});
        UseSerial = 1;
        VisaScan(scan_kind::Serial);
        VisaReconnect();
        LinkKind = link_kind::Visa;
        break;
    case sim::Transport::Usb: {
        const auto fixture = meter.StartUsb(usbBase);
        visa::SetUsbPaths(fixture.sysfsRoot, fixture.devDir);
        UseSerial = 0;
        VisaScan(scan_kind::Usb);
        VisaReconnect();
        LinkKind = link_kind::Visa;
        break;
    }
    }
    ConnectState = 1;
    CreatePollEvents();
}

// Each test: a fresh meter on a fresh link; every poller ended before the next test.
class PollersTest : public ::testing::Test {
protected:
    void SetUp() override {
        App();
        ResetProcessStateForTest();
    }
    void TearDown() override {
        EXPECT_TRUE(ResetProcessStateForTest()) << LivePollerCount() << " pollers still running";
    }

    sim::Simulator meter;
};

}  // namespace poll_test
