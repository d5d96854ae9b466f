// The logger's record file among other files: a second run to the same name in the same
// clock hour gets a name of its own.
#include <gtest/gtest.h>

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

}  // namespace
