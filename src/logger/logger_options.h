#pragma once
// The command line of multavi-log.
#include <cstdint>
#include <string>

#include "common/codes.h"
#include "lab_options.h"

enum class LoggerLink { Usb, Serial, Lan };
enum class LoggerFormat { Record, Jsonl, Csv };

struct LoggerOptions {
    LoggerLink link = LoggerLink::Usb;
    std::string lanAddress;
    std::uint16_t lanPort = 0;  // 0: the meter's port, 3000
    std::string serialPath;
    std::string usbResource;  // "": the first meter the USB scan finds
    // Serial line parameters as positions in the link's tables; -1: the connection
    // dialog's default (115200 baud, 8 data bits, no parity, one stop bit).
    int baudIndex = -1;
    int dataBitsIndex = -1;
    int parityIndex = -1;
    int stopBitsIndex = -1;
    int intervalMs = 300;
    long long count = 0;                 // 0: until stopped
    long long durationMs = 0;            // 0: until stopped; else the readings end this long after the first
    int function = function_code::None;  // None: the meter stays on its function
    LoggerFormat format = LoggerFormat::Jsonl;
    std::string outPath;  // the record file (format Record)
    bool decimalComma = false;
    std::string tracePath;
    LabOptions lab;
};

struct ParsedOptions {
    enum class Action { Run, Help, Version, Error } action = Action::Run;
    LoggerOptions options;
    std::string error;  // for Error: one line, without the program name
};

ParsedOptions ParseLoggerOptions(int argc, const char* const* argv);

// The --help text.
std::string LoggerUsage();

// The shortest interval the record settings allow.
constexpr int kMinIntervalMs = 300;
