/*
 * Checks the auto-reset event from one thread and from several: a set lets one wait through, is
 * held while nobody waits, and does not add up. The single-threaded cases probe the signal with
 * zero or short timeouts. The threaded ones count releases and holders in atomics.
 */
#include "platform/auto_reset_event.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

using platform::AutoResetEvent;

TEST(AutoResetEvent, SetWithNoWaiterIsRememberedOnce) {
    AutoResetEvent ev;
    ev.Set();
    ev.Set();  // a second set before any wait is not counted twice
    EXPECT_TRUE(ev.WaitFor(0));
    EXPECT_FALSE(ev.WaitFor(20));
}

TEST(AutoResetEvent, InitiallySignalledReleasesOneWait) {
    AutoResetEvent ev(true);
    EXPECT_TRUE(ev.WaitFor(0));
    EXPECT_FALSE(ev.WaitFor(0));
}

TEST(AutoResetEvent, TimedWaitTimesOutAfterItsLimit) {
    AutoResetEvent ev;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(ev.WaitFor(50));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(50));
}

TEST(AutoResetEvent, EachSetReleasesExactlyOneOfManyWaiters) {
    AutoResetEvent ev;
    constexpr int kWaiters = 8;
    std::atomic<int> released{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < kWaiters; ++i)
        threads.emplace_back([&] {
            ev.Wait();
            ++released;
        });
    // Sets are paced one release at a time: the event holds a single signal, so sets in quick
    // succession could merge and leave a waiter blocked at the join.
    for (int i = 1; i <= kWaiters; ++i) {
        ev.Set();
        // Wait until the set has been consumed by exactly one more waiter.
        for (int spin = 0; released.load() < i && spin < 2000; ++spin)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // Gives a wrongly released second waiter time to show in the count.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        EXPECT_EQ(released.load(), i);
    }
    for (auto& t : threads) t.join();
    EXPECT_FALSE(ev.WaitFor(0));
}

// The event serves as a lock: its initial signal is the token, Wait takes it and Set passes it on.
// Four threads of 200 turns make 800.
TEST(AutoResetEvent, TokenPassingKeepsOneHolderAtATime) {
    AutoResetEvent token(true);
    std::atomic<int> holders{0};
    std::atomic<int> maxHolders{0};
    std::atomic<int> turns{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i)
        threads.emplace_back([&] {
            for (int n = 0; n < 200; ++n) {
                token.Wait();
                const int h = ++holders;
                int seen = maxHolders.load();
                // A failed exchange reloads seen, so a larger maximum from another thread is kept.
                while (h > seen && !maxHolders.compare_exchange_weak(seen, h)) {
                }
                ++turns;
                // Must come before Set, or the next holder could count 2 without any overlap.
                --holders;
                token.Set();
            }
        });
    for (auto& t : threads) t.join();
    EXPECT_EQ(maxHolders.load(), 1);
    EXPECT_EQ(turns.load(), 800);
}
