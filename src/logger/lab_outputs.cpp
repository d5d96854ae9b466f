/*
 * Passes the logger's readings on to a lab, as messages for an MQTT broker and as numbers on a
 * Prometheus page. Start asks the meter who it is, derives the name used in topics and metrics,
 * and creates the outputs the options ask for. After that Queried and Reading feed whichever of
 * metrics_ and publisher_ exist; without either they do nothing. Finish stops the publisher first
 * and the metrics server second. Callbacks given to the server and to the metrics hold this
 * object's address, so it must stay in place while they can run.
 */
#include "lab_outputs.h"

#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "common/function_names.h"
#include "common/shared_state.h"
#include "logger_metrics.h"
#include "meter_connection.h"
#include "metrics_server.h"
#include "mqtt_publisher.h"
#include "record/file/record_format.h"

namespace {

// At the end, queued readings are sent for at most this long while the broker is there.
constexpr std::chrono::milliseconds kDrainLimit{2000};

// The identity the lab knows the meter by (asked again after the connect, which on a
// small model decides by "*ODN?").
constexpr PerLink<const char*> kIdentityQuery{.visa = "*IDN?", .lan = "*IDN?\n"};

// The serial number: the third field of the identity, without its spaces; characters
// a topic level cannot hold become "_".
std::string SerialNumber(const std::string& identity) {
    const std::string line = FirstLine(identity);
    std::size_t start = 0;
    // Steps over two commas: in "QVX,7150,SN1,1" start goes to 4, then 9, and the field read is
    // "SN1". With fewer than two commas there is no serial number and the result is empty.
    for (int field = 0; field < 2; ++field) {
        start = line.find(',', start);
        if (start == std::string::npos) return "";
        ++start;
    }
    // When no third comma follows, find gives npos and the count is still larger than the rest, so
    // the field runs to the end of the line.
    std::string serial = line.substr(start, line.find(',', start) - start);
    // For a field of spaces alone, npos erases everything here, and npos + 1 wraps to 0 in the
    // next line, which is valid on the empty string.
    serial.erase(0, serial.find_first_not_of(' '));
    serial.erase(serial.find_last_not_of(' ') + 1);
    for (char& c : serial) {
        // The cast keeps bytes from 0x80 up out of this test; as negative chars they would count
        // as below 0x20 and turn into "_".
        if (c == '/' || c == '+' || c == '#' || static_cast<unsigned char>(c) < 0x20) c = '_';
    }
    return serial;
}

std::string JsonString(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned char>(c));
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::string LinkText(const LoggerOptions& options) {
    switch (options.link) {
    case LoggerLink::Lan: return "lan " + LanAddressText(options);
    case LoggerLink::Serial: return "serial " + options.serialPath;
    case LoggerLink::Usb: break;
    }
    return "usb" + (options.usbResource.empty() ? std::string() : " " + options.usbResource);
}

// The user on the first line, the password on the second.
bool ReadCredentials(const std::string& path, MqttSettings* settings) {
    std::ifstream in(path);
    // A last line without a line end still counts, and an empty second line gives an empty
    // password. A file with just one line fails.
    if (!in || !std::getline(in, settings->user) || !std::getline(in, settings->password)) {
        std::fprintf(stderr, "multavi-log: cannot read a user and a password (two lines) from %s\n", path.c_str());
        return false;
    }
    for (std::string* s : {&settings->user, &settings->password}) {
        // Lines ending in CR LF keep the CR after getline, and it would otherwise become part of
        // the user or password.
        if (!s->empty() && s->back() == '\r') s->pop_back();
    }
    struct stat info {};
    if (stat(path.c_str(), &info) == 0 && (info.st_mode & S_IROTH) != 0)
        std::fprintf(stderr, "multavi-log: warning: %s can be read by every user of this computer\n", path.c_str());
    return true;
}

}  // namespace

LabOutputs::LabOutputs(const LoggerOptions& options, std::function<std::string()> now)
    : options_(options), now_(std::move(now)) {}

LabOutputs::~LabOutputs() = default;

