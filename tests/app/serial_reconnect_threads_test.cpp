// A serial port lost and reopened by its name: polling goes on only when the meter of the
// connect answers there again. A different device behind the name (a recycled
// pseudo-terminal number, a ttyUSB name given to another adaptor) is asked who it is once,
// then left alone, and the user is told once.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "app_test_support.h"
#include "sim/simulator.h"

namespace fs = std::filesystem;

namespace {

class SerialReconnect : public ::testing::Test {
protected:
    void SetUp() override {
        app_test::App();
        app_test::ResetProcessState();
        // Longer than the simulator takes to hang up after its last reply: the port is
        // lost (an I/O error), not a query timed out.
        visa::SetDefaultIoTimeoutMs(2000);
        dir_ = app_test::UniqueDir("serial_reconnect");
        port_ = dir_ + "/ttyUSB0";
        visa::SetSerialDeviceDir(dir_ + "/no-ports");
        visa::SetSerialExtraPaths({port_});
        for (sim::Simulator* meter : {&first, &again, &other}) {
            meter->SetModelClass(1);
            meter->SetNoise(0);
        }
        first.SetSerialNumber("SN-METER");
        again.SetSerialNumber("SN-METER");  // the same meter, as far as anything can tell
        other.SetSerialNumber("SN-OTHER");
    }
    void TearDown() override {
        EXPECT_TRUE(StopAllPollersForTest(5000));
        app_test::ResetProcessState();
        fs::remove_all(dir_);
    }

    // The port's name now leads to pty, as udev names whichever adaptor is plugged in.
    void PointPortAt(const std::string& pty) {
        const std::string next = port_ + ".next";
        fs::create_symlink(pty, next);
        fs::rename(next, port_);  // never missing for a reopen meanwhile
    }
    // The meter's pseudo-terminal hangs up after its next reply: the port is lost.
    static void HangUp(sim::Simulator& meter) {
        sim::Fault hangUp;
        hangUp.dropAfter = 1;
        meter.SetFault(sim::Transport::Serial, hangUp);
    }
    static std::vector<std::string> Commands(const sim::Simulator& meter) {
        std::vector<std::string> out;
        for (const auto& e : meter.Transcript()) out.push_back(e.command);
        return out;
    }

    std::string dir_;
    std::string port_;
    sim::Simulator first, again, other;
};

TEST_F(SerialReconnect, PollingGoesOnOnlyWithTheMeterOfTheConnect) {
    PointPortAt(first.StartSerial());
    again.StartSerial();
    other.StartSerial();
    CVoltaryxv1Dlg window;
    app_test::MessageBoxRecorder boxes;
    const auto found = app_test::AnswerConnectionDialog([](CMySelecConnecDlg& dlg) {
        app_test::Click(dlg, IDC_VIA_COM);
        app_test::Click(dlg, IDC_OK);
    });
    window.OnConnect();
    ASSERT_TRUE(*found);
    ASSERT_EQ(first.Count("*IDN?"), 3);
    ASSERT_TRUE(app_test::PumpUntil([&] { return first.Count("MEAS1:SHOW?") >= 6; }, 10000));

    // The meter comes back under its name: one identity query, then polling as before.
    PointPortAt(again.SerialPath());
    HangUp(first);
    ASSERT_TRUE(app_test::PumpUntil([&] { return again.Count("MEAS1:SHOW?") >= 6; }, 10000));
    const std::vector<std::string> back = Commands(again);
    EXPECT_EQ(back.front(), "*IDN?");
    EXPECT_EQ(again.Count("*IDN?"), 1);

    // Another device gets the name: asked who it is, once, and never read.
    PointPortAt(other.SerialPath());
    HangUp(again);
    ASSERT_TRUE(app_test::PumpUntil([&] { return !other.Transcript().empty(); }, 10000));
    app_test::PumpFor(1500);  // the pollers would have reached it many times by now
    EXPECT_TRUE(StopAllPollersForTest(5000));
    EXPECT_EQ(Commands(other), std::vector<std::string>{"*IDN?"});
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_NE(boxes.texts[0].find("A different device answers on " + port_), std::string::npos) << boxes.texts[0];
}

}  // namespace
