// The real program: once its window is up, a fatal signal shows the message through the
// box program beside it, and the program ends with the crash status when the box closes.
#include "app/crash_handler.h"
#include "support/child_process.h"
#include "support/staged_install.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace child_process;

namespace {

constexpr auto kLimit = std::chrono::seconds(20);

// Whether pid has a handler of its own for sig (the caught-signals mask of /proc).
bool Catches(pid_t pid, int sig) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("SigCgt:", 0) != 0) continue;
        const unsigned long long mask = std::stoull(line.substr(7), nullptr, 16);
        return (mask >> (sig - 1)) & 1;
    }
    return false;
}

// The NUL-separated command line of every child of parent.
std::vector<std::vector<std::string>> ChildCommandLines(pid_t parent) {
    std::vector<std::vector<std::string>> lines;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator("/proc", ec)) {
        const std::string name = entry.path().filename();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        const std::string stat = ReadFile(entry.path() / "stat");
        const std::size_t close = stat.rfind(')');
        if (close == std::string::npos) continue;
        std::istringstream rest(stat.substr(close + 1));
        std::string state;
        pid_t ppid = 0;
        rest >> state >> ppid;
        if (ppid != parent) continue;
        std::vector<std::string> args;
        std::istringstream cmdline(ReadFile(entry.path() / "cmdline"));
        for (std::string arg; std::getline(cmdline, arg, '\0');) args.push_back(arg);
        args.insert(args.begin(), name);  // its pid first
        lines.push_back(args);
    }
    return lines;
}

}  // namespace

class AppCrash : public TempDirTest {
protected:
    // Runs program, sends it a fatal signal once its window is up, and expects the box
    // program at boxPath to show the message and the program to end when it closes.
    void ExpectFatalSignalShowsTheBox(const std::string& program, const fs::path& boxPath);
};

void AppCrash::ExpectFatalSignalShowsTheBox(const std::string& program, const fs::path& boxPath) {
    const pid_t app = Spawn({program}, dir_ / "stderr.txt", {{"QT_QPA_PLATFORM", "offscreen"}});
    ASSERT_GT(app, 0);
    EndAtScopeExit endApp(app);
    // SIGABRT is the last signal the handler takes over (and not one a sanitizer takes).
    ASSERT_TRUE(WaitUntil([&] { return Catches(app, SIGABRT); }, kLimit))
        << "the window never installed the crash handler";

    kill(app, SIGSEGV);
    std::vector<std::string> box;
    WaitUntil(
        [&] {
            for (const auto& child : ChildCommandLines(app))
                if (child.size() > 1 && fs::path(child[1]).filename() == kFatalBoxProgram) box = child;
            return !box.empty();
        },
        kLimit);
    ASSERT_FALSE(box.empty()) << "no box program was started";
    const pid_t boxPid = std::stoi(box[0]);
    ASSERT_GT(boxPid, 1);
    struct EndBox {
        pid_t pid;
        // Started by our child, which waits for it; only a test that leaves early ends it.
        ~EndBox() {
            if (pid > 0) kill(pid, SIGKILL);
        }
    } endBox{boxPid};
    ASSERT_EQ(box.size(), 3u);
    EXPECT_EQ(fs::path(box[1]), boxPath);
    EXPECT_EQ(box[2], kFatalErrorMessage);

    // Offscreen nobody can press OK: the program keeps waiting for the box ...
    int status = 0;
    EXPECT_EQ(waitpid(app, &status, WNOHANG), 0);
    // ... and ends once it is gone.
    kill(boxPid, SIGTERM);
    const Outcome outcome = Wait(app, kLimit);
    endApp.Forget();
    endBox.pid = -1;  // reaped by the program before it ended
    ASSERT_FALSE(outcome.timedOut);
    ASSERT_TRUE(WIFEXITED(outcome.status)) << "ended by signal " << WTERMSIG(outcome.status);
    EXPECT_EQ(WEXITSTATUS(outcome.status), kCrashExitCode);
    EXPECT_NE(ReadFile(dir_ / "stderr.txt").find(kFatalErrorMessage), std::string::npos);
}

TEST_F(AppCrash, FatalSignalInTheRunningProgramShowsTheBoxThenEndsIt) {
#ifndef MULTAVI_APP
    GTEST_SKIP() << "the program is not part of this build";
#else
    ExpectFatalSignalShowsTheBox(MULTAVI_APP, fs::path(MULTAVI_APP).parent_path() / kFatalBoxProgram);
#endif
}

// Installed, the box program is not beside the program but in its libexec folder.
TEST_F(AppCrash, InstalledProgramFindsItsBoxProgram) {
#ifndef MULTAVI_APP
    GTEST_SKIP() << "the program is not part of this build";
#else
    const fs::path prefix = dir_ / "prefix";
    ASSERT_TRUE(test_support::StageInstall(prefix.string()));
    ExpectFatalSignalShowsTheBox((prefix / "bin/multavi").string(), prefix / "libexec/multavi/multavi-fatal-box");
#endif
}
