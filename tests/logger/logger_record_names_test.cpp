// The logger's record file among other files: a second run to the same name in the same
// clock hour gets a name of its own, and nothing planted under the working name in a
// shared folder ever receives a reading.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "logger_fixture.h"

namespace {

using namespace logger_test;

class LoggerRecordNames : public ::testing::Test {
protected:
    void SetUp() override { logger.StartMeter(sim::Transport::Serial); }

    int Record(const std::string& out) { return logger.Run({"--count", "2", "--interval", "300", "--out", out}); }

    // The file a run says it saved.
    std::string Saved() const {
        std::smatch m;
        const std::string err = logger.Err();
        return std::regex_search(err, m, std::regex("multavi-log: saved (.*)\n")) ? m[1].str() : std::string();
    }

    LoggerFixture logger;
};

TEST_F(LoggerRecordNames, ASecondRunInTheSameHourGetsANumberedNameAndSaysIt) {
    ASSERT_EQ(Record(logger.Path("run.xls")), 0) << logger.Err();
    const std::string first = Saved();
    ASSERT_TRUE(std::regex_match(first, std::regex(logger.Path(R"(run\d{10}\.xls)")))) << logger.Err();
    ASSERT_EQ(Record(logger.Path("run.xls")), 0) << logger.Err();
    const std::string second = Saved();
    // The same hour unless the clock passed one between the runs.
    const std::string numbered = first.substr(0, first.size() - 4) + "-2.xls";
    if (second != numbered)
        EXPECT_TRUE(std::regex_match(second, std::regex(logger.Path(R"(run\d{10}\.xls)")))) << second;
    EXPECT_NE(second, first);
    EXPECT_TRUE(logger.Files(R"(run\.temp)").empty());
    // Each run in its own file: a header and its own two lines.
    for (const std::string& file : {first, second}) {
        const std::vector<std::string> lines = CompleteLines(child_process::ReadFile(file));
        ASSERT_EQ(lines.size(), 3u) << file;
        EXPECT_EQ(lines[0] + "\r\n", kSingleHeader);
    }
}

TEST_F(LoggerRecordNames, NothingIsWrittenThroughANamePlantedInASharedFolder) {
    const fs::path shared = fs::path(logger.dir) / "shared";
    fs::create_directory(shared);
    fs::permissions(shared, fs::perms::all | fs::perms::sticky_bit);
    const fs::path victim = fs::path(logger.dir) / "victim.txt";
    std::ofstream(victim, std::ios::binary) << "mine\n";
    const fs::path working = shared / "drift.temp";
    fs::create_symlink(victim, working);
    if (::geteuid() == 0) ASSERT_EQ(::lchown(working.c_str(), 65534, 65534), 0);  // planted by nobody
    EXPECT_EQ(Record((shared / "drift.xls").string()), 1);
    EXPECT_NE(logger.Err().find("cannot open " + working.string()), std::string::npos) << logger.Err();
    EXPECT_EQ(child_process::ReadFile(victim), "mine\n");
    EXPECT_TRUE(fs::is_symlink(working));

    if (::geteuid() != 0) GTEST_SKIP() << "a file of another user needs root to make";
    fs::remove(working);
    std::ofstream(working, std::ios::binary) << "theirs\r\n";
    ASSERT_EQ(::chown(working.c_str(), 65534, 65534), 0);
    EXPECT_EQ(Record((shared / "drift.xls").string()), 1);
    EXPECT_NE(logger.Err().find("cannot open " + working.string()), std::string::npos) << logger.Err();
    EXPECT_EQ(child_process::ReadFile(working), "theirs\r\n");  // nor renamed as if it were the recording
}

}  // namespace
