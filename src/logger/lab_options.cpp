/*
 * Turns the lab options of the command line into a LabOptions and refuses values that could not
 * work later. IsLabOption tells whether a name belongs here, ApplyLabOption then parses one value
 * at a time, and CheckLabOptions looks at the combination. That last check has to wait until the
 * options have all been applied, because --mqtt may come after the options that depend on it.
 * Failures are reported through the bool result and a message in *error; nothing is printed here.
 */
#include "lab_options.h"

#include "option_numbers.h"

namespace {

// A topic level may hold neither a separator nor a wildcard.
bool IsTopicLevel(const std::string& text) {
    // The NUL needs its own search: the list given to find_first_of is a C string and ends at its
    // first NUL.
    return !text.empty() && text.find_first_of("/+#") == std::string::npos && text.find('\0') == std::string::npos;
}

bool ParseMqttUrl(const std::string& url, LabOptions* o, std::string* error) {
    const std::size_t scheme = url.find("://");
    // Without "://" the kind is empty and refused just below, so scheme + 3 is computed from a
    // found position.
    const std::string kind = scheme == std::string::npos ? std::string() : url.substr(0, scheme);
    if (kind != "mqtt" && kind != "mqtts") {
        *error = "--mqtt needs mqtt://HOST[:PORT] or mqtts://HOST[:PORT]";
        return false;
    }
    std::string rest = url.substr(scheme + 3);
    // The URL is never echoed: it may hold a password someone put there.
    if (rest.find('@') != std::string::npos) {
        *error = "--mqtt takes no user or password; give them in the file of --mqtt-credentials";
        return false;
    }
    if (!rest.empty() && rest.back() == '/') rest.pop_back();
    std::string host = rest;
    std::uint16_t port = kind == "mqtts" ? 8883 : 1883;
    if (const std::size_t colon = rest.rfind(':'); colon != std::string::npos) {
        host = rest.substr(0, colon);
        if (!ParsePort(rest.substr(colon + 1), &port)) {
            *error = "--mqtt: the port must be a number from 1 to 65535";
            return false;
        }
    }
    if (host.empty() || host.find_first_of("/?# ") != std::string::npos) {
        *error = "--mqtt needs a host name or address: mqtt://HOST[:PORT]";
        return false;
    }
    // Stored after the last check, so a refused URL leaves the earlier host, port and TLS choice
    // as they were.
    o->mqttHost = host;
    o->mqttPort = port;
    o->mqttTls = kind == "mqtts";
    return true;
}

bool ParseMetrics(const std::string& value, LabOptions* o, std::string* error) {
    std::string address = "127.0.0.1";
    std::string port = value;
    if (const std::size_t colon = value.rfind(':'); colon != std::string::npos) {
        address = value.substr(0, colon);
        port = value.substr(colon + 1);
        if (!IsIpv4Address(address)) {
            *error = "--metrics needs [A.B.C.D:]PORT, not \"" + value + "\"";
            return false;
        }
    }
    if (!ParsePort(port, &o->metricsPort)) {
        *error = "--metrics needs [A.B.C.D:]PORT with a port from 1 to 65535, not \"" + value + "\"";
        return false;
    }
    o->metricsAddress = address;
    return true;
}

}  // namespace

bool IsLabOption(const std::string& name) {
    // Keep this list in step with ApplyLabOption, whose last branch takes any name it has not
    // matched before as a file option.
    return name == "--mqtt" || name == "--mqtt-cafile" || name == "--mqtt-credentials" || name == "--mqtt-topic" ||
           name == "--mqtt-queue" || name == "--name" || name == "--metrics";
}

bool ApplyLabOption(const std::string& name, const std::string& value, LabOptions* o, std::string* error) {
    if (name == "--mqtt") return ParseMqttUrl(value, o, error);
    if (name == "--metrics") return ParseMetrics(value, o, error);
    if (name == "--mqtt-queue") {
        long long size = 0;
        // The range is checked on the signed number: -1 cast to std::size_t first would become a
        // huge queue size.
        if (!ParseInteger(value, &size) || size < 1 || size > 10'000'000) {
            *error = "--mqtt-queue must be a number of messages from 1 to 10000000, not \"" + value + "\"";
            return false;
        }
        o->mqttQueue = static_cast<std::size_t>(size);
        return true;
    }
    if (name == "--name") {
        if (!IsTopicLevel(value)) {
            *error = "--name must be a non-empty word without /, + or #, not \"" + value + "\"";
            return false;
        }
        o->meterName = value;
        return true;
    }
    if (name == "--mqtt-topic") {
        // A slash is allowed here, unlike in --name, because the prefix may span several topic
        // levels.
        if (value.find_first_of("+#") != std::string::npos || value.find('\0') != std::string::npos) {
            *error = "--mqtt-topic must hold no wildcard (+ or #), not \"" + value + "\"";
            return false;
        }
        // The meter's name is appended directly, so the prefix must end in a slash: "lab" becomes
        // "lab/" and "lab/" stays. An empty prefix stays empty, and the topics then begin with the
        // meter's name.
        o->mqttTopicPrefix = value.empty() || value.back() == '/' ? value : value + "/";
        return true;
    }
    // What remains is --mqtt-cafile and --mqtt-credentials. Only an empty name is refused; the
    // file itself is not opened here.
    if (value.empty()) {
        *error = name + " needs a file name";
        return false;
    }
    (name == "--mqtt-cafile" ? o->mqttCafile : o->mqttCredentials) = value;
    return true;
}

bool CheckLabOptions(const LabOptions& o, std::string* error) {
    // An option counts as given when its value differs from the default, so "multavi/" here must
    // stay equal to the initial value in LabOptions.
    if (!o.Publishes() && (!o.mqttCafile.empty() || !o.mqttCredentials.empty() || o.mqttQueue != kDefaultMqttQueue ||
                           o.mqttTopicPrefix != "multavi/")) {
        *error = "--mqtt-cafile, --mqtt-credentials, --mqtt-topic and --mqtt-queue need --mqtt";
        return false;
    }
    if (!o.mqttCafile.empty() && !o.mqttTls) {
        *error = "--mqtt-cafile needs an mqtts:// broker";
        return false;
    }
    return true;
}

std::string LabUsage() {
    // The ports, the prefix, the queue size and the metrics address are repeated here as text;
    // change them together with the defaults in the code.
    return "In a lab:\n"
           "  --name NAME          the meter's name in topics and metrics (default: its serial number)\n"
           "  --mqtt URL           publish each reading to mqtt://HOST[:PORT] (1883) or mqtts://HOST[:PORT]\n"
           "                       (8883) as PREFIXNAME/reading, QoS 1, the jsonl line as payload;\n"
           "                       PREFIXNAME/status (online, offline) and PREFIXNAME/info are retained\n"
           "    --mqtt-topic PREFIX  the topics' prefix (default multavi/)\n"
           "    --mqtt-credentials FILE  the user on its first line, the password on its second\n"
           "    --mqtt-cafile FILE   the certificates that sign an mqtts:// broker's\n"
           "    --mqtt-queue N       messages kept while the broker is away (default 10000; when\n"
           "                         full the oldest is dropped and counted)\n"
           "  --metrics [ADDR:]PORT  Prometheus metrics on http://ADDR:PORT/metrics (ADDR 127.0.0.1)\n";
}
