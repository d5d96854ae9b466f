#pragma once
// The one line on a terminal that shows how the run goes, redrawn in place.
#include <string>

class StatusLine {
public:
    // Shown only when standard error is a terminal and the readings on standard output
    // cannot reach it: they go to a file or to another terminal, not through a pipe.
    explicit StatusLine(bool readingsOnStdout);
    ~StatusLine();

    void Reading(const std::string& value);
    void Error();
    // Redraws at most about twice a second.
    void Update(bool force = false);
    // Clears the line before another message goes to standard error.
    void Clear();

private:
    bool shown_;
    long long readings_ = 0;
    long long errors_ = 0;
    std::string last_;
    double startedSeconds_;
    double drawnSeconds_ = -1;
    bool drawn_ = false;
};
