// --format jsonl|csv: one reading per line on standard output, for a metrics collector.
#include <strings.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <regex>

#include "common/codes.h"
#include "reading_output.h"
#include "record/file/record_format.h"
#include "record/reading_rules.h"

// Reads the clock once, so that the seconds and the fraction belong to one instant. The fraction
// is cut, not rounded: 999,999,999 ns gives .999, never a fourth digit.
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

// The meter's number for a reading beyond its range; a display shows "overload" for it,
// or "OPEN" on Res.
constexpr double kOverflowNumber = 9.9e37;

// Takes off spaces only, no tabs or line ends. A text of nothing but spaces has to return early,
// because substr throws when its start is npos.
std::string Trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The value of a column: the meter's text when it is a JSON number already
// ("-1.203400E-02"), otherwise its number ("+1.5" -> 1.5); nullopt when it is neither a
// finite number nor a word or number of overload or open.
std::optional<StreamValue> ValueOf(const std::string& text, int column) {
    const std::string word = Trimmed(text);
    if (strcasecmp(word.c_str(), "overload") == 0) return StreamValue{"", "overload"};
    if (strcasecmp(word.c_str(), "open") == 0) return StreamValue{"", "open"};
    char* end = nullptr;
    // strtod stops at the first character it cannot use, so the *end test refuses "1.5 V". It also
    // reads "nan" and "inf", which JSON cannot write as numbers; isfinite keeps them out.
    const double value = std::strtod(text.c_str(), &end);
    if (text.empty() || *end != '\0' || !std::isfinite(value)) return std::nullopt;
    if (std::fabs(value) >= kOverflowNumber)
        return StreamValue{"", column == RecordColumnOf(function_code::Res, false) ? "open" : "overload"};
    // Compiled once, on the first call. strtod takes forms that JSON forbids, such as "+1.5", ".5"
    // and "007"; they fail this pattern and are written anew from the double.
    static const std::regex kJsonNumber(R"(-?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?)");
    if (std::regex_match(text, kJsonNumber)) return StreamValue{text, nullptr};
    char number[40];
    // 17 significant digits bring back the same double, at the price of looks: "+0.1" becomes
    // 0.10000000000000001.
    std::snprintf(number, sizeof number, "%.17g", value);
    return StreamValue{number, nullptr};
}

class StreamOutput : public ReadingOutput {
public:
    explicit StreamOutput(LoggerFormat format) : format_(format) {
        if (format_ == LoggerFormat::Csv) std::fputs("time,function,value,unit,state\n", stdout);
    }

    bool Take(const std::string& reply, const ReadingContext& context) override {
        for (const StreamReading& reading : StreamReadings(reply, context))
            std::fputs(StreamLine(format_, reading).c_str(), stdout);
        // Flushed per reply, because output into a pipe or file is otherwise held back until the
        // buffer fills. ferror catches a failure of an earlier fputs, which this fflush need not
        // report.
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

std::vector<StreamReading> StreamReadings(const std::string& reply, const ReadingContext& context) {
    const std::optional<ReadingValues> reading =
        NormaliseReading(reply, context.dual, context.linkKind, context.modelClass, false);
    if (!reading) return {};
    const std::vector<std::string> columns =
        RecordColumns(*reading, context.function, context.dual, context.secondaryName, false);
    // Settled once, before the loop, so the columns of one reply carry the same time.
    const std::string time = context.time.empty() ? StreamTimestamp() : context.time;
    std::vector<StreamReading> readings;
    // c stays the column's own number even when earlier ones are skipped, since StreamLine looks
    // up name and unit by it.
    for (std::size_t c = 0; c < columns.size(); ++c) {
        if (columns[c] == kEmptyColumn) continue;
        if (std::optional<StreamValue> value = ValueOf(columns[c], static_cast<int>(c)))
            readings.push_back({.time = time, .column = static_cast<int>(c), .value = std::move(*value)});
    }
    return readings;
}

// An open Res leaves the value field empty and puts "open" in the last field of CSV; in JSON it
// gives "value":null and "state":"open". Name and unit go in unescaped, so they must hold no
// comma, quote or backslash.
std::string StreamLine(LoggerFormat format, const StreamReading& reading) {
    const std::string name = RecordColumnName(reading.column);
    const std::string unit = RecordColumnUnit(reading.column);
    const StreamValue& value = reading.value;
    if (format == LoggerFormat::Csv)
        return reading.time + "," + name + "," + value.number + "," + unit + "," + (value.state ? value.state : "") +
               "\n";
    std::string line = "{\"time\":\"" + reading.time + "\",\"function\":\"" + name +
                       "\",\"value\":" + (value.state ? "null" : value.number) + ",\"unit\":\"" + unit + "\"";
    if (value.state) line += ",\"state\":\"" + std::string(value.state) + "\"";
    return line + "}\n";
}

std::unique_ptr<ReadingOutput> MakeStreamOutput(const LoggerOptions& options) {
    return std::make_unique<StreamOutput>(options.format);
}
