#pragma once
// The real main window connected over the usbtmc fixture to a simulated meter, with a log
// of each main reading the meter sent, taken as it reaches the window (its poller then
// waits for the handshake, so the meter shows that very reading). Shared by the chart's
// window tests and its CPU benchmark.
#include <unistd.h>

#include <QAbstractButton>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "acquire/poll_messages.h"
#include "app/main_window.h"
#include "sim/simulator.h"
#include "tests/app/app_test_support.h"
#include "trend/trend_store.h"

namespace trend_test {

class ReadingLog : public QObject {
public:
    explicit ReadingLog(sim::Simulator& meter) : meter_(meter) {}
    std::vector<std::string> mainTexts;  // the meter's display text at each main reading
    int dualReadings = 0;
    // Runs at each main reading with its number (0 first), before the window handles it.
    std::function<void(int)> onReading;

    bool eventFilter(QObject* watched, QEvent* e) override {
        if (platform::PostedMessageEvent::Is(e)) {
            const unsigned message = static_cast<platform::PostedMessageEvent*>(e)->message();
            if (message == WM_MEAS_DATA) {
                mainTexts.push_back(meter_.Execute("MEAS1:SHOW?"));
                if (onReading) onReading(static_cast<int>(mainTexts.size()) - 1);
            } else if (message == WM_DUAL_DATA) {
                ++dualReadings;
            }
        }
        return QObject::eventFilter(watched, e);
    }

private:
    sim::Simulator& meter_;
};

class MeterSession {
public:
    explicit MeterSession(const std::string& name) : log(meter) {
        app_test::App();
        app_test::ResetProcessState();
        SetFunctionName("");
        visa::SetDefaultIoTimeoutMs(300);  // the meter is silent on what it does not know
        usbBase_ = ::testing::TempDir() + "trend_" + std::to_string(getpid()) + "_" + name;
        window = std::make_unique<CVoltaryxv1Dlg>();
        window->installEventFilter(&log);
        meter.SetNoise(0);
    }
    ~MeterSession() {
        StopAllPollersForTest(5000);
        window.reset();
        app_test::ResetProcessState();
        meter.Stop();
        std::filesystem::remove_all(usbBase_);
    }

    // Control > Connect over USB, or over the serial port, through the real dialog; true when
    // the pollers run.
    bool Connect(int modelClass, bool serial = false) {
        meter.SetModelClass(modelClass);
        if (serial) {
            std::filesystem::create_directories(usbBase_);
            visa::SetSerialDeviceDir(usbBase_);  // only the meter's port
            visa::SetSerialExtraPaths({meter.StartSerial()});
        } else {
            const auto fixture = meter.StartUsb(usbBase_);
            visa::SetUsbPaths(fixture.sysfsRoot, fixture.devDir);
        }
        auto found = app_test::AnswerConnectionDialog([serial](CMySelecConnecDlg& dlg) {
            if (serial) app_test::Click(dlg, IDC_VIA_COM);
            app_test::Click(dlg, IDC_OK);
        });
        window->OnConnect();
        return *found && ConnectState == 1;
    }

    bool WaitForReadings(std::size_t n, int timeoutMs = 30000) {
        return app_test::PumpUntil([&] { return log.mainTexts.size() >= n; }, timeoutMs);
    }

    sim::Simulator meter;
    std::unique_ptr<CVoltaryxv1Dlg> window;
    ReadingLog log;

private:
    std::string usbBase_;
};

}  // namespace trend_test
