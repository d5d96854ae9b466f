#include "message_reader.h"

#include <algorithm>
#include <chrono>
#include <cstring>

namespace visa {
namespace {

using Clock = std::chrono::steady_clock;

// The one deadline of a read.
class Deadline {
public:
    explicit Deadline(unsigned timeoutMs)
        : infinite_(timeoutMs == VI_TMO_INFINITE), end_(Clock::now() + std::chrono::milliseconds(timeoutMs)) {}

    // Whole milliseconds still left, rounded up so a wait never ends just short of the
    // deadline; 0 once it has passed.
    unsigned LeftMs() const {
        if (infinite_) return VI_TMO_INFINITE;
        const auto left = end_ - Clock::now();
        if (left <= Clock::duration::zero()) return 0;
        return static_cast<unsigned>(std::chrono::ceil<std::chrono::milliseconds>(left).count());
    }

private:
    bool infinite_;
    Clock::time_point end_;
};

constexpr std::size_t kStreamChunk = 4096;

}  // namespace

ViStatus MessageReader::Read(char* buf, ViUInt32 count, ViUInt32* retCount, const ReadRules& rules,
                             const ReadSome& readSome) {
    *retCount = 0;
    const Deadline deadline(rules.timeoutMs);
    bool messageEnded = false;
    for (bool first = true;; first = false) {
        if (TakePending(buf, count, retCount, rules)) return VI_SUCCESS_TERM_CHAR;
        if (messageEnded && pending_.empty()) return VI_SUCCESS;
        if (*retCount >= count) return VI_SUCCESS_MAX_CNT;
        // A read with no time left still looks once at what is already there.
        const unsigned left = deadline.LeftMs();
        if (left == 0 && !first) return VI_ERROR_TMO;
        const Arrival arrival = Fetch(count - *retCount, left, rules, readSome);
        if (arrival.status < VI_SUCCESS) return arrival.status;
        if (arrival.count == 0 && !arrival.endOfMessage) return VI_ERROR_TMO;  // no progress
        messageEnded = arrival.endOfMessage;
    }
}

// Moves buffered bytes to buf, up to count or through the end character; true at the end
// character.
bool MessageReader::TakePending(char* buf, ViUInt32 count, ViUInt32* got, const ReadRules& rules) {
    if (pending_.empty()) return false;
    std::size_t take = std::min<std::size_t>(pending_.size(), count - *got);
    bool atEnd = false;
    if (rules.stopAtChar) {
        const void* hit = std::memchr(pending_.data(), rules.endChar, take);
        if (hit != nullptr) {
            take = static_cast<std::size_t>(static_cast<const char*>(hit) - pending_.data()) + 1;
            atEnd = true;
        }
    }
    std::memcpy(buf + *got, pending_.data(), take);
    pending_.erase(0, take);
    *got += static_cast<ViUInt32>(take);
    return atEnd;
}

Arrival MessageReader::Fetch(std::size_t want, unsigned waitMs, const ReadRules& rules, const ReadSome& readSome) {
    char chunk[kStreamChunk];
    const std::size_t max = rules.readAhead ? sizeof chunk : std::min(want, sizeof chunk);
    const Arrival arrival = readSome(chunk, max, waitMs);
    if (arrival.status >= VI_SUCCESS) pending_.append(chunk, arrival.count);
    return arrival;
}

}  // namespace visa
