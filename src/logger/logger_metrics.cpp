/*
 * Keeps the running counters and the latest value of each function, and renders them as a page of
 * Prometheus text. Queried and Reading change the figures during the run; Render formats them on
 * request. The three share one mutex, so a page can be asked for from another thread while
 * readings go on. The figures of the process are not stored: each Render reads them afresh from
 * the system.
 */
#include "logger_metrics.h"

#include <sys/resource.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// Upper bounds of the query-duration histogram, in seconds: a USB query takes well under
// 5 ms, a LAN one with its pause about 0.3 s, a silent meter's the link's time-out.
constexpr std::array kBuckets{0.005, 0.01, 0.025, 0.05, 0.1, 0.25, 0.5, 1.0, 2.5, 5.0, 10.0};

// A backslash or a quote gets a backslash in front, and a line feed becomes a backslash and an n.
// Without this a meter name holding a quote would end the label early and spoil the line.
std::string Label(const std::string& value) {
    std::string out;
    for (const char c : value) {
        if (c == '\\' || c == '"') out += '\\';
        if (c == '\n') out += "\\n";
        else out += c;
    }
    return out;
}

std::string Number(double value) {
    // The text format spells it NaN, where printf would give nan. Fifteen digits print the bound
    // 0.005 as 0.005; seventeen would show its rounding tail in the le label.
    if (std::isnan(value)) return "NaN";
    char text[40];
    std::snprintf(text, sizeof text, "%.15g", value);
    return text;
}

void Head(std::ostringstream& out, const char* name, const char* type, const char* help) {
    out << "# HELP " << name << ' ' << help << "\n# TYPE " << name << ' ' << type << '\n';
}

// The process's own figures, as Prometheus clients usually give them.
void ProcessMetrics(std::ostringstream& out) {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const double cpu = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                       static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    Head(out, "process_cpu_seconds_total", "counter", "Total user and system CPU time spent in seconds.");
    out << "process_cpu_seconds_total " << Number(cpu) << '\n';

    // The first two numbers of statm are the total and the resident size in pages; both stay 0
    // when it cannot be read.
    long pages = 0;
    long resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    const long pageSize = sysconf(_SC_PAGESIZE);
    Head(out, "process_resident_memory_bytes", "gauge", "Resident memory size in bytes.");
    out << "process_resident_memory_bytes " << resident * pageSize << '\n';
    Head(out, "process_virtual_memory_bytes", "gauge", "Virtual memory size in bytes.");
    out << "process_virtual_memory_bytes " << pages * pageSize << '\n';

    std::error_code ec;
    long fds = 0;
    for (auto it = std::filesystem::directory_iterator("/proc/self/fd", ec); !ec && it != decltype(it)(); ++it) ++fds;
    Head(out, "process_open_fds", "gauge", "Number of open file descriptors.");
    out << "process_open_fds " << fds << '\n';
    rlimit limit{};
    getrlimit(RLIMIT_NOFILE, &limit);
    Head(out, "process_max_fds", "gauge", "Maximum number of open file descriptors.");
    out << "process_max_fds " << limit.rlim_cur << '\n';

    // The start: field 22 of /proc/self/stat, in clock ticks after the boot of /proc/stat.
    std::string stat;
    std::getline(std::ifstream("/proc/self/stat"), stat);
    // Field 2 is the command name in parentheses and may itself hold blanks or parentheses, so
    // counting starts after the last one. Skipping it and the blank behind it makes the first word
    // read field 3, and the loop ends with field 22 in field.
    std::istringstream fields(stat.substr(stat.rfind(')') + 2));
    std::string field;
    for (int i = 3; i <= 22 && fields >> field; ++i) {
    }
    std::ifstream boot("/proc/stat");
    double bootTime = 0;
    for (std::string word; boot >> word;) {
        if (word == "btime") {
            boot >> bootTime;
            break;
        }
    }
    Head(out, "process_start_time_seconds", "gauge", "Start time of the process since unix epoch in seconds.");
    // With a boot time of 1000 s, 250 ticks and 100 ticks per second the result is 1002.5.
    out << "process_start_time_seconds "
        << Number(bootTime + std::strtod(field.c_str(), nullptr) / static_cast<double>(sysconf(_SC_CLK_TCK))) << '\n';
}

}  // namespace

