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
// The lines of one reply in a stream format (Jsonl, Csv), each with its line end: one per
// value column that holds a reading. What --format writes, for any other taker too.
std::vector<std::string> StreamLines(LoggerFormat format, const std::string& reply, const ReadingContext& context);

std::unique_ptr<ReadingOutput> MakeRecordOutput(const LoggerOptions& options);
std::unique_ptr<ReadingOutput> MakeStreamOutput(const LoggerOptions& options);
