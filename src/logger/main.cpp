// multavi-log: readings from a bench meter without a window, for unattended runs under a
// service manager or on a terminal.
#include <cstdio>

#include "logger_options.h"
#include "logger_run.h"
#include "test_environment.h"

#ifndef MULTAVI_VERSION
#define MULTAVI_VERSION "0"
#endif

int main(int argc, char** argv) {
    const ParsedOptions parsed = ParseLoggerOptions(argc, argv);
    switch (parsed.action) {
    case ParsedOptions::Action::Help: std::fputs(LoggerUsage().c_str(), stdout); return kExitClean;
    case ParsedOptions::Action::Version: std::printf("multavi-log %s\n", MULTAVI_VERSION); return kExitClean;
    case ParsedOptions::Action::Error:
        std::fprintf(stderr, "multavi-log: %s\n", parsed.error.c_str());
        return kExitBadOptions;
    case ParsedOptions::Action::Run: break;
    }
    ApplyTestEnvironment();
    return RunLogger(parsed.options);
}
