// The command line: each bad option ends the program with status 2 and one line saying
// what is wrong, before any meter is touched.
#include <gtest/gtest.h>

#include "logger_fixture.h"

namespace {

using logger_test::LoggerFixture;

struct BadOptions {
    std::vector<std::string> args;
    std::string message;
};

const BadOptions kBadOptions[] = {
    {{"--bogus"}, "unknown option \"--bogus\""},
    {{"stray"}, "unexpected argument \"stray\""},
    {{"--lan", "192.168.1"}, "--lan needs a dotted IPv4 address"},
    {{"--lan"}, "--lan needs a value"},
    {{"--lan", "127.0.0.1:0"}, "with a port from 1 to 65535"},
    {{"--lan", "127.0.0.1:65536"}, "with a port from 1 to 65535"},
    {{"--lan", "127.0.0.1:+80"}, "with a port from 1 to 65535"},
    {{"--lan", "127.0.0.1:"}, "with a port from 1 to 65535"},
    {{"--lan", "127.0.0.1", "--serial", "/dev/ttyS0"}, "give one meter"},
    {{"--serial", "/dev/ttyS0", "--baud", "1000"}, "--baud must be one of 1200, 2400"},
    {{"--serial", "/dev/ttyS0", "--parity", "mark"}, "--parity must be one of None, Odd, Even"},
    {{"--serial", "/dev/ttyS0", "--data-bits", "9"}, "--data-bits must be one of 5, 6, 7, 8"},
    {{"--serial", "/dev/ttyS0", "--stop-bits", "1.5"}, "--stop-bits must be one of 1, 2"},
    {{"--lan", "127.0.0.1", "--baud", "9600"}, "need --serial"},
    {{"--interval", "299"}, "--interval must be a number of milliseconds from 300"},
    {{"--interval", "5s"}, "--interval must be a number"},
    {{"--count", "0"}, "--count must be a whole number of readings, at least 1"},
    {{"--duration", "90"}, "--duration must be a whole number with s, m, h or d"},
    {{"--duration", "0s"}, "--duration must be a whole number with s, m, h or d"},
    {{"--duration", "2w"}, "--duration must be a whole number with s, m, h or d"},
    {{"--duration", "1.5h"}, "--duration must be a whole number with s, m, h or d"},
    {{"--duration", "99999999999d"}, "--duration must be a whole number with s, m, h or d"},
    {{"--function", "Ohms"}, "--function must be one of DCV, ACV, DCI, ACI, Freq, Period, Res, Cont, Diode, Cap, Temp"},
    {{"--function", "Cont"}, "continuity readings have no column"},
    {{"--format", "xml"}, "--format must be jsonl or csv"},
    {{"--out", "a.xls", "--format", "csv"}, "give one"},
    {{"--decimal-comma"}, "--decimal-comma applies to the record file of --out only"},
    {{"--decimal-comma=yes", "--out", "a.xls"}, "--decimal-comma takes no value"},
};

class LoggerOptions : public ::testing::TestWithParam<BadOptions> {};

TEST_P(LoggerOptions, ABadOptionExitsTwoWithOneLineSayingWhy) {
    LoggerFixture logger;
    EXPECT_EQ(logger.Run(GetParam().args), 2);
    const std::string err = logger.Err();
    EXPECT_EQ(err.rfind("multavi-log: ", 0), 0u) << err;
    EXPECT_NE(err.find(GetParam().message), std::string::npos) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_EQ(logger.Out(), "");
}

INSTANTIATE_TEST_SUITE_P(Each, LoggerOptions, ::testing::ValuesIn(kBadOptions));

TEST(LoggerCommandLine, HelpAndVersionExitZeroOnStandardOutput) {
    LoggerFixture logger;
    EXPECT_EQ(logger.Run({"--help"}), 0);
    EXPECT_NE(logger.Out().find("Usage: multavi-log"), std::string::npos);
    EXPECT_NE(logger.Out().find("--interval MS"), std::string::npos);
    EXPECT_NE(logger.Out().find("--duration TIME"), std::string::npos);
    EXPECT_NE(logger.Out().find("--lan A.B.C.D[:PORT]"), std::string::npos);
    EXPECT_EQ(logger.Run({"--version"}), 0);
    EXPECT_EQ(logger.Out().rfind("multavi-log ", 0), 0u) << logger.Out();
    EXPECT_EQ(logger.Err(), "");
}

TEST(LoggerCommandLine, ThePortOfLanIsDialled) {
    LoggerFixture logger;
    logger.StartMeter(sim::Transport::Tcp);
    const std::string port = logger.env["MULTAVI_LOG_TEST_LAN_PORT"].value();
    logger.env["MULTAVI_LOG_TEST_LAN_PORT"] = "1";  // nobody listens there: the option's port must win
    logger.meterArgs = {"--lan", "127.0.0.1:" + port};
    EXPECT_EQ(logger.Run({"--count", "1"}), 0) << logger.Err();
    EXPECT_EQ(logger_test::CompleteLines(logger.Out()).size(), 1u) << logger.Out();
}

// --duration ends the run by itself; --count, when it comes first, ends it before.
TEST(LoggerCommandLine, DurationEndsTheRunAndCountMayEndItFirst) {
    LoggerFixture logger;
    logger.StartMeter(sim::Transport::Usb);
    EXPECT_EQ(logger.Run({"--duration", "2s", "--format", "jsonl"}), 0) << logger.Err();
    EXPECT_GE(logger_test::CompleteLines(logger.Out()).size(), 1u);
    EXPECT_EQ(logger.Run({"--duration", "7d", "--count", "2", "--format", "jsonl"}), 0) << logger.Err();
    EXPECT_EQ(logger_test::CompleteLines(logger.Out()).size(), 2u);
}

TEST(LoggerCommandLine, AClassThreeMeterOnTheLanIsReportedAsWhatItIs) {
    LoggerFixture logger;
    logger.sim.SetModelClass(3);
    logger.StartMeter(sim::Transport::Tcp);
    EXPECT_EQ(logger.Run({"--count", "1"}), 1);
    const std::string err = logger.Err();
    EXPECT_EQ(err.find("no meter answered"), std::string::npos) << err;
    EXPECT_TRUE(std::regex_search(
        err, std::regex(R"(cannot connect: the meter on the LAN at 127\.0\.0\.1 is a class 3 meter \(".*3"\))")))
        << err;
}

TEST(LoggerCommandLine, AMeterThatCannotBeReachedAtStartExitsOne) {
    LoggerFixture logger;
    // A loopback port with nobody listening, and a serial port that does not exist.
    const std::uint16_t port = logger.sim.StartTcp(0);
    logger.sim.Stop();
    logger.env["MULTAVI_LOG_TEST_LAN_PORT"] = std::to_string(port);
    EXPECT_EQ(logger.Run({"--lan", "127.0.0.1", "--count", "1"}), 1);
    EXPECT_NE(logger.Err().find("multavi-log: cannot connect: no meter answered on the LAN at 127.0.0.1"),
              std::string::npos)
        << logger.Err();
    const std::string err = logger.Err();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_EQ(logger.Run({"--serial", logger.Path("ttyNone"), "--count", "1"}), 1);
    EXPECT_NE(logger.Err().find("cannot connect: no serial port"), std::string::npos) << logger.Err();
    EXPECT_EQ(logger.Out(), "");
}

}  // namespace
