#pragma once
// multavi-log started as a child process against the simulated meter on one link, its
// standard output and error in files of a fresh directory.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <termios.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "sim/simulator.h"
#include "support/child_process.h"

namespace logger_test {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Data lines of a record file: the time stamp, then the value columns.
inline const std::string kRecordTimestamp = R"(\d{4}/\d\d/\d\d->\d\d:\d\d:\d\d\.\d{3})";
inline const std::string kSingleHeader =
    "Date/Time\tDCV(V)\tACV(V)\tDCI(A)\tACI(A)\tFreq(Hz)\tPeriod(s)\tRes(ohm)\tCap(F)\tTemp(K)\tDiode(V)\r\n";

// A pseudo-terminal in raw mode standing in for the user's terminal.
class Terminal {
public:
    Terminal() {
        master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        EXPECT_GE(master_, 0);
        EXPECT_EQ(grantpt(master_), 0);
        EXPECT_EQ(unlockpt(master_), 0);
        path_ = ptsname(master_);
        slave_ = open(path_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
        termios raw{};
        tcgetattr(slave_, &raw);
        cfmakeraw(&raw);
        tcsetattr(slave_, TCSANOW, &raw);
    }
    ~Terminal() {
        if (slave_ >= 0) close(slave_);
        close(master_);
    }
    int Fd() const { return slave_; }
    const std::string& Path() const { return path_; }
    // Everything the terminal received; once the programs writing to it have ended.
    std::string Received() {
        if (slave_ >= 0) close(slave_);
        slave_ = -1;
        std::string bytes;
        char buf[4096];
        for (ssize_t n; (n = read(master_, buf, sizeof buf)) > 0;) bytes.append(buf, static_cast<std::size_t>(n));
        return bytes;
    }

private:
    int master_ = -1;
    int slave_ = -1;
    std::string path_;
};

class LoggerFixture {
public:
    LoggerFixture() {
        char pattern[] = "/tmp/multavi-log-test-XXXXXX";
        dir = mkdtemp(pattern);
        sim.SetNoise(0);
    }
    ~LoggerFixture() {
        for (pid_t pid : started_) {
            if (waitpid(pid, nullptr, WNOHANG) == 0) {
                kill(pid, SIGKILL);
                waitpid(pid, nullptr, 0);
            }
        }
        sim.Stop();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    // Starts the simulated meter on transport; the logger's meter options then name it.
    void StartMeter(sim::Transport transport) {
        transport_ = transport;
        switch (transport) {
        case sim::Transport::Tcp:
            env["MULTAVI_LOG_TEST_LAN_PORT"] = std::to_string(sim.StartTcp(0));
            meterArgs = {"--lan", "127.0.0.1"};
            break;
        case sim::Transport::Serial: meterArgs = {"--serial", sim.StartSerial()}; break;
        case sim::Transport::Usb: {
            const sim::Simulator::UsbFixture usb = sim.StartUsb((fs::path(dir) / "usb").string());
            env["MULTAVI_LOG_TEST_SYSFS"] = usb.sysfsRoot;
            env["MULTAVI_LOG_TEST_USB_DEV"] = usb.devDir;
            meterArgs = {"--usb", usb.resource};
            break;
        }
        }
    }
    sim::Transport Transport() const { return transport_; }

    // Starts multavi-log with the meter's options and args; its standard error on stderrFd
    // when one is given, its standard output to stdoutPath when one is given.
    pid_t Start(const std::vector<std::string>& args, int stderrFd = -1, const std::string& stdoutPath = {}) {
        std::vector<std::string> all{MULTAVI_LOG};
        all.insert(all.end(), meterArgs.begin(), meterArgs.end());
        all.insert(all.end(), args.begin(), args.end());
        const pid_t pid =
            child_process::Spawn(all, ErrPath(), env, stderrFd, stdoutPath.empty() ? OutPath() : fs::path(stdoutPath));
        if (pid > 0) started_.push_back(pid);
        return pid;
    }
    // Waits for the logger to end; its exit status, or -1 when it did not end in time (or
    // ended by a signal).
    int Finish(pid_t pid, std::chrono::milliseconds limit = 120s) {
        const child_process::Outcome outcome = child_process::Wait(pid, limit);
        if (outcome.timedOut || !WIFEXITED(outcome.status)) return -1;
        return WEXITSTATUS(outcome.status);
    }
    int Run(const std::vector<std::string>& args) { return Finish(Start(args)); }

    std::string Out() const { return child_process::ReadFile(OutPath()); }
    std::string Err() const { return child_process::ReadFile(ErrPath()); }
    std::string Path(const std::string& name) const { return (fs::path(dir) / name).string(); }

    // The files of the directory whose names match pattern.
    std::vector<fs::path> Files(const std::string& pattern) const {
        std::vector<fs::path> found;
        const std::regex re(pattern);
        for (const auto& entry : fs::directory_iterator(dir)) {
            if (std::regex_match(entry.path().filename().string(), re)) found.push_back(entry.path());
        }
        return found;
    }

    sim::Simulator sim;
    std::string dir;
    std::vector<std::string> meterArgs;
    child_process::EnvChanges env{{"MULTAVI_TRACE", std::nullopt}};

private:
    fs::path OutPath() const { return fs::path(dir) / "stdout"; }
    fs::path ErrPath() const { return fs::path(dir) / "stderr"; }
    sim::Transport transport_ = sim::Transport::Tcp;
    std::vector<pid_t> started_;
};

// The lines of text, each without its line end ("\r\n" or "\n"); a last line without
// one is left out (it was not written whole).
inline std::vector<std::string> CompleteLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t lf = text.find('\n'); lf != std::string::npos; lf = text.find('\n', start)) {
        std::string line = text.substr(start, lf - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        start = lf + 1;
    }
    return lines;
}

// A single-reading record line with value in column (0 DCV ... 9 Diode), "--" elsewhere.
inline std::string SingleLinePattern(int column, const std::string& value) {
    std::string pattern = kRecordTimestamp;
    for (int c = 0; c < 10; ++c)
        pattern += "\t" + (c == column ? std::regex_replace(value, std::regex(R"([.+*?^$()\[\]{}|\\])"), R"(\$&)")
                                       : std::string("--"));
    return pattern;
}

}  // namespace logger_test
