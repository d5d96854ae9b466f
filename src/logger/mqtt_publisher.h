#pragma once
// Publishes the readings to an MQTT broker (libmosquitto) from a thread of its own, so
// that neither a slow nor an absent broker ever holds up the meter loop: the loop only
// appends to a bounded queue. Each connection announces the meter with a retained
// "online" status and its retained info; the broker's last will sets "offline".
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "mqtt_queue.h"

struct mosquitto;

struct MqttSettings {
    std::string host;
    std::uint16_t port = 1883;
    bool tls = false;
    std::string cafile;  // empty: the system's certificates
    std::string user;    // empty: no login
    std::string password;
    std::string clientId;
    std::string topicBase;  // "multavi/<meter>/"
    std::string info;       // the retained info message
    std::size_t queueSize = 0;
};

class MqttPublisher {
public:
    // now gives the time stamp of the messages on standard error.
    MqttPublisher(MqttSettings settings, std::function<std::string()> now);
    ~MqttPublisher();
    MqttPublisher(const MqttPublisher&) = delete;
    MqttPublisher& operator=(const MqttPublisher&) = delete;

    // Starts the thread; false with *error when libmosquitto refuses the settings.
    bool Start(std::string* error);
    // Queues one reading; never waits.
    void Publish(std::string payload);
    // Sets the status "offline", sends what is queued while the broker is there (for at
    // most drainLimit), says on standard error what was not delivered, and disconnects.
    void Stop(std::chrono::milliseconds drainLimit);

    std::size_t QueueDepth() const { return queue_.Depth(); }
    std::uint64_t Dropped() const { return queue_.Dropped(); }

private:
    void Run();
    bool Session(mosquitto* mosq);
    bool Connect(mosquitto* mosq);
    void Drain(mosquitto* mosq);
    bool Step(mosquitto* mosq);
    bool WaitOrStop(std::chrono::milliseconds delay);
    void HandOut(mosquitto* mosq);
    void PublishRetained(mosquitto* mosq, const std::string& topic, const std::string& payload, int* mid);
    void SaidGone(const std::string& reason);
    void OnConnect(mosquitto* mosq, int rc);
    void OnPublish(int mid);
    void Wake();
    void ClearWake();  // after the wake descriptor became readable

    const MqttSettings settings_;
    const std::function<std::string()> now_;
    MqttQueue queue_;
    int wakeFd_ = -1;
    std::thread thread_;
    std::atomic<bool> stopping_{false};
    std::chrono::steady_clock::time_point drainUntil_;

    // The publisher thread's own state.
    bool connected_ = false;
    bool sessionOver_ = false;
    bool disconnecting_ = false;
    bool saidGone_ = false;  // the broker's absence was reported and not yet its return
    int offlineMid_ = -1;
    bool offlineAcknowledged_ = false;
    std::uint64_t droppedAtGone_ = 0;
};
