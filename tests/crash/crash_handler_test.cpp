// The crash handler seen from outside: a helper process installs it and faults, with the
// box program replaced by a script that records its argument.
#include "app/crash_handler.h"

#include "support/child_process.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;
using namespace child_process;

namespace {

const std::string kShownLine = std::string(kFatalErrorMessage) + "\n";
constexpr auto kHelperLimit = std::chrono::seconds(15);

struct Finished {
    Outcome outcome;
    std::string stderrText;
};

// Runs args to its end (killed past limit) and collects its stderr.
Finished RunProcess(const std::vector<std::string>& args, const fs::path& stderrFile, const EnvChanges& env = {},
                    std::chrono::milliseconds limit = kHelperLimit) {
    Finished run;
    run.outcome = Wait(Spawn(args, stderrFile, env), limit);
    run.stderrText = ReadFile(stderrFile);
    return run;
}

class CrashHandler : public TempDirTest {
protected:
    // A stand-in box program that appends its argument, one line per box, to box.txt;
    // one that complains first writes a line to its stderr before that.
    fs::path WriteRecorder(const fs::path& path, bool complainFirst = false) {
        std::ofstream(path) << "#!/bin/sh\n"
                            << (complainFirst ? "echo 'box: a warning' >&2\n" : "") << "printf '%s\\n' \"$1\" >> '"
                            << BoxFile().string() << "'\n";
        fs::permissions(path, fs::perms::owner_all);
        return path;
    }
    fs::path BoxFile() const { return dir_ / "box.txt"; }
    std::string BoxText() const { return ReadFile(BoxFile()); }

    Finished RunHelper(const std::string& fault, const std::string& where, const std::string& box,
                       const EnvChanges& env = {}, const std::string& helper = CRASH_HELPER) {
        // The modal case needs a platform even when the test is run by hand.
        EnvChanges all = {{"QT_QPA_PLATFORM", "offscreen"}};
        for (const auto& [name, value] : env) all[name] = value;
        return RunProcess({helper, fault, where, box}, dir_ / "stderr.txt", all);
    }

    static void ExpectCrashExit(const Finished& run) {
        ASSERT_FALSE(run.outcome.timedOut) << "the process outlived the fault";
        const int status = run.outcome.status;
        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), kCrashExitCode);
        // Once, as a line of its own (Qt may add lines of its own around it).
        const std::string& text = run.stderrText;
        const std::size_t at = text.find(kShownLine);
        ASSERT_NE(at, std::string::npos) << text;
        EXPECT_TRUE(at == 0 || text[at - 1] == '\n') << text;
        EXPECT_EQ(text.find(kFatalErrorMessage, at + 1), std::string::npos) << text;
    }
};

struct FaultCase {
    const char* fault;
    const char* where;
};
void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.fault << " on " << c.where; }

class CrashOnThread : public CrashHandler, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(CrashOnThread, ShowsTheMessageOnceAndExitsNonZero) {
    const fs::path recorder = WriteRecorder(dir_ / "record-box");
    ExpectCrashExit(RunHelper(GetParam().fault, GetParam().where, recorder.string()));
    EXPECT_EQ(BoxText(), kShownLine);
}

INSTANTIATE_TEST_SUITE_P(EveryFaultKind, CrashOnThread,
                         ::testing::Values(
                             // A worker faults while the main thread is blocked in a sleep.
                             FaultCase{"exception", "worker"}, FaultCase{"segv", "worker"}, FaultCase{"bus", "worker"},
                             FaultCase{"ill", "worker"}, FaultCase{"fpe", "worker"}, FaultCase{"abort", "worker"},
                             // A worker faults while the main thread is inside a modal message box.
                             FaultCase{"segv", "modal"}, FaultCase{"exception", "modal"},
                             // The main thread itself faults, also inside a handler its event loop runs.
                             FaultCase{"segv", "main"}, FaultCase{"exception", "main"}, FaultCase{"exception", "event"},
                             FaultCase{"segv", "event"},
                             // Two threads fault at the same moment: still one message, one box.
                             FaultCase{"segv", "two"}, FaultCase{"abort", "two"}),
                         [](const ::testing::TestParamInfo<FaultCase>& info) {
                             return std::string(info.param.fault) + "_" + info.param.where;
                         });

