// multavi-sim as a program: what it prints at start, a reading for a plain socket client
// sending the LAN framing, the pseudo-terminal, the transcript file, and a clean end on
// SIGTERM.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "sim_clients.h"

namespace {

namespace fs = std::filesystem;

// The program running with its stdout on a pipe.
class SimProcess {
public:
    // Forks so that the child's stdout becomes the pipe's write end; the parent keeps only the
    // read end, which ReadMore polls.
    explicit SimProcess(const std::vector<std::string>& args) {
        int out[2];
        if (pipe(out) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(out[1], STDOUT_FILENO);
            close(out[0]);
            close(out[1]);
            std::vector<char*> argv;
            argv.push_back(const_cast<char*>(MULTAVI_SIM_EXE));
            for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            execv(MULTAVI_SIM_EXE, argv.data());
            // Reached only when execv fails. _exit skips the exit handlers and stdio buffers
            // inherited from the test process, and 127 then shows up as the status from Stop.
            _exit(127);
        }
        // The parent must drop its copy of the write end: while it stays open the pipe never
        // reports end of file, and ReadAll would run to its deadline.
        close(out[1]);
        out_ = out[0];
    }
    ~SimProcess() {
        // Once Stop has reaped the child its pid may be reused, so exited_ keeps the destructor
        // from signalling another process.
        if (pid_ > 0 && !exited_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (out_ >= 0) close(out_);
    }

    // Lines of stdout up to "ready" (or until the wait runs out), as key -> value.
    std::map<std::string, std::string> ReadBanner(int timeoutMs = 5000) {
        std::map<std::string, std::string> fields;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (std::chrono::steady_clock::now() < deadline) {
            const auto lf = text_.find('\n');
            // Only a complete line is taken out of text_. A partial one waits for the next read,
            // and whatever follows "ready" stays buffered.
            if (lf != std::string::npos) {
                const std::string line = text_.substr(0, lf);
                text_.erase(0, lf + 1);
                if (line == "ready") break;
                const auto sp = line.find(' ');
                // "tcp-port 5025" gives key "tcp-port" and value "5025"; a line without a space
                // becomes a key with an empty value.
                fields[line.substr(0, sp)] = sp == std::string::npos ? "" : line.substr(sp + 1);
                continue;
            }
            if (!ReadMore()) break;
        }
        return fields;
    }

    // All of stdout until the program ends (bounded).
    std::string ReadAll(int timeoutMs = 5000) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        // A silent program costs 100 ms a turn here, so the deadline can be overrun by about that
        // much.
        while (std::chrono::steady_clock::now() < deadline && ReadMore()) {
        }
        return text_;
    }

    // Exit status after signal (or after it ends by itself); -1 when it did not end in time.
    int Stop(int signal, int timeoutMs = 5000) {
        // Signal 0 sends nothing and just waits, for runs that end by themselves.
        if (signal != 0) kill(pid_, signal);
        // Polls every 20 ms, so the default 5000 ms allows 250 tries.
        for (int waited = 0; waited < timeoutMs; waited += 20) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                exited_ = true;
                // A death by signal maps above 128: an unhandled SIGTERM (15) gives 143, which a
                // test expecting 0 can tell from a clean exit.
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            usleep(20000);
        }
        return -1;
    }

private:
    // Waits up to 100 ms for output; false once the program closed its stdout.
    bool ReadMore() {
        pollfd p{out_, POLLIN, 0};
        // A timeout counts as "still open", leaving the caller's deadline to end the loop.
        if (poll(&p, 1, 100) <= 0) return true;
        char buf[4096];
        const ssize_t n = read(out_, buf, sizeof buf);
        if (n <= 0) return false;
        text_.append(buf, static_cast<std::size_t>(n));
        return true;
    }

    pid_t pid_ = -1;
    int out_ = -1;
    bool exited_ = false;
    std::string text_;
};

