// Two threads on one link at once, with the simulated meter: each exchange is whole (the
// transcript holds only whole commands, each thread gets the reply to its own query), and
// the process-wide lock is created only once when two threads arrive together.
#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>
#include <vector>

#include "link/lan_link.h"
#include "sim_meter.h"

namespace {

using link_test::SimMeter;
using sim::Transport;

// Runs fn(thread index) on two threads released together.
template <typename Fn>
void RunTogether(Fn fn) {
    std::atomic<int> ready{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 2; ++t) {
        threads.emplace_back([&, t] {
            ++ready;
            while (ready < 2) std::this_thread::yield();
            fn(t);
        });
    }
    for (std::thread& th : threads) th.join();
}

// Runs first in the program, so the two threads race to create the lock.
TEST(IoLockRace, TheLockIsCreatedOnceWhenTwoThreadsArriveTogether) {
    long shared = 0;
    RunTogether([&](int) {
        for (int i = 0; i < 20000; ++i) {
            IoLock();
            ++shared;  // a second mutex would let both threads in here
            IoUnlock();
        }
    });
    EXPECT_EQ(shared, 40000);
}

// Each thread has its own query and its own command.
const char* const kQueries[2] = {"*IDN?", "MEAS1:SHOW?"};
const char* const kCommands[2] = {"SYST:REM", "CALC:STAT OFF"};

// The transcript holds exactly the commands sent, each whole with the given framing.
void ExpectWholeCommands(const sim::Simulator& meter, const std::string& framing, std::size_t expected) {
    const std::set<std::string> sent = {kQueries[0], kQueries[1], kCommands[0], kCommands[1]};
    const auto transcript = meter.Transcript();
    EXPECT_EQ(transcript.size(), expected);
    for (const sim::TranscriptEntry& e : transcript) {
        EXPECT_TRUE(sent.count(e.command)) << e.command;
        EXPECT_EQ(e.raw, e.command + framing);
    }
}

using VisaThreads = link_test::LinkTest;

TEST_F(VisaThreads, TwoThreadsQueryingAtOnceDoNotInterleave) {
    SimMeter meter(Transport::Serial);
    ASSERT_TRUE(meter.Connect());
    const std::string replies[2] = {meter.Reply(kQueries[0]), meter.Reply(kQueries[1])};
    constexpr int kRounds = 60;
    std::atomic<int> wrong{0};
    RunTogether([&](int t) {
        for (int i = 0; i < kRounds; ++i) {
            if (VisaQuery(kQueries[t]) != replies[t]) ++wrong;
            VisaWrite(kCommands[t], 1);
        }
    });
    EXPECT_EQ(wrong, 0);
    // The last writes need not have reached the meter yet: wait for both threads' commands.
    for (const char* command : kCommands) ASSERT_TRUE(meter.sim.WaitForCount(command, kRounds, 2000));
    ExpectWholeCommands(meter.sim, "\n", 4u * kRounds);
}

TEST(LanThreads, TwoThreadsOnTheLanTakeTurns) {
    ResetProcessStateForTest();
    sim::Simulator meter;
    meter.SetNoise(0);
    SetLanAddress("127.0.0.1");
    SetLanPortForTest(meter.StartTcp());
    ASSERT_TRUE(LanOpen());
    const std::string replies[2] = {meter.Execute(kQueries[0]), meter.Execute(kQueries[1])};
    constexpr int kRounds = 4;
    std::atomic<int> wrong{0};
    RunTogether([&](int t) {
        for (int i = 0; i < kRounds; ++i) {
            LanSend(kCommands[t], 1);
            if (LanQuery(kQueries[t]) != replies[t]) ++wrong;
        }
    });
    EXPECT_EQ(wrong, 0);
    ExpectWholeCommands(meter, std::string("\r\n\0", 3), 4u * kRounds);
    ResetProcessStateForTest();
}

}  // namespace