TEST_F(CrashHandler, BoxProgramThatCannotStartStillLeavesStderrAndExitStatus) {
    ExpectCrashExit(RunHelper("segv", "worker", (dir_ / "no-such-program").string()));
    ExpectCrashExit(RunHelper("segv", "worker", ""));  // no box program at all
}

TEST_F(CrashHandler, StderrWithNobodyReadingItNeitherEndsTheReportNorTheBox) {
    // Started from a pipe whose reader has gone: writing the message must not end the
    // process by SIGPIPE before the box, nor the box program when it writes a warning.
    const fs::path recorder = WriteRecorder(dir_ / "record-box", true);
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    close(pipeFds[0]);
    const pid_t pid =
        Spawn({CRASH_HELPER, "segv", "worker", recorder.string()}, {}, {{"QT_QPA_PLATFORM", "offscreen"}}, pipeFds[1]);
    close(pipeFds[1]);
    const Outcome outcome = Wait(pid, kHelperLimit);
    ASSERT_FALSE(outcome.timedOut);
    ASSERT_TRUE(WIFEXITED(outcome.status)) << "ended by signal " << WTERMSIG(outcome.status);
    EXPECT_EQ(WEXITSTATUS(outcome.status), kCrashExitCode);
    EXPECT_EQ(BoxText(), kShownLine);
}

TEST_F(CrashHandler, RealBoxWithoutADisplayStillLeavesStderrAndExitStatus) {
    const EnvChanges noDisplay = {
        {"QT_QPA_PLATFORM", "xcb"}, {"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}};
    const Finished run = RunHelper("segv", "worker", FATAL_BOX, noDisplay);
    ExpectCrashExit(run);
    // The box program's own complaint about the display follows the message.
    EXPECT_GT(run.stderrText.size(), kShownLine.size()) << "the box program did not even try";
}

TEST_F(CrashHandler, FindsTheBoxProgramBesideTheExecutableThenOnPath) {
    // Beside the executable: a copy of the helper with a box program next to it.
    const fs::path besideDir = dir_ / "beside";
    fs::create_directory(besideDir);
    const fs::path helperCopy = besideDir / "helper";
    fs::copy_file(CRASH_HELPER, helperCopy);
    WriteRecorder(besideDir / kFatalBoxProgram);
    ExpectCrashExit(RunHelper("abort", "worker", "default", {}, helperCopy.string()));
    EXPECT_EQ(BoxText(), kShownLine);

    // Nothing beside the build's helper, so the one on PATH is used.
    fs::remove(BoxFile());
    const fs::path pathDir = dir_ / "bin";
    fs::create_directory(pathDir);
    WriteRecorder(pathDir / kFatalBoxProgram);
    ASSERT_FALSE(fs::exists(fs::path(CRASH_HELPER).parent_path() / kFatalBoxProgram));
    ExpectCrashExit(RunHelper("abort", "worker", "default", {{"PATH", "/nonexistent:" + pathDir.string()}}));
    EXPECT_EQ(BoxText(), kShownLine);
}

TEST_F(CrashHandler, FatalBoxProgramWaitsUntilDismissed) {
    // Offscreen nobody can press OK: the box must still be up after a while.
    const Outcome outcome =
        Wait(Spawn({FATAL_BOX, kFatalErrorMessage}, dir_ / "box-stderr.txt", {{"QT_QPA_PLATFORM", "offscreen"}}),
             std::chrono::milliseconds(700));
    EXPECT_TRUE(outcome.timedOut) << "the box program ended by itself, status " << outcome.status;
}

}  // namespace
