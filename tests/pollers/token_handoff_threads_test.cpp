// The meter token is handed to a thread already waiting for it: a poller that gives the
// token back and asks for it again at once must not keep taking it back.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

#include "platform/auto_reset_event.h"

TEST(TokenHandoff, AWaitingThreadGetsTheTokenAtTheHoldersNextSet) {
    platform::AutoResetEvent token(true);
    std::atomic<bool> stop{false};
    std::atomic<int> turns{0};
    std::thread holder([&] {
        while (!stop) {
            if (!token.WaitFor(100)) continue;
            ++turns;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            token.Set();
        }
    });
    while (turns.load() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));

    int worst = 0;
    for (int round = 0; round < 20; ++round) {
        const int before = turns.load();
        if (!token.WaitFor(2000)) {
            ADD_FAILURE() << "the holder kept the token for 2 s";
            break;
        }
        worst = std::max(worst, turns.load() - before);
        token.Set();
        std::this_thread::sleep_for(std::chrono::milliseconds(3));
    }
    stop = true;
    holder.join();
    // The holder may finish the turn it is in (and one more if this thread is slow to
    // queue), never hundreds.
    EXPECT_LE(worst, 5);
}
