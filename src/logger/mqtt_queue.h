#pragma once
// The readings that wait for the broker: a bounded queue in the order taken. The meter
// loop only appends (never waiting for the broker); the publisher hands messages out in
// order, a few at a time, and removes each once the broker has acknowledged it. When the
// queue is full the oldest message is dropped and counted.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>

class MqttQueue {
public:
    explicit MqttQueue(std::size_t capacity) : capacity_(capacity) {}

    // Appends a message; drops the oldest when full.
    void Push(std::string payload);

    // The oldest message not yet handed out, when fewer than window are unacknowledged;
    // its sequence number is then passed to Handed with the broker's message id.
    struct Next {
        std::uint64_t seq;
        std::string payload;
    };
    std::optional<Next> NextToHand(std::size_t window);
    void Handed(std::uint64_t seq, int mid);
    // The broker acknowledged mid: its message leaves the queue.
    void Acknowledged(int mid);
    // The connection ended: what was handed out and not acknowledged is handed out again,
    // in order, on the next one.
    void ConnectionLost();

    std::size_t Depth() const;
    std::uint64_t Dropped() const;

private:
    struct Entry {
        std::uint64_t seq;
        std::string payload;
        int mid = -1;  // the broker's message id once handed out
        bool acknowledged = false;
    };
    void PopAcknowledged();

    const std::size_t capacity_;
    mutable std::mutex mutex_;
    std::deque<Entry> entries_;
    std::uint64_t nextSeq_ = 0;
    std::uint64_t dropped_ = 0;
};
