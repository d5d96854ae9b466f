#pragma once
// The HTTP endpoint /metrics (libmicrohttpd, on a thread of its own): a scrape never
// touches the meter loop; a slow or idle client is cut off after a few seconds.
#include <cstdint>
#include <functional>
#include <string>

struct MHD_Daemon;

class MetricsServer {
public:
    explicit MetricsServer(std::function<std::string()> render) : render_(std::move(render)) {}
    ~MetricsServer();
    MetricsServer(const MetricsServer&) = delete;
    MetricsServer& operator=(const MetricsServer&) = delete;

    // Listens on address:port (IPv4); false with *error.
    bool Start(const std::string& address, std::uint16_t port, std::string* error);

    const std::function<std::string()>& Render() const { return render_; }

private:
    std::function<std::string()> render_;
    MHD_Daemon* daemon_ = nullptr;
};
