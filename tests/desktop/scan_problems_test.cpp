// Device nodes that exist but cannot be opened: a node the user may not open (mode 000,
// the scan run as an unprivileged user, since root passes every file mode) and a port
// that another program holds locked. The scan names each with its reason, and the
// connection dialog tells the user once.
#include "link/scan_problems.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QComboBox>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "app/app_test_support.h"
#include "sim/simulator.h"
#include "sim/usb_fixture.h"
#include "support/child_process.h"
#include "support/diagnostic_lines.h"

namespace fs = std::filesystem;
using app_test::App;
using app_test::Click;

namespace {

// Another program holding path with an exclusive flock, as long as this object lives.
class HeldByAnotherProgram {
public:
    explicit HeldByAnotherProgram(const std::string& path, const fs::path& dir) {
        const fs::path ready = dir / "held";
        pid_ = child_process::Spawn({"/usr/bin/flock", "--exclusive", "--nonblock", path, "/bin/sh", "-c",
                                     "touch '" + ready.string() + "'; exec sleep 60"},
                                    dir / "flock.txt");
        held_ = child_process::WaitUntil([&] { return fs::exists(ready); }, std::chrono::seconds(10));
    }
    ~HeldByAnotherProgram() {
        if (pid_ > 0) kill(pid_, SIGTERM);
        child_process::Wait(pid_, std::chrono::seconds(10));
    }
    bool held() const { return held_; }

private:
    pid_t pid_ = -1;
    bool held_ = false;
};

class ScanProblemsTest : public child_process::TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        App();
        app_test::ResetProcessState();
    }
    void TearDown() override {
        app_test::ResetProcessState();
        TempDirTest::TearDown();
    }
};

}  // namespace

TEST_F(ScanProblemsTest, ReasonsByTheErrorOfTheOpen) {
    struct Case {
        int error;
        const char* reason;
    };
    for (const Case& c :
         {Case{EACCES, kNodePermissionDenied}, Case{EPERM, kNodePermissionDenied}, Case{EBUSY, kNodeInUse},
          Case{EWOULDBLOCK, kNodeInUse}, Case{ENOENT, ""}, Case{ENXIO, ""}, Case{EIO, ""}, Case{0, ""}}) {
        EXPECT_EQ(NodeProblemReason(c.error), c.reason) << c.error;
    }
    sim::Simulator meter;
    EXPECT_EQ(NodeProblem(meter.StartSerial()), "");
    EXPECT_EQ(NodeProblem((dir_ / "missing").string()), "") << "a node that is not there is no problem to tell";
}

TEST_F(ScanProblemsTest, NodeTheUserMayNotOpenIsNamedWithTheUdevHint) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to run the scan as another user";
    if (access("/usr/bin/setpriv", X_OK) != 0) GTEST_SKIP() << "setpriv is not installed";
    // The fixture's node leads to a file nobody but root may open.
    fs::permissions(dir_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
    const fs::path locked = dir_ / "locked-node";
    std::ofstream(locked).put('\n');
    ASSERT_EQ(chmod(locked.c_str(), 0), 0);
    const sim::UsbTree tree = sim::MakeUsbTree((dir_ / "usb").string(), "SIM0001", "Sim", "Meter", locked.string());
    // And a serial port (given as an extra path) that nobody but root may open.
    const fs::path noPorts = dir_ / "no-ports";
    fs::create_directories(noPorts);
    const fs::path lockedPort = dir_ / "ttyUSB7";
    std::ofstream(lockedPort).put('\n');
    ASSERT_EQ(chmod(lockedPort.c_str(), 0), 0);
    // The helper runs from the fixture's folder: the build tree may sit in a folder only
    // root may enter (a checkout under /root).
    const fs::path helper = dir_ / "scan-problem-helper";
    fs::copy_file(SCAN_PROBLEM_HELPER, helper);
    const std::string command = "/usr/bin/setpriv --reuid=65534 --regid=65534 --clear-groups '" + helper.string() +
                                "' '" + tree.sysfsRoot + "' '" + tree.devDir + "' '" + noPorts.string() + "' '" +
                                lockedPort.string() + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buf[1024];
    for (std::size_t n; (n = fread(buf, 1, sizeof buf, pipe)) > 0;) output.append(buf, n);
    const int status = pclose(pipe);
    if (output.find("error while loading shared libraries") != std::string::npos) {
        GTEST_SKIP() << "an unprivileged user cannot load the program's libraries on this machine: " << output;
    }
    EXPECT_EQ(status, 0) << output;
    const std::string hint =
        ": permission denied: install the udev rule (see README) or add your user to the plugdev group\n";
    EXPECT_EQ(output, tree.nodePath + hint + lockedPort.string() + hint);
}

TEST_F(ScanProblemsTest, ConnectionDialogTellsOfAHeldPortOnce) {
    sim::Simulator meter;
    const std::string pty = meter.StartSerial();
    visa::SetSerialDeviceDir((dir_).string());  // no ports of its own
    visa::SetSerialExtraPaths({pty});
    HeldByAnotherProgram holder(pty, dir_);
    ASSERT_TRUE(holder.held());
    app_test::MessageBoxRecorder boxes;
    const test_support::DiagnosticLines lines;
    ConnectState = 1;  // as the Connect command sets it before the dialog
    for (int opening = 0; opening < 2; ++opening) {
        CMySelecConnecDlg dlg;
        Click(dlg, IDC_VIA_COM);
        Click(dlg, IDC_VIA_COM);  // a rescan
        Click(dlg, IDC_CANCEL);
    }
    EXPECT_EQ(boxes.texts, std::vector<std::string>{pty + ": in use by another program"});
    // Every scan notes the refusal in the diagnostics, told or not.
    const std::vector<std::string> refusals = lines.Of(DiagnosticArea::Link);
    EXPECT_GE(refusals.size(), 2u);
    for (const std::string& line : refusals) EXPECT_NE(line.find("serial scan: ASRL" + pty), std::string::npos) << line;
}
