#pragma once
// The logger's figures in the Prometheus text format: the latest reading of each
// function in its base unit, counters of readings, overloads and failed queries, whether
// the meter answers, the time a query takes, the MQTT queue and the process's own.
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

class LoggerMetrics {
public:
    explicit LoggerMetrics(std::string meter);

    // One query of the meter, answered or not, and how long it took.
    void Queried(double seconds, bool answered);
    // One reading (a jsonl line); no value for an overload or an open input.
    void Reading(const std::string& function, const std::string& unit, const double* value);
    // The depth of the MQTT queue, asked for at each scrape.
    void SetQueueDepth(std::function<std::size_t()> depth) { queueDepth_ = std::move(depth); }

    std::string Render() const;

private:
    const std::string meter_;
    std::function<std::size_t()> queueDepth_;
    mutable std::mutex mutex_;
    std::map<std::pair<std::string, std::string>, double> latest_;
    std::uint64_t readings_ = 0;
    std::uint64_t overloads_ = 0;
    std::uint64_t queryErrors_ = 0;
    bool up_ = false;
    std::vector<std::uint64_t> buckets_;
    std::uint64_t queries_ = 0;
    double querySeconds_ = 0;
};
