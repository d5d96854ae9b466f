// Ends of an unattended run: a stop signal finishes the record file like Record > Stop,
// a kill leaves every written line in the working file, and a meter that falls silent
// for a while is retried until it answers again.
#include <gtest/gtest.h>

#include "logger_fixture.h"
#include "platform/time_base.h"

namespace {

using namespace logger_test;

class LoggerStop : public ::testing::Test {
protected:
    void SetUp() override { logger.StartMeter(sim::Transport::Usb); }

    // Starts an endless recording and waits until its working file holds n data lines;
    // the file's bytes then.
    std::string StartRecording(int n, pid_t* pid) {
        *pid = logger.Start({"--interval", "300", "--out", logger.Path("run.xls")});
        std::string bytes;
        const bool enough = child_process::WaitUntil(
            [&] {
                bytes = child_process::ReadFile(logger.Path("run.temp"));
                return static_cast<int>(CompleteLines(bytes).size()) >= n + 1;
            },
            60s);
        EXPECT_TRUE(enough) << logger.Err();
        return bytes;
    }

    // Every complete line is a reading; after a kill the last one may have been cut short.
    static void ExpectRecordLines(const std::string& bytes, bool lastMayBeCut) {
        ASSERT_EQ(bytes.rfind(kSingleHeader, 0), 0u) << bytes;
        const std::vector<std::string> lines = CompleteLines(bytes.substr(kSingleHeader.size()));
        for (const std::string& line : lines)
            EXPECT_TRUE(std::regex_match(line, std::regex(SingleLinePattern(0, "-1.203400E-02")))) << line;
        if (!lastMayBeCut) EXPECT_EQ(bytes.back(), '\n');
    }

    LoggerFixture logger;
};

TEST_F(LoggerStop, SigtermGivesTheFileItsFinalNameWithEveryLine) {
    pid_t pid = -1;
    const std::string before = StartRecording(3, &pid);
    ASSERT_EQ(kill(pid, SIGTERM), 0);
    EXPECT_EQ(logger.Finish(pid, 30s), 0) << logger.Err();
    EXPECT_TRUE(logger.Files(R"(run\.temp)").empty());
    const std::vector<fs::path> finals = logger.Files(R"(run\d{10}\.xls)");
    ASSERT_EQ(finals.size(), 1u);
    const std::string after = child_process::ReadFile(finals[0]);
    EXPECT_EQ(after.rfind(before, 0), 0u) << "lines taken before the signal are missing";
    ExpectRecordLines(after, false);
}

TEST_F(LoggerStop, SigkillLeavesEveryWrittenLineInTheWorkingFile) {
    pid_t pid = -1;
    const std::string before = StartRecording(3, &pid);
    ASSERT_EQ(kill(pid, SIGKILL), 0);
    EXPECT_EQ(logger.Finish(pid, 30s), -1);
    const std::string after = child_process::ReadFile(logger.Path("run.temp"));
    EXPECT_EQ(after.rfind(before, 0), 0u) << "lines written before the kill are missing";
    ExpectRecordLines(after, true);
    EXPECT_TRUE(logger.Files(R"(run\d{10}\.xls)").empty());
}

// Seconds since the epoch of a stream time stamp (2026-12-30T07:31:02.123Z).
std::int64_t UtcSeconds(const std::string& stamp) {
    tm t{};
    EXPECT_NE(strptime(stamp.c_str(), "%Y-%m-%dT%H:%M:%S", &t), nullptr) << stamp;
    return timegm(&t);
}

TEST_F(LoggerStop, AMeterSilentForTenSecondsIsRetriedAndTheReadingsResume) {
    logger.env["TZ"] = "XYZ-5:30";  // the messages must not be in local time when the readings are in UTC
    const pid_t pid = logger.Start({"--interval", "300", "--format", "jsonl"});
    const auto lines = [&] { return CompleteLines(logger.Out()).size(); };
    ASSERT_TRUE(child_process::WaitUntil([&] { return lines() >= 2; }, 60s)) << logger.Err();

    sim::Fault silent;
    silent.silent = true;
    logger.sim.SetFault(sim::Transport::Usb, silent);
    ASSERT_TRUE(child_process::WaitUntil(
        [&] { return logger.Err().find("the meter does not answer") != std::string::npos; }, 60s))
        << logger.Err();
    const std::size_t duringGap = lines();
    std::this_thread::sleep_for(platform::Scaled(10s));  // on the logger's time base
    EXPECT_LE(lines(), duringGap + 1) << "readings went on while the meter was silent";
    logger.sim.SetFault(sim::Transport::Usb, sim::Fault{});

    EXPECT_TRUE(child_process::WaitUntil([&] { return lines() >= duringGap + 3; }, 60s)) << logger.Err();
    ASSERT_EQ(kill(pid, SIGTERM), 0);
    EXPECT_EQ(logger.Finish(pid, 30s), 0);
    const std::string err = logger.Err();
    std::smatch gap;
    ASSERT_TRUE(std::regex_search(
        err, gap,
        std::regex(R"(multavi-log: (\S+Z): the meter answers again; no readings from (\S+Z) on \([0-9.]+ s\))")))
        << err;
    // In the readings' time: a reading just before the gap, one just after it.
    const std::vector<std::string> written = CompleteLines(logger.Out());
    const auto timeOf = [](const std::string& line) {
        std::smatch m;
        EXPECT_TRUE(std::regex_search(line, m, std::regex(R"re("time":"([^"]+)")re"))) << line;
        return UtcSeconds(m[1]);
    };
    EXPECT_LE(std::abs(UtcSeconds(gap[2]) - timeOf(written[duringGap - 1])), 60) << err;
    EXPECT_LE(std::abs(UtcSeconds(gap[1]) - timeOf(written[duringGap + 1])), 60) << err;
}

}  // namespace
