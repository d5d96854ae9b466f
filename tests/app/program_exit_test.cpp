// The whole program's run: the application object shows the main window, the user
// connects, the pollers run, the user closes the window and the process ends at once
// with status 0, the pollers still running.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/application.h"
#include "app/main_window.h"
#include "app_test_support.h"
#include "link/trace_reader.h"
#include "sim/simulator.h"

namespace {

// Runs in the child process of the death test: everything the program does from start
// to exit.
[[noreturn]] void RunProgram(const std::string& fixtureDir) {
    int argc = 1;
    char name[] = "multavi";
    char* argv[] = {name, nullptr};
    CVoltaryxv1App app(argc, argv);
    SetFatalBoxCommandForTest("");
    sim::Simulator meter;
    meter.SetModelClass(1);
    const auto fixture = meter.StartUsb(fixtureDir);
    visa::SetUsbPaths(fixture.sysfsRoot, fixture.devDir);

    QTimer::singleShot(0, [&meter] {
        app_test::PumpUntil([] { return app_test::ShownMainWindow() != nullptr; });
        CVoltaryxv1Dlg* window = app_test::ShownMainWindow();
        if (window == nullptr) std::_Exit(3);
        app_test::AnswerConnectionDialog([](CMySelecConnecDlg& dlg) { app_test::Click(dlg, IDC_OK); });
        window->OnConnect();
        if (!app_test::PumpUntil([&] { return meter.Count("MEAS1:SHOW?") >= 12 && LivePollerCount() > 0; }, 10000)) {
            std::_Exit(4);
        }
        window->close();
    });
    app.InitInstance();
    EndProcess(0);
}

}  // namespace

TEST(ProgramExit, ClosingTheWindowEndsTheProcessWithItsPollersRunning) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string dir = app_test::UniqueDir("program_exit");
    EXPECT_EXIT(RunProgram(dir), ::testing::ExitedWithCode(0), "");
}

TEST(ProgramExit, WithMultaviTraceSetTheProgramTracesItsConnectToThatFile) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string dir = app_test::UniqueDir("program_trace");
    // The child runs this test again from its start; it inherits the variable, and with it
    // the file this process reads.
    const char* inherited = getenv("MULTAVI_TRACE");
    const std::string trace = inherited != nullptr ? inherited : dir + "/wire.trace";
    setenv("MULTAVI_TRACE", trace.c_str(), 1);
    EXPECT_EXIT(RunProgram(dir), ::testing::ExitedWithCode(0), "");
    unsetenv("MULTAVI_TRACE");
    const std::vector<trace_test::TraceLine> lines = trace_test::ReadTrace(trace);
    std::vector<std::string> seen;
    for (const auto& line : lines) seen.push_back(line.link + " " + line.operation + " " + line.sent);
    const std::vector<std::string> connect = {
        "USB open ",       "USB query *ODN?", "USB query *ODN?",         "USB query *ODN?",         "USB query *IDN?",
        "USB query *IDN?", "USB query *IDN?", "USB write SYStem:Remote", "USB write SYStem:Remote", "USB query MEAS?",
        "USB query MEAS?", "USB query MEAS?", "USB query FUNC2?",        "USB query FUNC2?",        "USB query FUNC2?",
    };
    ASSERT_GE(seen.size(), connect.size() + 12);  // then the pollers' queries
    EXPECT_EQ(std::vector<std::string>(seen.begin(), seen.begin() + connect.size()), connect);
    std::filesystem::remove_all(dir);
}
