/*
 * Logs received commands in memory behind one mutex, so they can be added while other threads
 * copy, count or wait for them. Add gives entries consecutive ids and wakes the waiters; AppendRaw
 * finds an entry again by its id, as an offset from firstId_. Dropping the oldest entry and Clear
 * both move firstId_ forward, so ids are not reused and a stale one is ignored.
 */
#include "sim/transcript.h"

#include <algorithm>
#include <cstdio>

namespace sim {
namespace {

// Control bytes written as escapes so a file line holds one command.
std::string Printable(const std::string& s) {
    // Backslash is doubled so that a tab, written \x09, differs from a typed \x09, written \\x09.
    // Escaping tabs also keeps the file's tab-separated columns apart.
    std::string out;
    for (unsigned char c : s) {
        if (c == '\\') {
            out += "\\\\";
        } else if (c < 0x20 || c == 0x7f) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02x", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

}  // namespace

Transcript::Transcript() : start_(std::chrono::steady_clock::now()) {}

double Transcript::Seconds() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

std::uint64_t Transcript::Add(TranscriptEntry entry) {
    std::uint64_t id;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (file_.is_open()) {
            char stamp[32];
            std::snprintf(stamp, sizeof stamp, "%.6f", entry.seconds);
            file_ << stamp << '\t' << TransportName(entry.transport) << '\t' << Printable(entry.raw)
                  << (entry.known ? "" : "\t(unknown)") << '\n';
            file_.flush();
        }
        // Taken before the push, so it is the id of the next free position: with firstId_ 5 and
        // three entries held, the new one gets 8.
        id = firstId_ + entries_.size();
        entries_.push_back(std::move(entry));
        if (entries_.size() > kMaxEntries) {
            entries_.pop_front();
            ++firstId_;
        }
    }
    changed_.notify_all();
    return id;
}

void Transcript::AppendRaw(std::uint64_t id, const std::string& bytes) {
    std::lock_guard<std::mutex> lock(mutex_);
    // The first test catches dropped or cleared ids and keeps the unsigned subtraction from
    // wrapping.
    if (id >= firstId_ && id - firstId_ < entries_.size())
        entries_[static_cast<std::size_t>(id - firstId_)].raw += bytes;
}

std::vector<TranscriptEntry> Transcript::Entries() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return {entries_.begin(), entries_.end()};
}

void Transcript::Clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    firstId_ += entries_.size();
    entries_.clear();
}

int Transcript::CountLocked(const std::string& command) const {
    return static_cast<int>(std::count_if(entries_.begin(), entries_.end(),
                                          [&](const TranscriptEntry& e) { return e.command == command; }));
}

int Transcript::Count(const std::string& command) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return CountLocked(command);
}

bool Transcript::WaitForCount(const std::string& command, int n, int timeoutMs) const {
    std::unique_lock<std::mutex> lock(mutex_);
    // The count is checked before any sleep, so a count already reached returns at once and a
    // negative timeout amounts to one check. Entries dropped or cleared no longer count.
    return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs),
                             [&] { return CountLocked(command) >= n; });
}

bool Transcript::SetFile(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (file_.is_open()) file_.close();
    if (path.empty()) return true;
    file_.open(path, std::ios::out | std::ios::app);
    return file_.is_open();
}

}  // namespace sim
