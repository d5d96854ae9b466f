// A recording killed at random moments keeps every line it had written, whole.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "record/file/exclusive_file.h"
#include "record/file/record_file.h"
#include "record/file/record_format.h"

namespace fs = std::filesystem;

namespace {

constexpr int kKills = 20;

std::string LineOf(int i) {
    std::vector<std::string> columns = EmptyRecordColumns(false);
    columns[0] = std::to_string(i) + ".000123E-03";
    return BuildRecordLine("", "2024/03/05->14:07:09.042", columns);
}

// The child: appends numbered lines to path from first on, reporting each number on fd
// once WriteRecordLine has returned, until it is killed.
[[noreturn]] void RecordUntilKilled(const std::string& path, int first, int fd) {
    if (OpenRecordFile(path) != 1) _exit(2);
    for (int i = first;; ++i) {
        if (WriteRecordLine(LineOf(i)) != 0) _exit(3);
        if (::write(fd, &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(4);
    }
}

TEST(RecordCrash, SigkillLosesNoWrittenLine) {
    std::string pattern = ::testing::TempDir() + "record_crash_XXXXXX";
    const fs::path dir = mkdtemp(pattern.data());
    const std::string path = (dir / "run.temp").string();
    std::mt19937 random(12345);
    int next = 0;          // the number of the next line a writer starts with
    std::string expected;  // what the file must start with: every line reported written

    for (int kill = 0; kill < kKills; ++kill) {
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeFds[0]);
            RecordUntilKilled(path, next, pipeFds[1]);
        }
        ::close(pipeFds[1]);
        // Let it write a random number of lines, then kill it at a random moment after.
        const int target = static_cast<int>(random() % 400);
        int reported = next - 1;
        for (int got = 0; got <= target; ++got) {
            int i = 0;
            if (::read(pipeFds[0], &i, sizeof i) != static_cast<ssize_t>(sizeof i)) break;
            reported = i;
        }
        ::usleep(static_cast<useconds_t>(random() % 300));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself: " << status;
        // Numbers reported before the kill landed.
        int i = 0;
        while (::read(pipeFds[0], &i, sizeof i) == static_cast<ssize_t>(sizeof i)) reported = i;
        ::close(pipeFds[0]);

        // Every reported line is there, in order and whole. After them comes at most the
        // line being written at the kill: whole, or cut short by a kill that ended its write
        // part-way. A writer's open ends a cut line first, so its own lines start whole.
        std::ifstream in(path, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        const std::string text = ss.str();
        if (!expected.empty() && expected.back() != '\n') expected += "\r\n";
        for (int n = next; n <= reported; ++n) expected += ToFileText(LineOf(n));
        ASSERT_GE(text.size(), expected.size()) << "kill " << kill;
        ASSERT_EQ(text.compare(0, expected.size(), expected), 0) << "kill " << kill;
        const std::string rest = text.substr(expected.size());
        const std::string unreported = ToFileText(LineOf(reported + 1));
        ASSERT_EQ(unreported.compare(0, rest.size(), rest), 0) << "kill " << kill << ": " << rest;
        expected = text;
        next = reported + 1 + (rest == unreported ? 1 : 0);
    }
    EXPECT_GT(next, kKills);
    fs::remove_all(dir);
}

}  // namespace