bool LabOutputs::Start(const MeterLink& link) {
    const LabOptions& lab = options_.lab;
    // With no lab output asked for, the meter gets no extra query.
    if (!lab.Publishes() && !lab.ServesMetrics()) return true;
    const std::string identity = FirstLine(link.Query(kIdentityQuery.For(link)));
    // --name wins over the identity, so a meter that gives no usable identity can still be logged
    // under a given name.
    std::string meter = lab.meterName.empty() ? SerialNumber(identity) : lab.meterName;
    if (meter.empty()) {
        std::fprintf(stderr, "multavi-log: the meter's identity (%s) holds no serial number: name it with --name\n",
                     JsonString(identity).c_str());
        return false;
    }
    std::string error;
    if (lab.ServesMetrics()) {
        metrics_ = std::make_unique<LoggerMetrics>(meter);
        // The page is rendered from metrics_ on request, so metrics_ has to exist before the
        // server starts.
        server_ = std::make_unique<MetricsServer>([this] { return metrics_->Render(); });
        if (!server_->Start(lab.metricsAddress, lab.metricsPort, &error)) {
            std::fprintf(stderr, "multavi-log: metrics: %s\n", error.c_str());
            return false;
        }
    }
    if (!lab.Publishes()) return true;
    MqttSettings settings;
    settings.host = lab.mqttHost;
    settings.port = lab.mqttPort;
    settings.tls = lab.mqttTls;
    settings.cafile = lab.mqttCafile;
    settings.clientId = "multavi-log-" + meter;
    settings.topicBase = lab.mqttTopicPrefix + meter + "/";
    settings.queueSize = lab.mqttQueue;
    if (!lab.mqttCredentials.empty() && !ReadCredentials(lab.mqttCredentials, &settings)) return false;
    // Read once, so the test for None and the name in the text below speak of the same function.
    // The info text is a snapshot taken at start.
    const int function = CurrentFunction.load();
    settings.info =
        "{\"meter\":" + JsonString(meter) + ",\"identity\":" + JsonString(identity) +
        ",\"link\":" + JsonString(LinkText(options_)) + ",\"model_class\":" + std::to_string(ModelClass.load()) +
        ",\"function\":" +
        (function == function_code::None ? std::string("null") : JsonString(std::string(FunctionName(function)))) + "}";
    publisher_ = std::make_unique<MqttPublisher>(std::move(settings), now_);
    if (!publisher_->Start(&error)) {
        std::fprintf(stderr, "multavi-log: MQTT: %s\n", error.c_str());
        return false;
    }
    // Set after the publisher has started, because the callback goes through publisher_ whenever
    // the depth is wanted.
    if (metrics_) metrics_->SetQueueDepth([this] { return publisher_->QueueDepth(); });
    return true;
}

void LabOutputs::Queried(double seconds, bool answered) {
    if (metrics_) metrics_->Queried(seconds, answered);
}

void LabOutputs::Reading(const std::string& reply, const ReadingContext& context) {
    if (!metrics_ && !publisher_) return;
    // One reply can yield several readings; each updates the metrics and becomes a message of its
    // own.
    for (const StreamReading& reading : StreamReadings(reply, context)) {
        if (metrics_) {
            const double value = std::strtod(reading.value.number.c_str(), nullptr);
            // A reading with a state has no usable number, so nullptr is passed in place of the
            // value strtod returned.
            metrics_->Reading(RecordColumnName(reading.column), RecordColumnUnit(reading.column),
                              reading.value.state == nullptr ? &value : nullptr);
        }
        if (publisher_) {
            std::string line = StreamLine(LoggerFormat::Jsonl, reading);
            line.pop_back();  // the message is the line without its line end
            publisher_->Publish(std::move(line));
        }
    }
}

void LabOutputs::Finish() {
    // Waits up to kDrainLimit for queued messages while the metrics page can still be served.
    // publisher_ is stopped but kept, since the queue depth callback still refers to it.
    if (publisher_) publisher_->Stop(kDrainLimit);
    server_.reset();
}
