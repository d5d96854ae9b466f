// A person with a small (class 4) meter on a serial port: the port given on the command
// line, another port held by another program (the dialog says so in a box, dismissed by
// a click on its OK), the connect through "Via COM", the function buttons, and the export
// of the meter's stored records into a file, all by real clicks and key presses.
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/command_ids.h"
#include "app/connection_dialog_ids.h"
#include "common/control_ids.h"
#include "desktop_session.h"
#include "link/scan_problems.h"
#include "record/rec_set_ids.h"

namespace e2e {
namespace {

// A pseudo-terminal that another program holds locked, as a terminal program would.
struct HeldPort {
    int master = -1;
    std::string path;
    Child holder;
};

HeldPort HoldAPort(const std::string& dir) {
    HeldPort port;
    port.master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (port.master < 0 || grantpt(port.master) != 0 || unlockpt(port.master) != 0) return port;
    port.path = ptsname(port.master);
    port.holder = Child({"flock", "--exclusive", port.path, "sleep", "600"}, {}, dir + "/holder.log");
    return port;
}

class SerialExport : public DesktopTest {
protected:
    static void SetUpTestSuite() {
        StartSession("serial");
        if (!HaveSession()) return;
        sim::Simulator& meter = S().Meter();
        meter.SetModelClass(4);
        meter.SetRecords({{"DCV", "1.2345", "V"}, {"ACV", "0.5", "overload"}, {"RES", "10.01", "kOhm"}});
        held_ = new HeldPort(HoldAPort(S().Dir()));
        // The lock is taken once the holder runs.
        WaitFor([] { return std::system(("flock --nonblock " + held_->path + " true").c_str()) != 0; });
        S().StartProgram({"--serial-port", meter.StartSerial(), "--serial-port", held_->path});
    }
    static void TearDownTestSuite() {
        DesktopTest::TearDownTestSuite();
        if (held_ != nullptr && held_->master >= 0) close(held_->master);
        delete held_;
        held_ = nullptr;
    }
    static HeldPort* held_;
};

HeldPort* SerialExport::held_ = nullptr;

TEST_F(SerialExport, ConnectsViaComAfterTheBoxAboutTheHeldPort) {
    ASSERT_TRUE(S().Main()) << "the main window did not show";
    S().ChooseMenu(ID_CONNECT);
    const XWindow dialog = S().X().WaitForWindow("Select Connection");
    ASSERT_TRUE(dialog);
    // The caption-less radio button of "Via COM" (its caption is two labels beside it).
    S().ClickIn(dialog, S().Map().ConnectionControl(IDC_VIA_COM));
    const QString held = QString::fromStdString(ScanProblemText({held_->path, kNodeInUse}));
    ASSERT_TRUE(S().WaitForBox(held)) << "no box about the held port";
    S().DismissBox(held);
    EXPECT_TRUE(WaitFor([] { return S().NoBoxShown(); }));
    // The port given first heads the list; the held one is not offered.
    S().ClickIn(dialog, S().Map().ConnectionControl(IDC_OK));
    EXPECT_TRUE(S().X().WaitUntilGone("Select Connection"));
    EXPECT_TRUE(S().Meter().WaitForCount("*ODN?", 3, 60000));
    EXPECT_TRUE(S().Meter().WaitForCount("MEAS1:SHOW?", 2, 60000));
    for (const sim::TranscriptEntry& e : S().Meter().Transcript()) EXPECT_EQ(e.transport, sim::Transport::Serial);
}

TEST_F(SerialExport, EachFunctionButtonOfTheSmallMeter) { S().PressEachFunctionButton(); }

TEST_F(SerialExport, DeviceDataExportWritesTheStoredRecords) {
    const std::string path = S().Dir() + "/stored.xls";
    S().ChooseMenu(ID_DEVICE_DATA_EXPORT);
    S().SaveAs(path);
    const QString done = QStringLiteral("Device data export completed!");
    ASSERT_TRUE(S().WaitForBox(done, 60000)) << "no \"Device data export completed!\"";
    S().DismissBox(done);
    EXPECT_TRUE(WaitFor([] { return S().NoBoxShown(); }));
    EXPECT_EQ(ReadFile(path),
              "NO\tMODE\tVALUE\t\r\n"
              "1\tDCV\t1.2345V\r\n"
              "2\tACV\toverload\r\n"
              "3\tRES\t10.01kOhm\r\n");
    EXPECT_GE(S().Meter().Count("INT:RECORD?"), 5);
}

// A box the main window owns disables the main window only: the Record Setting window,
// a top-level window of its own, records meanwhile; the front panel waits for the box.
TEST_F(SerialExport, WhileAMainWindowBoxWaitsRecordSettingStillRecords) {
    S().ChooseMenu(ID_RECORD_SAVE);
    S().SaveAs(S().Dir() + "/during.xls");
    XWindow recSet = S().X().WaitForWindow("Record Setting");
    ASSERT_TRUE(recSet);
    // Beside the main window: a click on the main window's menu brings that to the front.
    recSet = S().X().Move(recSet, S().Main().geometry.topRight() + QPoint(20, 0));
    S().ChooseMenu(ID_DEVICE_DATA_EXPORT);
    S().SaveAs(S().Dir() + "/again.xls");
    const QString done = QStringLiteral("Device data export completed!");
    ASSERT_TRUE(S().WaitForBox(done, 60000));

    S().ClickMain(IDC_ACV);  // blocked by the box: the meter stays on DCV
    S().ClickIn(recSet, S().Map().RecSetControl(IDC_REC_MANUAL));
    S().ClickIn(recSet, S().Map().RecSetControl(IDC_REC_RECORD_ONE));
    const std::string working = S().Dir() + "/during.temp";
    EXPECT_TRUE(WaitFor(
        [&] { return ReadFile(working).find("\r\n", ReadFile(working).find("\r\n") + 2) != std::string::npos; }, 60000))
        << "no line recorded while the box was open: " << ReadFile(working);
    EXPECT_EQ(S().Meter().State().function, 1);
    S().DismissBox(done);
    EXPECT_TRUE(WaitFor([] { return S().NoBoxShown(); }));
    // The closed box gave the keyboard back to its owner, the main window; a click on the
    // Record Setting window takes it there, and Esc closes that window.
    S().ClickIn(recSet, QPoint(10, 10));
    S().KeyTo(recSet, "Escape");
    EXPECT_TRUE(S().X().WaitUntilGone("Record Setting"));
}

}  // namespace
}  // namespace e2e
