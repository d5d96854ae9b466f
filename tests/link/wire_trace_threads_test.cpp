// The wire trace while several threads exchange at once, as the pollers and the window's
// thread do: every exchange is one whole line, and each thread's lines keep its order;
// switching the file meanwhile loses no line's shape.
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <thread>
#include <vector>

#include "link/meter_link.h"
#include "trace_reader.h"

namespace {

using trace_test::TraceFile;
using trace_test::TraceLine;

// Answers at once with text long enough that an interleaved write would show.
const MeterLink kEchoLink{link_kind::Lan,
                          {
                              .open = [] {},
                              .write = [](const std::string&, int) {},
                              .query = [](const std::string& c) { return c + std::string(200, '.') + "\xA1\xE6\n"; },
                              .queryLong = nullptr,
                              .name = [] { return "ECHO"; },
                              .wireBytes = nullptr,
                          }};

constexpr int kThreads = 4;
constexpr int kExchanges = 300;

std::string Command(int thread, int i) { return "T" + std::to_string(thread) + ":" + std::to_string(i); }

template <typename Fn>
void RunThreads(Fn fn) {
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) threads.emplace_back(fn, t);
    for (std::thread& th : threads) th.join();
}

TEST(WireTraceThreads, ConcurrentExchangesGiveOneWholeLineEachInEachThreadsOrder) {
    TraceFile trace("threads");
    RunThreads([](int t) {
        for (int i = 0; i < kExchanges; ++i) kEchoLink.Query(Command(t, i));
    });
    const std::vector<TraceLine> lines = trace.Stop();
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(kThreads * kExchanges));
    std::map<std::string, int> next;  // thread prefix -> the next exchange expected
    for (const TraceLine& line : lines) {
        const std::string thread = line.sent.substr(0, line.sent.find(':'));
        EXPECT_EQ(line.sent, Command(thread[1] - '0', next[thread]));
        EXPECT_EQ(line.received, EscapeWireBytes(kEchoLink.Query(line.sent)));
        ++next[thread];
    }
    EXPECT_EQ(next.size(), static_cast<std::size_t>(kThreads));
}

TEST(WireTraceThreads, SwitchingTheFileWhileThreadsExchangeKeepsEveryLineWhole) {
    TraceFile first("switch_a");
    TraceFile second("switch_b");
    std::atomic<bool> done{false};
    std::thread switcher([&] {
        for (int i = 0; !done; ++i) {
            SetWireTraceFile(i % 3 == 2 ? std::string() : i % 2 ? second.path : first.path);
            std::this_thread::yield();
        }
    });
    RunThreads([](int t) {
        for (int i = 0; i < kExchanges; ++i) kEchoLink.Query(Command(t, i));
    });
    done = true;
    switcher.join();
    const std::size_t total = first.Stop().size() + second.Stop().size();  // each line parsed
    EXPECT_LE(total, static_cast<std::size_t>(kThreads * kExchanges));
}

}  // namespace
