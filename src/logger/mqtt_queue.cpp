/*
 * Keeps messages in a deque under one mutex, each passing from waiting (mid below 0) to handed out
 * to acknowledged. Entries leave only at the front, so the sequence numbers in the deque have no
 * gaps and Handed can work out an entry's index.
 */
#include "mqtt_queue.h"

void MqttQueue::Push(std::string payload) {
    const std::lock_guard lock(mutex_);
    if (entries_.size() >= capacity_) {
        entries_.pop_front();
        ++dropped_;
    }
    entries_.push_back({.seq = nextSeq_++, .payload = std::move(payload)});
}

std::optional<MqttQueue::Next> MqttQueue::NextToHand(std::size_t window) {
    const std::lock_guard lock(mutex_);
    std::size_t unacknowledged = 0;
    for (const Entry& e : entries_) {
        if (e.acknowledged) continue;
        // The first waiting entry settles it: with 16 unacknowledged before it and a window of 16
        // it is held back.
        if (e.mid < 0) return unacknowledged < window ? std::optional<Next>(Next{e.seq, e.payload}) : std::nullopt;
        ++unacknowledged;
    }
    return std::nullopt;
}

void MqttQueue::Handed(std::uint64_t seq, int mid) {
    const std::lock_guard lock(mutex_);
    // The entry may have been dropped meanwhile by a full queue.
    if (entries_.empty() || seq < entries_.front().seq) return;
    // With 7 at the front, number 9 is at index 2.
    const std::uint64_t at = seq - entries_.front().seq;
    if (at < entries_.size()) entries_[at].mid = mid;
}

void MqttQueue::Acknowledged(int mid) {
    const std::lock_guard lock(mutex_);
    for (Entry& e : entries_) {
        if (e.mid == mid && !e.acknowledged) {
            // Only marked: an entry acknowledged early stays until those before it have gone.
            e.acknowledged = true;
            break;
        }
        if (e.mid < 0 && !e.acknowledged) break;  // handed-out entries come first
    }
    PopAcknowledged();
}

void MqttQueue::ConnectionLost() {
    const std::lock_guard lock(mutex_);
    for (Entry& e : entries_) {
        if (!e.acknowledged) e.mid = -1;
    }
}

void MqttQueue::PopAcknowledged() {
    while (!entries_.empty() && entries_.front().acknowledged) entries_.pop_front();
}

std::size_t MqttQueue::Depth() const {
    const std::lock_guard lock(mutex_);
    return entries_.size();
}

std::uint64_t MqttQueue::Dropped() const {
    const std::lock_guard lock(mutex_);
    return dropped_;
}
