// The status line on the user's terminal: the meter's bytes in it are escaped.
#include <gtest/gtest.h>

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

}  // namespace
