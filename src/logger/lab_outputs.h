#pragma once
// What a lab sees of one logger besides its file or stream: its readings published to an
// MQTT broker and its figures on a metrics endpoint. The run loop tells it of each query
// and each reading; all of it stays off when neither --mqtt nor --metrics is given.
#include <functional>
#include <memory>
#include <string>

#include "lab_options.h"
#include "link/meter_link.h"
#include "logger_options.h"
#include "reading_output.h"

class LoggerMetrics;
class MetricsServer;
class MqttPublisher;

class LabOutputs {
public:
    // now gives the time stamp of the messages on standard error.
    LabOutputs(const LoggerOptions& options, std::function<std::string()> now);
    ~LabOutputs();

    // After the connect: names the meter (its serial number when --name is not given),
    // starts the publisher and the endpoint. False, with the message on standard error,
    // when they cannot start.
    bool Start(const MeterLink& link);
    // One query of the meter, answered or not, and its duration.
    void Queried(double seconds, bool answered);
    // One answered reply, after it went to the output.
    void Reading(const std::string& reply, const ReadingContext& context);
    // At the end of the run: the status "offline" and what is queued, within a bound.
    void Finish();

private:
    const LoggerOptions& options_;
    std::function<std::string()> now_;
    std::unique_ptr<LoggerMetrics> metrics_;
    std::unique_ptr<MetricsServer> server_;
    std::unique_ptr<MqttPublisher> publisher_;
};
