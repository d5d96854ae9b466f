#pragma once
// Child processes for the tests that run programs of their own: started with a chosen
// environment and their stderr in a file, waited for with a bound, killed (by their own
// pid) past it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace child_process {

inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Environment of the child: ours with some variables replaced (a value) or removed (none).
using EnvChanges = std::map<std::string, std::optional<std::string>>;

inline std::vector<std::string> ChildEnvironment(const EnvChanges& changes) {
    std::vector<std::string> env;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string item = *entry;
        if (changes.count(item.substr(0, item.find('='))) == 0) env.push_back(item);
    }
    for (const auto& [name, value] : changes)
        if (value) env.push_back(name + "=" + *value);
    return env;
}

// Starts args with stdout discarded (or in stdoutFile when one is given) and stderr in
// stderrFile (or on stderrFd when one is given), SIGPIPE at its default whatever we
// inherited; -1 when it cannot start.
inline pid_t Spawn(const std::vector<std::string>& args, const std::filesystem::path& stderrFile,
                   const EnvChanges& env = {}, int stderrFd = -1, const std::filesystem::path& stdoutFile = {}) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<std::string> envStrings = ChildEnvironment(env);
    std::vector<char*> envp;
    for (std::string& e : envStrings) envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (stderrFd >= 0) {
        posix_spawn_file_actions_adddup2(&actions, stderrFd, STDERR_FILENO);
    } else {
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, stderrFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
    }
    if (stdoutFile.empty()) {
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    } else {
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, stdoutFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
    }
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, argv[0], &actions, &attr, argv.data(), envp.data());
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        ADD_FAILURE() << "cannot start " << args[0];
        return -1;
    }
    return pid;
}

struct Outcome {
    bool timedOut = false;
    int status = 0;  // as from waitpid
};

// Waits for pid to end; kills it once the limit has passed.
inline Outcome Wait(pid_t pid, std::chrono::milliseconds limit) {
    Outcome outcome;
    if (pid <= 0) return outcome;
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
    return outcome;
}

// Ends a child this test started (by its pid) if the test leaves before it has ended.
class EndAtScopeExit {
public:
    explicit EndAtScopeExit(pid_t pid) : pid_(pid) {}
    ~EndAtScopeExit() {
        if (pid_ > 0) Wait(pid_, std::chrono::milliseconds(0));
    }
    void Forget() { pid_ = -1; }  // it has been waited for
    EndAtScopeExit(const EndAtScopeExit&) = delete;
    EndAtScopeExit& operator=(const EndAtScopeExit&) = delete;

private:
    pid_t pid_;
};

// Polls condition every 10 ms until it holds or the limit has passed.
template <typename Condition>
bool WaitUntil(Condition condition, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

// A fresh directory under /tmp, removed with everything in it at the end of the test.
class TempDirTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/multavi-crash-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::filesystem::path dir_;
};

}  // namespace child_process
