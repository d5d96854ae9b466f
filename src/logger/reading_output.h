#pragma once
// Where the readings go: the record file of --out, or one line per reading on standard
// output (--format jsonl|csv).
#include <memory>
#include <string>
#include <vector>

#include "logger_options.h"

// What the meter's state says about the reading being taken.
struct ReadingContext {
    bool dual;
    int linkKind;
    int modelClass;
    int function;
    std::string secondaryName;  // the secondary function's name, for a dual reading
    std::string time;           // when it was taken, as StreamTimestamp gives it ("": now)
};

class ReadingOutput {
public:
    virtual ~ReadingOutput() = default;
    // Writes one answered reply (nothing for a rejected reading); false, with the message
    // on standard error, when the output cannot go on.
    virtual bool Take(const std::string& reply, const ReadingContext& context) = 0;
    // Finishes the output; 0 when done, 1 (with the message on standard error) when not.
    virtual int Finish() = 0;
};

// The time stamp of a stream line: UTC as 2026-12-30T07:31:02.123Z.
std::string StreamTimestamp();

// A value column as the stream gives it: a number, or the state of a reading the meter
// could not measure (which has no number, so that it cannot enter anyone's statistics).
struct StreamValue {
    std::string number;  // a JSON number; "" with a state
    const char* state;   // nullptr, "overload" or "open"
};
struct StreamReading {
    std::string time;  // as StreamTimestamp gives it
    int column;        // of the record file, which names the function and the unit
    StreamValue value;
};
// The readings of one reply: one per value column that holds one.
std::vector<StreamReading> StreamReadings(const std::string& reply, const ReadingContext& context);
// One reading as a line of a stream format (Jsonl, Csv), its line end included. What
// --format writes, for any other taker too.
std::string StreamLine(LoggerFormat format, const StreamReading& reading);

std::unique_ptr<ReadingOutput> MakeRecordOutput(const LoggerOptions& options);
std::unique_ptr<ReadingOutput> MakeStreamOutput(const LoggerOptions& options);
