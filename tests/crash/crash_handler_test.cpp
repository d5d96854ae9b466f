// The crash handler seen from outside: a helper process installs it and faults, with the
// box program replaced by a script that records its argument.
#include "app/crash_handler.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace {

const std::string kShownLine = std::string(kFatalErrorMessage) + "\n";
constexpr auto kHelperLimit = std::chrono::seconds(15);

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

struct Outcome {
    bool timedOut = false;
    int status = 0;  // as from waitpid
    std::string stderrText;
};

// Environment of the child: ours with some variables replaced (a value) or removed (none).
using EnvChanges = std::map<std::string, std::optional<std::string>>;

std::vector<std::string> ChildEnvironment(const EnvChanges& changes) {
    std::vector<std::string> env;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string item = *entry;
        if (changes.count(item.substr(0, item.find('='))) == 0) env.push_back(item);
    }
    for (const auto& [name, value] : changes)
        if (value) env.push_back(name + "=" + *value);
    return env;
}

// Runs argv with its stderr in stderrFile; kills it if it outlives the limit.
Outcome RunProcess(const std::vector<std::string>& args, const fs::path& stderrFile,
            const EnvChanges& env = {}, std::chrono::milliseconds limit = kHelperLimit) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<std::string> envStrings = ChildEnvironment(env);
    std::vector<char*> envp;
    for (std::string& e : envStrings) envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, stderrFile.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    Outcome outcome;
    if (rc != 0) {
        ADD_FAILURE() << "cannot start " << args[0];
        return outcome;
    }
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (waitpid(pid, &outcome.status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            outcome.timedOut = true;
            kill(pid, SIGKILL);
            waitpid(pid, &outcome.status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    outcome.stderrText = ReadFile(stderrFile);
    return outcome;
}

class CrashHandler : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/multavi-crash-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }

    // A stand-in box program that appends its argument, one line per box, to box.txt.
    fs::path WriteRecorder(const fs::path& path) {
        std::ofstream(path) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << BoxFile().string() << "'\n";
        fs::permissions(path, fs::perms::owner_all);
        return path;
    }
    fs::path BoxFile() const { return dir_ / "box.txt"; }
    std::string BoxText() const { return ReadFile(BoxFile()); }

    Outcome RunHelper(const std::string& fault, const std::string& where, const std::string& box,
                      const EnvChanges& env = {}, const std::string& helper = CRASH_HELPER) {
        // The modal case needs a platform even when the test is run by hand.
        EnvChanges all = {{"QT_QPA_PLATFORM", "offscreen"}};
        for (const auto& [name, value] : env) all[name] = value;
        return RunProcess({helper, fault, where, box}, dir_ / "stderr.txt", all);
    }

    static void ExpectCrashExit(const Outcome& outcome) {
        ASSERT_FALSE(outcome.timedOut) << "the process outlived the fault";
        ASSERT_TRUE(WIFEXITED(outcome.status)) << "ended by signal " << WTERMSIG(outcome.status);
        EXPECT_EQ(WEXITSTATUS(outcome.status), kCrashExitCode);
        // Once, as a line of its own (Qt may add lines of its own around it).
        const std::string& text = outcome.stderrText;
        const std::size_t at = text.find(kShownLine);
        ASSERT_NE(at, std::string::npos) << text;
        EXPECT_TRUE(at == 0 || text[at - 1] == '\n') << text;
        EXPECT_EQ(text.find(kFatalErrorMessage, at + 1), std::string::npos) << text;
    }

    fs::path dir_;
};

struct FaultCase {
    const char* fault;
    const char* where;
};
void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.fault << " on " << c.where; }

class CrashOnThread : public CrashHandler, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(CrashOnThread, ShowsTheMessageOnceAndExitsNonZero) {
    const fs::path recorder = WriteRecorder(dir_ / "record-box");
    const Outcome outcome = RunHelper(GetParam().fault, GetParam().where, recorder.string());
    ExpectCrashExit(outcome);
    EXPECT_EQ(BoxText(), kShownLine);
}

INSTANTIATE_TEST_SUITE_P(
    EveryFaultKind, CrashOnThread,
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

TEST_F(CrashHandler, RealBoxWithoutADisplayStillLeavesStderrAndExitStatus) {
    const EnvChanges noDisplay = {
        {"QT_QPA_PLATFORM", "xcb"}, {"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}};
    const Outcome outcome = RunHelper("segv", "worker", FATAL_BOX, noDisplay);
    ExpectCrashExit(outcome);
    // The box program's own complaint about the display follows the message.
    EXPECT_GT(outcome.stderrText.size(), kShownLine.size()) << "the box program did not even try";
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
    const Outcome outcome = RunProcess({FATAL_BOX, kFatalErrorMessage}, dir_ / "box-stderr.txt",
                                       {{"QT_QPA_PLATFORM", "offscreen"}}, std::chrono::milliseconds(700));
    EXPECT_TRUE(outcome.timedOut) << "the box program ended by itself, status " << outcome.status;
}

}  // namespace
