// Several clients at once on every transport while the test changes the meter and reads
// the transcript: every reply stays whole and every command is recorded once.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <thread>
#include <vector>

#include "sim/simulator.h"
#include "sim_clients.h"

namespace {

namespace fs = std::filesystem;
using sim::Simulator;
using sim::Transport;

// Queries per client; the six identity clients together make 240.
constexpr int kQueries = 40;

// Checks both ends of the reply: rfind at position 0 is a prefix test, and the final line feed
// shows that ReadLine did not time out halfway.
bool LooksLikeIdentity(const std::string& r) {
    return r.rfind("QVX Instruments,", 0) == 0 && r.size() > 3 && r.back() == '\n';
}

TEST(SimulatorThreads, ConcurrentClientsAndSetters) {
    const fs::path base = fs::temp_directory_path() / ("multavi-sim-threads-" + std::to_string(getpid()));
    fs::remove_all(base);
    Simulator sim;
    const std::uint16_t port = sim.StartTcp(0);
    const std::string serial = sim.StartSerial();
    const std::string usb = sim.StartUsb(base.string()).nodePath;

    // Atomic because every client thread adds its 0 or 1 per reply to it.
    std::atomic<int> good{0};
    std::vector<std::thread> clients;
    for (int c = 0; c < 4; ++c) {
        clients.emplace_back([&] {
            sim_test::Endpoint lan = sim_test::ConnectTcp(port);
            for (int i = 0; i < kQueries; ++i) good += LooksLikeIdentity(sim_test::LanQuery(lan, "*IDN?"));
        });
    }
    for (const std::string& path : {serial, usb}) {
        // path is captured by value because the loop variable is gone before the thread has
        // finished with it.
        clients.emplace_back([&, path] {
            sim_test::Endpoint line = sim_test::OpenPty(path);
            for (int i = 0; i < kQueries; ++i) good += LooksLikeIdentity(sim_test::LineQuery(line, "*IDN?"));
        });
    }
    std::atomic<bool> done{false};
    std::thread meddler([&] {
        int n = 0;
        while (!done) {
            // Cycles through classes 1 to 4, so the identity changes between replies while its
            // prefix stays the same.
            sim.SetModelClass(1 + n % 4);
            sim.ForceReading(n % 2 ? "overload" : "");
            sim.SetFault(Transport::Tcp, sim::Fault{});
            sim.SetSetPoint(1, 0.001 * n);
            (void)sim.Execute("MEAS1:SHOW?");
            (void)sim.State();
            (void)sim.Transcript();
            (void)sim.Count("*IDN?");
            ++n;
        }
    });
    // A client that keeps reconnecting while the others talk.
    std::thread reconnector([&] {
        for (int i = 0; i < 10; ++i) {
            sim_test::Endpoint lan = sim_test::ConnectTcp(port);
            // A whole reply adds nothing; a cut one subtracts 1000, more than the 240 good replies
            // can make up, so the total check fails.
            good += sim_test::LanQuery(lan, "MEAS1:SHOW?").back() == '\n' ? 0 : -1000;
        }
    });
    for (auto& t : clients) t.join();
    reconnector.join();
    // Set only after the clients and the reconnector are joined, so the setters keep running
    // against all their traffic.
    done = true;
    meddler.join();

    EXPECT_EQ(good.load(), 6 * kQueries);
    EXPECT_TRUE(sim.WaitForCount("*IDN?", 6 * kQueries, 2000));
    // The exact count catches a command recorded twice. The other threads send only MEAS1:SHOW?,
    // which leaves this tally alone.
    EXPECT_EQ(sim.Count("*IDN?"), 6 * kQueries);
    sim.Stop();
    fs::remove_all(base);
}

TEST(SimulatorThreads, StopWhileClientsWaitForDelayedReplies) {
    Simulator sim;
    const std::uint16_t port = sim.StartTcp(0);
    sim::Fault slow;
    // Twice the 5 s limit checked below, so a Stop that sat out even one delay would fail.
    slow.replyDelayMs = 10000;
    sim.SetFault(Transport::Tcp, slow);
    std::vector<sim_test::Endpoint> open;
    for (int i = 0; i < 3; ++i) {
        open.push_back(sim_test::ConnectTcp(port));
        open.back().Send(std::string("*IDN?\r\n\0", 8));
    }
    // Makes sure all three commands have been taken in before Stop is called.
    ASSERT_TRUE(sim.WaitForCount("*IDN?", 3, 2000));
    const auto start = std::chrono::steady_clock::now();
    sim.Stop();  // must not wait for the delays
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    for (auto& e : open) EXPECT_TRUE(e.WaitClosed(2000));
}

}  // namespace
