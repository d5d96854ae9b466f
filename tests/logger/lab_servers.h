#pragma once
// The real servers of a lab, each started on a free loopback port in a folder of the
// test: a Mosquitto broker (stopped and started again on the same port), a subscriber
// (mosquitto_sub) writing "topic payload" lines to a file, and a Prometheus server with
// its query API.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "logger_fixture.h"
#include "support/child_process.h"

namespace lab_test {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The path of a server or client program: on PATH, or in /usr/sbin where Debian puts
// the broker.
inline std::string Program(const std::string& name) {
    std::string dirs = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
    dirs += ":/usr/sbin:/usr/bin";
    for (std::size_t start = 0, end; start <= dirs.size(); start = end + 1) {
        end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        const fs::path candidate = fs::path(dirs.substr(start, end - start)) / name;
        if (!candidate.parent_path().empty() && access(candidate.c_str(), X_OK) == 0) return candidate.string();
    }
    return name;
}

// A loopback port no one listens on now.
inline int FreePort() {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    (void)bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t length = sizeof a;
    getsockname(s, reinterpret_cast<sockaddr*>(&a), &length);
    close(s);
    return ntohs(a.sin_port);
}

inline bool Accepts(const std::string& address, int port) {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<std::uint16_t>(port));
    inet_pton(AF_INET, address.c_str(), &a.sin_addr);
    const bool ok = connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    close(s);
    return ok;
}

// The body of GET path from address:port, "" when it cannot be had.
inline std::string HttpGet(const std::string& address, int port, const std::string& path) {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<std::uint16_t>(port));
    inet_pton(AF_INET, address.c_str(), &a.sin_addr);
    timeval limit{.tv_sec = 5, .tv_usec = 0};
    setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    std::string reply;
    if (connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) {
        const std::string request = "GET " + path + " HTTP/1.0\r\nHost: " + address + "\r\n\r\n";
        if (send(s, request.data(), request.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(request.size())) {
            char buffer[4096];
            for (ssize_t n; (n = recv(s, buffer, sizeof buffer, 0)) > 0;) reply.append(buffer, static_cast<size_t>(n));
        }
    }
    close(s);
    const std::size_t body = reply.find("\r\n\r\n");
    return body == std::string::npos ? std::string() : reply.substr(body + 4);
}

// A child process of the test, killed at the end by its pid.
class Child {
public:
    Child() = default;
    Child(const Child&) = delete;
    ~Child() { Kill(SIGKILL); }
    void Start(std::vector<std::string> args, const fs::path& out, const fs::path& err) {
        args[0] = Program(args[0]);
        pid_ = child_process::Spawn(args, err, {}, -1, out);
        ASSERT_GT(pid_, 0) << args[0];
    }
    void Kill(int signal) {
        if (pid_ <= 0) return;
        kill(pid_, signal);
        child_process::Wait(pid_, 10s);
        pid_ = -1;
    }
    pid_t Pid() const { return pid_; }

private:
    pid_t pid_ = -1;
};

class Broker {
public:
    // A broker that keeps its sessions over a restart (persistence), so that a
    // subscriber misses nothing while both are away; with users, anonymous clients are
    // refused.
    explicit Broker(const std::string& dir, const std::vector<std::pair<std::string, std::string>>& users = {})
        : dir_(dir), port_(FreePort()) {
        std::ofstream conf(dir_ / "mosquitto.conf");
        conf << "listener " << port_ << " 127.0.0.1\n"
             << "persistence true\npersistence_location " << dir_.string() << "/\nuser root\n";
        if (users.empty()) {
            conf << "allow_anonymous true\n";
        } else {
            conf << "allow_anonymous false\npassword_file " << (dir_ / "passwd").string() << "\n";
            std::ofstream passwd(dir_ / "passwd");
            for (const auto& [user, password] : users) passwd << user << ':' << password << '\n';
            passwd.close();
            // Hashes the file in place: no password on a command line.
            Run({"mosquitto_passwd", "-U", (dir_ / "passwd").string()});
        }
    }
    // A second listener on a port of its own, speaking TLS with a certificate for
    // 127.0.0.1 signed by a test authority; the authority's certificate is ca.pem.
    int AddTlsListener() {
        const std::string d = dir_.string() + "/";
        std::ofstream(d + "san.ext") << "subjectAltName=IP:127.0.0.1\n";
        const std::vector<std::vector<std::string>> steps = {
            {"openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
             "-keyout", d + "ca.key", "-out", d + "ca.pem", "-days", "2", "-subj", "/CN=multavi test authority"},
            {"openssl", "req", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-keyout",
             d + "server.key", "-out", d + "server.csr", "-subj", "/CN=127.0.0.1"},
            {"openssl", "x509", "-req", "-in", d + "server.csr", "-CA", d + "ca.pem", "-CAkey", d + "ca.key",
             "-CAcreateserial", "-out", d + "server.pem", "-days", "2", "-extfile", d + "san.ext"}};
        for (const std::vector<std::string>& step : steps) Run(step);
        const int port = FreePort();
        std::ofstream(dir_ / "mosquitto.conf", std::ios::app)
            << "listener " << port << " 127.0.0.1\ncafile " << d << "ca.pem\ncertfile " << d << "server.pem\nkeyfile "
            << d << "server.key\n";
        return port;
    }
    void Start() {
        process_.Start({"mosquitto", "-c", (dir_ / "mosquitto.conf").string()}, "/dev/null",
                       dir_ / ("broker" + std::to_string(++starts_) + ".log"));
        ASSERT_TRUE(child_process::WaitUntil([&] { return Accepts("127.0.0.1", port_); }, 20s))
            << "the broker did not start";
    }
    void Stop() { process_.Kill(SIGTERM); }
    int Port() const { return port_; }
    std::string Url() const { return "mqtt://127.0.0.1:" + std::to_string(port_); }

