#pragma once
// Reads a wire trace back, line by line, for the tests that check what it recorded.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "link/wire_trace.h"

namespace trace_test {

// One line; sent and received as the file holds them (escaped).
struct TraceLine {
    std::string link;
    std::string operation;
    std::string flag;  // "" when the reconnect flag was 1
    bool hasSent = false;
    std::string sent;
    bool hasReceived = false;
    std::string received;
};

// Every line of the file; a line that is not of the trace's form fails the test.
inline std::vector<TraceLine> ReadTrace(const std::string& path) {
    static const std::regex kLine(R"re(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{6}Z (\S+) (\S+) \d+\.\d{3}ms( flag=-?\d+)?)re"
                                  R"re(( sent="((?:[^"\\]|\\.)*)")?( received="((?:[^"\\]|\\.)*)")?)re");
    std::vector<TraceLine> lines;
    std::ifstream in(path);
    std::string text;
    while (std::getline(in, text)) {
        std::smatch m;
        if (!std::regex_match(text, m, kLine)) {
            ADD_FAILURE() << "not a trace line: " << text;
            continue;
        }
        TraceLine line;
        line.link = m[1];
        line.operation = m[2];
        line.flag = m[3].matched ? std::string(m[3]).substr(6) : "";
        line.hasSent = m[4].matched;
        line.sent = m[5];
        line.hasReceived = m[6].matched;
        line.received = m[7];
        lines.push_back(line);
    }
    return lines;
}

// A fresh file name under the test's temporary directory.
inline std::string TracePath(const std::string& name) {
    return ::testing::TempDir() + name + "_" + std::to_string(getpid()) + ".trace";
}

// Traces into a fresh file while it lives.
class TraceFile {
public:
    explicit TraceFile(const std::string& name) : path(TracePath(name)) {
        std::remove(path.c_str());
        EXPECT_TRUE(SetWireTraceFile(path));
    }
    ~TraceFile() {
        SetWireTraceFile("");
        std::remove(path.c_str());
    }
    TraceFile(const TraceFile&) = delete;
    TraceFile& operator=(const TraceFile&) = delete;

    // Ends the trace and reads what it holds.
    std::vector<TraceLine> Stop() {
        SetWireTraceFile("");
        return ReadTrace(path);
    }

    const std::string path;
};

}  // namespace trace_test