TEST(Executable, ServesAPlainSocketAndThePseudoTerminal) {
    // The pid in the name keeps test processes running at the same time out of each other's
    // transcript.
    const fs::path transcript = fs::temp_directory_path() / ("multavi-sim-exe-" + std::to_string(getpid()));
    fs::remove(transcript);
    SimProcess p({"--tcp", "0", "--serial", "--transcript", transcript.string(), "--class", "2"});
    auto banner = p.ReadBanner();
    ASSERT_TRUE(banner.count("tcp-port")) << "no port printed";
    ASSERT_TRUE(banner.count("serial"));
    const int port = std::stoi(banner["tcp-port"]);
    ASSERT_GT(port, 0);

    sim_test::Endpoint lan = sim_test::ConnectTcp(static_cast<std::uint16_t>(port));
    ASSERT_TRUE(lan.ok());
    // The explicit length keeps the NUL: 11 characters of command plus CR, LF and NUL make 14.
    // Without it the string would end before the NUL.
    lan.Send(std::string("MEAS1:SHOW?\r\n\0", 14));
    const std::string reading = lan.ReadLine();
    EXPECT_NE(reading.find(" mV\n"), std::string::npos) << reading;

    sim_test::Endpoint tty = sim_test::OpenPty(banner["serial"]);
    ASSERT_TRUE(tty.ok());
    const std::string idn = sim_test::LineQuery(tty, "*IDN?");
    // The last field of the identity reply has to match the --class 2 given at start.
    EXPECT_EQ(idn.substr(idn.size() - 3), ",2\n");

    // Stopping comes before the transcript is read, so the program has finished with the file.
    EXPECT_EQ(p.Stop(SIGTERM), 0);
    std::ifstream in(transcript);
    std::stringstream all;
    all << in.rdbuf();
    // Control bytes appear escaped, so each entry shows the framing as sent: CR LF NUL over TCP, a
    // lone LF on the serial side.
    EXPECT_NE(all.str().find("\tTCP\tMEAS1:SHOW?\\x0d\\x0a\\x00"), std::string::npos) << all.str();
    EXPECT_NE(all.str().find("\tSerial\t*IDN?\\x0a"), std::string::npos);
    fs::remove(transcript);
}

TEST(Executable, FaultFlagsApply) {
    SimProcess p({"--tcp", "0", "--long-reply", "tcp=60", "--garbage", "all", "--force", "overload"});
    auto banner = p.ReadBanner();
    ASSERT_TRUE(banner.count("tcp-port"));
    sim_test::Endpoint lan = sim_test::ConnectTcp(static_cast<std::uint16_t>(std::stoi(banner["tcp-port"])));
    const std::string r = sim_test::LanQuery(lan, "MEAS1:SHOW?");
    // ReadLine keeps the line feed, so a reply stretched to 60 characters arrives as 61.
    ASSERT_EQ(r.size(), 61u);
    EXPECT_EQ(r.substr(4, 8), "overload");
    EXPECT_EQ(p.Stop(SIGINT), 0);
}

TEST(Executable, HelpAndBadOptions) {
    {
        SimProcess p({"--help"});
        const std::string text = p.ReadAll();
        for (const char* flag : {"--tcp PORT", "--serial", "--usb DIR", "--class", "--drop-after", "--transcript FILE",
                                 "--long-reply", "--no-line-end"})
            EXPECT_NE(text.find(flag), std::string::npos) << flag;
        // ReadAll has already drained the pipe up to its end, so only the exit status is left to
        // collect.
        EXPECT_EQ(p.Stop(0), 0);
    }
    {
        SimProcess p({"--version"});
        // regex_match has to cover the whole output, so any extra line fails the test.
        EXPECT_TRUE(std::regex_match(p.ReadAll(), std::regex(R"(multavi-sim \d+\.\d+\.\d+\n)")));
        EXPECT_EQ(p.Stop(0), 0);
    }
    // One case each for an unknown flag, a missing value, a non-numeric value, a class out of
    // range and an unknown transport name.
    for (const std::vector<std::string>& bad :
         {std::vector<std::string>{"--bogus"}, {"--tcp"}, {"--tcp", "x"}, {"--class", "7"}, {"--delay", "modem=5"}}) {
        SimProcess p(bad);
        EXPECT_EQ(p.Stop(0), 2) << bad[0];
    }
}

}  // namespace