    // The command line of a client program of this broker, options to be added: the
    // program, the broker's address and port, then more and login.
    std::vector<std::string> Client(const std::string& program, const std::vector<std::string>& more,
                                    const std::vector<std::string>& login = {}) const {
        std::vector<std::string> args{program, "-h", "127.0.0.1", "-p", std::to_string(port_)};
        args.insert(args.end(), more.begin(), more.end());
        args.insert(args.end(), login.begin(), login.end());
        return args;
    }

    // The retained message of topic ("" when none), as a new client receives it.
    std::string Retained(const std::string& topic, const std::vector<std::string>& login = {}) const {
        const std::string out = Run(Client("mosquitto_sub", {"-t", topic, "-C", "1", "-W", "3"}, login));
        return out.substr(0, out.find('\n'));
    }

    // Runs a client to its end; its standard output.
    std::string Run(std::vector<std::string> args) const {
        args[0] = Program(args[0]);
        const fs::path out = dir_ / "client.out";
        const pid_t pid = child_process::Spawn(args, dir_ / "client.err", {}, -1, out);
        child_process::Wait(pid, 20s);
        return child_process::ReadFile(out);
    }

private:
    fs::path dir_;
    int port_;
    int starts_ = 0;
    Child process_;
};

// A subscriber with a session the broker keeps (QoS 1), so that it gets what was
// published while it was away; its lines are "topic payload".
class Subscriber {
public:
    Subscriber(const Broker& broker, const std::string& dir, const std::string& topics,
               const std::vector<std::string>& login = {})
        : out_(fs::path(dir) / "subscriber.txt") {
        process_.Start(
            broker.Client("mosquitto_sub",
                          {"-t", topics, "-t", "probe", "-v", "-q", "1", "-c", "-i", "test-subscriber"}, login),
            out_, fs::path(dir) / "subscriber.err");
        // Subscribed once a probe comes through.
        int probes = 0;
        const bool ready = child_process::WaitUntil(
            [&] {
                broker.Run(
                    broker.Client("mosquitto_pub", {"-t", "probe", "-m", "p" + std::to_string(++probes)}, login));
                std::this_thread::sleep_for(100ms);
                return !child_process::ReadFile(out_).empty();
            },
            20s);
        EXPECT_TRUE(ready) << "the subscriber did not subscribe";
    }
    // The lines received, the probes left out.
    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        for (const std::string& line : logger_test::CompleteLines(child_process::ReadFile(out_)))
            if (line.rfind("probe ", 0) != 0) lines.push_back(line);
        return lines;
    }
    // The payloads received on topic.
    std::vector<std::string> Payloads(const std::string& topic) const {
        std::vector<std::string> payloads;
        for (const std::string& line : Lines())
            if (line.rfind(topic + " ", 0) == 0) payloads.push_back(line.substr(topic.size() + 1));
        return payloads;
    }

private:
    fs::path out_;
    Child process_;
};

// A Prometheus server that scrapes target every second.
class Prometheus {
public:
    Prometheus(const std::string& dir, const std::string& target) : port_(FreePort()) {
        const fs::path conf = fs::path(dir) / "prometheus.yml";
        std::ofstream(conf) << "global:\n  scrape_interval: 1s\n  scrape_timeout: 1s\n"
                            << "scrape_configs:\n  - job_name: multavi\n    static_configs:\n"
                            << "      - targets: ['" << target << "']\n";
        process_.Start(
            {"prometheus", "--config.file=" + conf.string(), "--storage.tsdb.path=" + (fs::path(dir) / "tsdb").string(),
             "--web.listen-address=127.0.0.1:" + std::to_string(port_)},
            fs::path(dir) / "prometheus.out", fs::path(dir) / "prometheus.err");
        EXPECT_TRUE(child_process::WaitUntil(
            [&] {
                std::this_thread::sleep_for(100ms);
                return !HttpGet("127.0.0.1", port_, "/-/ready").empty();
            },
            30s))
            << "Prometheus did not start";
    }
    // The value of an instant query's first sample, "" when there is none.
    std::string Query(const std::string& expression) const {
        const std::string body = HttpGet("127.0.0.1", port_, "/api/v1/query?query=" + expression);
        std::smatch m;
        static const std::regex kValue(R"re("value":\[[0-9.]+,"([^"]*)"\])re");
        return std::regex_search(body, m, kValue) ? m[1].str() : std::string();
    }

private:
    int port_;
    Child process_;
};

}  // namespace lab_test