LoggerMetrics::LoggerMetrics(std::string meter) : meter_(std::move(meter)), buckets_(kBuckets.size(), 0) {}

void LoggerMetrics::Queried(double seconds, bool answered) {
    const std::lock_guard lock(mutex_);
    ++queries_;
    querySeconds_ += seconds;
    // The buckets are cumulative: a query of 0.3 s counts in 0.5 and in each larger bound, five in
    // all. One of 12 s fits none and shows only in the +Inf line, which Render takes from
    // queries_. Unanswered queries count here too.
    for (std::size_t i = 0; i < kBuckets.size(); ++i) {
        if (seconds <= kBuckets[i]) ++buckets_[i];
    }
    up_ = answered;
    if (!answered) ++queryErrors_;
}

// A null value marks an overload or an open input. The key holds the unit as well, so a function
// read in two units keeps two gauges.
void LoggerMetrics::Reading(const std::string& function, const std::string& unit, const double* value) {
    const std::lock_guard lock(mutex_);
    ++readings_;
    if (value == nullptr) ++overloads_;
    // An overload has no number: the gauge says so rather than keep the last one.
    latest_[{function, unit}] = value != nullptr ? *value : NAN;
}

std::string LoggerMetrics::Render() const {
    std::ostringstream out;
    const std::string meter = "meter=\"" + Label(meter_) + "\"";
    {
        // One lock over all these lines keeps them consistent with each other, for example the
        // +Inf bucket with the count. It ends before the queue depth callback and the system
        // reads, so that these do not hold up the run.
        const std::lock_guard lock(mutex_);
        Head(out, "multavi_reading", "gauge", "The latest reading of each function, in its base unit.");
        for (const auto& [key, value] : latest_)
            out << "multavi_reading{" << meter << ",function=\"" << Label(key.first) << "\",unit=\""
                << Label(key.second) << "\"} " << Number(value) << '\n';
        Head(out, "multavi_readings_total", "counter", "Readings taken (one per function of a reading).");
        out << "multavi_readings_total{" << meter << "} " << readings_ << '\n';
        Head(out, "multavi_overloads_total", "counter", "Readings the meter could not measure: overload or open.");
        out << "multavi_overloads_total{" << meter << "} " << overloads_ << '\n';
        Head(out, "multavi_query_errors_total", "counter", "Queries the meter did not answer.");
        out << "multavi_query_errors_total{" << meter << "} " << queryErrors_ << '\n';
        Head(out, "multavi_meter_up", "gauge", "1 while the meter answers, 0 while it is silent.");
        out << "multavi_meter_up{" << meter << "} " << (up_ ? 1 : 0) << '\n';
        Head(out, "multavi_query_duration_seconds", "histogram", "Time a reading's query takes.");
        for (std::size_t i = 0; i < kBuckets.size(); ++i)
            out << "multavi_query_duration_seconds_bucket{" << meter << ",le=\"" << Number(kBuckets[i]) << "\"} "
                << buckets_[i] << '\n';
        out << "multavi_query_duration_seconds_bucket{" << meter << ",le=\"+Inf\"} " << queries_ << '\n';
        out << "multavi_query_duration_seconds_sum{" << meter << "} " << Number(querySeconds_) << '\n';
        out << "multavi_query_duration_seconds_count{" << meter << "} " << queries_ << '\n';
    }
    Head(out, "multavi_mqtt_queue_depth", "gauge", "Readings waiting for the MQTT broker.");
    // Without a callback the depth is 0. The callback is read without the lock, so it must be set
    // before another thread renders.
    out << "multavi_mqtt_queue_depth{" << meter << "} " << (queueDepth_ ? queueDepth_() : 0) << '\n';
    ProcessMetrics(out);
    return out.str();
}
