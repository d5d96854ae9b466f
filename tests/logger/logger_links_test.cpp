// multavi-log against the simulated meter on each link: the record file is the one the
// window's recording writes, the stream lines hold the meter's values.
#include <gtest/gtest.h>
#include <QJsonDocument>
#include <QJsonObject>

#include "common/codes.h"
#include "logger_fixture.h"

namespace {

using namespace logger_test;

class LoggerLinks : public ::testing::TestWithParam<sim::Transport> {
protected:
    void SetUp() override { logger.StartMeter(GetParam()); }
    LoggerFixture logger;
};

TEST_P(LoggerLinks, FiveReadingsMakeTheRecordFileTheWindowWrites) {
    logger.sim.SetSetPoint(function_code::Acv, 1.5);
    ASSERT_EQ(logger.Run({"--count", "5", "--interval", "300", "--function", "ACV", "--out", logger.Path("run.xls")}),
              0)
        << logger.Err();
    // The function button's commands went first: the statistics off, the ACV block 4 times.
    EXPECT_EQ(logger.sim.Count("CALC:STAT OFF"), 4);
    EXPECT_EQ(logger.sim.Count("CONFigure:VOLTage:AC DEF"), 4);

    EXPECT_TRUE(logger.Files(R"(run\.temp)").empty());
    const std::vector<fs::path> finals = logger.Files(R"(run\d{10}\.xls)");
    ASSERT_EQ(finals.size(), 1u);
    const std::string value = logger.sim.Execute("MEAS?");
    ASSERT_EQ(value, "1.500000E+00");
    const std::string line = SingleLinePattern(1, value) + "\r\n";
    const std::regex whole(std::regex_replace(kSingleHeader, std::regex(R"([()])"), R"(\$&)") + "(" + line + "){5}");
    const std::string bytes = child_process::ReadFile(finals[0]);
    EXPECT_TRUE(std::regex_match(bytes, whole)) << bytes;
    EXPECT_EQ(logger.Out(), "");
}

// The "MEAS?" queries sent after the connect sequence's last query.
int ReadingQueries(const sim::Simulator& meter) {
    const std::vector<sim::TranscriptEntry> transcript = meter.Transcript();
    const auto connected = std::find_if(transcript.rbegin(), transcript.rend(),
                                        [](const sim::TranscriptEntry& e) { return e.command == "FUNC2?"; });
    return static_cast<int>(std::count_if(transcript.rbegin(), connected,
                                          [](const sim::TranscriptEntry& e) { return e.command == "MEAS?"; }));
}

TEST_P(LoggerLinks, JsonLinesHoldTheMetersValuesOneQueryEach) {
    logger.sim.SetSetPoint(function_code::Dcv, 2.5);
    ASSERT_EQ(logger.Run({"--count", "3", "--format", "jsonl"}), 0) << logger.Err();
    const std::vector<std::string> lines = CompleteLines(logger.Out());
    ASSERT_EQ(lines.size(), 3u) << logger.Out();
    // --interval holds on every link: no group of queries per reading as the window's recording sends.
    EXPECT_EQ(ReadingQueries(logger.sim), 3);
    for (const std::string& line : lines) {
        QJsonParseError error{};
        const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(line), &error);
        ASSERT_EQ(error.error, QJsonParseError::NoError) << line;
        const QJsonObject reading = doc.object();
        EXPECT_TRUE(std::regex_match(reading["time"].toString().toStdString(),
                                     std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)")))
            << line;
        EXPECT_EQ(reading["function"].toString(), "DCV") << line;
        EXPECT_EQ(reading["unit"].toString(), "V") << line;
        EXPECT_TRUE(reading["value"].isDouble()) << line;
        EXPECT_DOUBLE_EQ(reading["value"].toDouble(), 2.5) << line;
    }
}

INSTANTIATE_TEST_SUITE_P(Each, LoggerLinks,
                         ::testing::Values(sim::Transport::Tcp, sim::Transport::Serial, sim::Transport::Usb),
                         [](const auto& info) { return std::string(sim::TransportName(info.param)); });

TEST(LoggerStream, CsvHasAHeaderAndOneReadingALine) {
    LoggerFixture logger;
    logger.StartMeter(sim::Transport::Serial);
    logger.sim.SetSetPoint(function_code::Res, 1000);
    ASSERT_EQ(logger.Run({"--count", "2", "--function", "Res", "--format", "csv"}), 0) << logger.Err();
    const std::vector<std::string> lines = CompleteLines(logger.Out());
    ASSERT_EQ(lines.size(), 3u) << logger.Out();
    EXPECT_EQ(lines[0], "time,function,value,unit,state");
    for (std::size_t i = 1; i < lines.size(); ++i) {
        EXPECT_TRUE(std::regex_match(lines[i], std::regex(R"(\d{4}-\d\d-\d\dT[0-9:.]{12}Z,Res,1\.000000E\+03,ohm,)")))
            << lines[i];
    }
}

// A reading the meter could not measure: its "MEAS?" number is 9.9E+37.
struct Unmeasured {
    const char* function;
    const char* unit;
    const char* state;
    void (*make)(sim::Simulator&);
};

class LoggerUnmeasured : public ::testing::TestWithParam<Unmeasured> {};

TEST_P(LoggerUnmeasured, HasNoNumberInTheStreamAndItsStateSaysWhich) {
    const Unmeasured& u = GetParam();
    LoggerFixture logger;
    logger.StartMeter(sim::Transport::Usb);
    u.make(logger.sim);
    ASSERT_EQ(logger.sim.Execute("MEAS?"), "9.900000E+37");

    ASSERT_EQ(logger.Run({"--count", "2", "--function", u.function, "--format", "jsonl"}), 0) << logger.Err();
    const std::vector<std::string> lines = CompleteLines(logger.Out());
    ASSERT_EQ(lines.size(), 2u) << logger.Out();
    for (const std::string& line : lines) {
        const QJsonObject reading = QJsonDocument::fromJson(QByteArray::fromStdString(line)).object();
        EXPECT_EQ(reading["function"].toString(), u.function) << line;
        EXPECT_TRUE(reading["value"].isNull()) << line;
        EXPECT_EQ(reading["unit"].toString(), u.unit) << line;
        EXPECT_EQ(reading["state"].toString(), u.state) << line;
    }

    ASSERT_EQ(logger.Run({"--count", "1", "--function", u.function, "--format", "csv"}), 0) << logger.Err();
    const std::vector<std::string> csv = CompleteLines(logger.Out());
    ASSERT_EQ(csv.size(), 2u) << logger.Out();
    EXPECT_TRUE(
        std::regex_match(csv[1], std::regex(R"(\S+Z,)" + std::string(u.function) + ",," + u.unit + "," + u.state)))
        << csv[1];

    // The record file keeps the meter's number.
    ASSERT_EQ(logger.Run({"--count", "1", "--function", u.function, "--out", logger.Path("run.xls")}), 0)
        << logger.Err();
    const std::vector<fs::path> finals = logger.Files(R"(run\d{10}\.xls)");
    ASSERT_EQ(finals.size(), 1u);
    EXPECT_NE(child_process::ReadFile(finals[0]).find("\t9.900000E+37\t"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Each, LoggerUnmeasured,
                         ::testing::Values(Unmeasured{"DCV", "V", "overload",
                                                      [](sim::Simulator& m) { m.ForceReading("overload"); }},
                                           Unmeasured{"Res", "ohm", "open",
                                                      [](sim::Simulator& m) {
                                                          m.SetSetPoint(function_code::Res, 1e12);
                                                          m.Execute("FUNCtion \"RESistance\"");
                                                      }}),
                         [](const auto& info) { return std::string(info.param.function); });

}  // namespace
