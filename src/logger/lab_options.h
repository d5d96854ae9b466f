#pragma once
// The options that join a logger to a lab: publishing to an MQTT broker and serving
// Prometheus metrics. Parsed apart from the meter's options.
#include <cstddef>
#include <cstdint>
#include <string>

// Messages that wait for the broker when none is given by --mqtt-queue: about 50 minutes
// of readings at the shortest interval, a few MB at most.
constexpr std::size_t kDefaultMqttQueue = 10'000;

struct LabOptions {
    // --mqtt mqtt://HOST[:PORT] or mqtts://HOST[:PORT]; empty host: no publishing.
    std::string mqttHost;
    std::uint16_t mqttPort = 0;
    bool mqttTls = false;
    std::string mqttCafile;
    std::string mqttCredentials;  // the file with the user and the password
    std::string mqttTopicPrefix = "multavi/";
    std::size_t mqttQueue = kDefaultMqttQueue;
    std::string meterName;  // --name; empty: the meter's serial number
    // --metrics [ADDR:]PORT; port 0: no metrics.
    std::string metricsAddress = "127.0.0.1";
    std::uint16_t metricsPort = 0;

    bool Publishes() const { return !mqttHost.empty(); }
    bool ServesMetrics() const { return metricsPort != 0; }
};

// True when name is one of these options; each takes a value.
bool IsLabOption(const std::string& name);
// Applies one; false with *error (which never repeats a secret) when value is bad.
bool ApplyLabOption(const std::string& name, const std::string& value, LabOptions* options, std::string* error);
// Checks the options together; false with *error.
bool CheckLabOptions(const LabOptions& options, std::string* error);
// Their part of --help.
std::string LabUsage();
