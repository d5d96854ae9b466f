#pragma once
// Every command the meter received, in order, with the time it arrived; readable while
// the transports keep adding to it, and optionally copied to a file as it grows.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "sim/simulator.h"

namespace sim {

class Transcript {
public:
    // The oldest entries are dropped beyond this, so a simulator left running for days
    // does not grow without bound.
    static constexpr std::size_t kMaxEntries = 1000000;

    Transcript();

    double Seconds() const;  // since construction
    // Adds an entry and returns its id.
    std::uint64_t Add(TranscriptEntry entry);
    // More framing bytes of the entry with this id (they arrived in a later read).
    void AppendRaw(std::uint64_t id, const std::string& bytes);
    std::vector<TranscriptEntry> Entries() const;
    void Clear();
    int Count(const std::string& command) const;
    bool WaitForCount(const std::string& command, int n, int timeoutMs) const;
    // "" closes the file.
    bool SetFile(const std::string& path);

private:
    int CountLocked(const std::string& command) const;

    const std::chrono::steady_clock::time_point start_;
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::deque<TranscriptEntry> entries_;
    std::uint64_t firstId_ = 0;  // id of entries_[0]
    std::ofstream file_;
};

}  // namespace sim
