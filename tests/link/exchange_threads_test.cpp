// Two threads on one link at once: each exchange is whole (the peer sees whole commands,
// each thread gets its own reply), and the process-wide lock is created only once.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "link/lan_link.h"
#include "link_fixture.h"
#include "raw_peers.h"

namespace {

using link_test::PtyPeer;
using link_test::TcpPeer;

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

// A query's reply names the query it answers; other commands get none.
std::string Echo(const std::string& command) {
    return command.back() == '?' ? "re:" + command + "\n" : std::string();
}

using VisaThreads = link_test::LinkTest;

TEST_F(VisaThreads, TwoThreadsQueryingAtOnceDoNotInterleave) {
    PtyPeer peer(Echo);
    visa::SetSerialExtraPaths({peer.Path()});
    UseSerial = 1;
    ASSERT_EQ(VisaScan(3), VI_SUCCESS);
    VisaReconnect();
    ASSERT_GE(VisaStatus, VI_SUCCESS);
    constexpr int kQueries = 100;
    std::atomic<int> wrong{0};
    RunTogether([&](int t) {
        for (int i = 0; i < kQueries; ++i) {
            const std::string command = "T" + std::to_string(t) + ":" + std::to_string(i) + "?";
            if (i % 5 == 4) {
                VisaWrite("W" + std::to_string(t), 1);
            } else if (VisaQuery(command) != Echo(command)) {
                ++wrong;
            }
        }
    });
    EXPECT_EQ(wrong, 0);
    // Every command arrived whole, each on its own line.
    const std::string received = peer.Received();
    std::size_t lines = 0, start = 0, end;
    while ((end = received.find('\n', start)) != std::string::npos) {
        const std::string line = received.substr(start, end - start);
        EXPECT_TRUE(line == "W0" || line == "W1" || (line[0] == 'T' && line.back() == '?')) << line;
        ++lines;
        start = end + 1;
    }
    EXPECT_EQ(lines, 2u * kQueries);
}

TEST(LanThreads, TwoThreadsOnTheLanTakeTurns) {
    ResetLanForTest();
    TcpPeer peer([](const std::string& command) { return Echo(command.substr(0, command.size() - 2)); });
    SetLanAddress("127.0.0.1");
    SetLanPortForTest(peer.Port());
    ASSERT_TRUE(LanOpen());
    std::atomic<int> wrong{0};
    RunTogether([&](int t) {
        for (int i = 0; i < 4; ++i) {
            const std::string command = "L" + std::to_string(t) + ":" + std::to_string(i) + "?";
            LanSend("S" + std::to_string(t), 1);
            if (LanQuery(command) != "re:" + command) ++wrong;
        }
    });
    EXPECT_EQ(wrong, 0);
    // Each command arrived whole: text, CR, LF, zero.
    const std::string received = peer.Received();
    std::size_t start = 0, end, commands = 0;
    while ((end = received.find('\0', start)) != std::string::npos) {
        const std::string c = received.substr(start, end - start);
        EXPECT_TRUE(c.size() >= 4 && c.substr(c.size() - 2) == "\r\n" && (c[0] == 'L' || c[0] == 'S')) << c;
        ++commands;
        start = end + 1;
    }
    EXPECT_EQ(commands, 16u);
    ResetLanForTest();
}

}  // namespace
