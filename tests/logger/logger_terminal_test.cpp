// The status line on the user's terminal: the meter's bytes in it are escaped, and it is
// never drawn where the readings may reach the same terminal.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "logger_fixture.h"

namespace {

using namespace logger_test;

constexpr char kRedraw[] = "\r\033[K";

// What the terminal shows, the status line's own redraws taken out.
std::string WithoutRedraws(std::string bytes) {
    for (std::size_t at; (at = bytes.find(kRedraw)) != std::string::npos;) bytes.erase(at, sizeof kRedraw - 1);
    return bytes;
}

TEST(LoggerTerminal, TheStatusLineEscapesTheMetersControlBytes) {
    LoggerFixture logger;
    logger.StartMeter(sim::Transport::Usb);
    sim::Fault garbage;
    garbage.garbage = true;  // ESC and DEL among the bytes before every reply
    logger.sim.SetFault(sim::Transport::Usb, garbage);
    Terminal terminal;
    ASSERT_EQ(logger.Finish(logger.Start({"--count", "3", "--format", "jsonl"}, terminal.Fd())), 0) << logger.Err();
    const std::string shown = WithoutRedraws(terminal.Received());
    EXPECT_NE(shown.find("readings, last \\xFF\\xFE\\x1B\\x7F"), std::string::npos) << shown;
    for (const char c : shown) {
        const auto b = static_cast<unsigned char>(c);
        EXPECT_FALSE((b < 0x20 && b != '\n') || b == 0x7F) << "a raw control byte reached the terminal: " << int{b};
    }
}

enum class Readings { InAFile, InAPipe, OnTheTerminal };
struct Placement {
    const char* name;
    Readings readings;
    bool statusShown;
};

class LoggerStatusPlacement : public ::testing::TestWithParam<Placement> {};

TEST_P(LoggerStatusPlacement, TheStatusLineIsDrawnOnlyWhereTheReadingsCannotReachTheTerminal) {
    LoggerFixture logger;
    logger.StartMeter(sim::Transport::Usb);
    Terminal terminal;
    std::string stdoutPath;
    int pipeEnd = -1;
    switch (GetParam().readings) {
    case Readings::InAFile: break;
    case Readings::InAPipe:
        // A pipe may end in a program that prints to the same terminal (| jq, | tee).
        stdoutPath = logger.Path("readings.fifo");
        ASSERT_EQ(mkfifo(stdoutPath.c_str(), 0600), 0);
        pipeEnd = open(stdoutPath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        break;
    case Readings::OnTheTerminal: stdoutPath = terminal.Path(); break;
    }
    EXPECT_EQ(logger.Finish(logger.Start({"--count", "3", "--format", "jsonl"}, terminal.Fd(), stdoutPath)), 0)
        << logger.Err();
    const std::string shown = terminal.Received();
    EXPECT_EQ(shown.find("readings, last") != std::string::npos, GetParam().statusShown) << shown;
    if (pipeEnd >= 0) close(pipeEnd);
}

INSTANTIATE_TEST_SUITE_P(Each, LoggerStatusPlacement,
                         ::testing::Values(Placement{"ReadingsInAFile", Readings::InAFile, true},
                                           Placement{"ReadingsInAPipe", Readings::InAPipe, false},
                                           Placement{"ReadingsOnTheTerminal", Readings::OnTheTerminal, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
