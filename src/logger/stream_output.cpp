// --format jsonl|csv: one reading per line on standard output, for a metrics collector.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <regex>

#include "reading_output.h"
#include "record/file/record_format.h"
#include "record/reading_rules.h"

std::string StreamTimestamp() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    tm utc{};
    gmtime_r(&now.tv_sec, &utc);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                  utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(now.tv_nsec / 1'000'000));
    return text;
}

namespace {

// A value as a JSON number: the meter's text when it is one already ("-1.203400E-02"),
// otherwise its number ("+1.5" -> 1.5); nullopt when it is no finite number.
std::optional<std::string> JsonNumber(const std::string& text) {
    static const std::regex kJsonNumber(R"(-?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?)");
    if (std::regex_match(text, kJsonNumber)) return text;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (text.empty() || *end != '\0' || !std::isfinite(value)) return std::nullopt;
    char number[40];
    std::snprintf(number, sizeof number, "%.17g", value);
    return std::string(number);
}

}  // namespace

std::vector<std::string> StreamLines(LoggerFormat format, const std::string& reply, const ReadingContext& context) {
    const std::optional<ReadingValues> reading =
        NormaliseReading(reply, context.dual, context.linkKind, context.modelClass, false);
    if (!reading) return {};
    const std::vector<std::string> columns =
        RecordColumns(*reading, context.function, context.dual, context.secondaryName, false);
    const std::string& time = context.time;
    std::vector<std::string> lines;
    char line[256];
    for (std::size_t c = 0; c < columns.size(); ++c) {
        if (columns[c] == kEmptyColumn) continue;
        const std::optional<std::string> value = JsonNumber(columns[c]);
        if (!value) continue;
        const char* name = RecordColumnName(static_cast<int>(c));
        const char* unit = RecordColumnUnit(static_cast<int>(c));
        if (format == LoggerFormat::Jsonl)
            std::snprintf(line, sizeof line, "{\"time\":\"%s\",\"function\":\"%s\",\"value\":%s,\"unit\":\"%s\"}\n",
                          time.c_str(), name, value->c_str(), unit);
        else std::snprintf(line, sizeof line, "%s,%s,%s,%s\n", time.c_str(), name, value->c_str(), unit);
        lines.emplace_back(line);
    }
    return lines;
}

namespace {

class StreamOutput : public ReadingOutput {
public:
    explicit StreamOutput(LoggerFormat format) : format_(format) {
        if (format_ == LoggerFormat::Csv) std::fputs("time,function,value,unit\n", stdout);
    }

    bool Take(const std::string& reply, const ReadingContext& context) override {
        for (const std::string& line : StreamLines(format_, reply, context)) std::fputs(line.c_str(), stdout);
        if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
            std::fputs("multavi-log: cannot write to standard output\n", stderr);
            return false;
        }
        return true;
    }

    int Finish() override { return std::fflush(stdout) == 0 ? 0 : 1; }

private:
    LoggerFormat format_;
};

}  // namespace

std::unique_ptr<ReadingOutput> MakeStreamOutput(const LoggerOptions& options) {
    return std::make_unique<StreamOutput>(options.format);
}
