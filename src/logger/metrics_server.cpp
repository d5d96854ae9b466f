/*
 * Serves the text of the render function over HTTP. Start binds the address and lets libmicrohttpd
 * run a polling thread, which calls Answer for each request with the server object as its context.
 * The render function runs on that thread, so whatever it reads must bear being read beside the
 * rest of the program.
 */
#include "metrics_server.h"

#include <arpa/inet.h>
#include <microhttpd.h>
#include <netinet/in.h>

#include <cerrno>
#include <cstring>

namespace {

constexpr unsigned kConnectionLimit = 16;
constexpr unsigned kIdleSeconds = 5;

MHD_Result Reply(MHD_Connection* connection, unsigned status, const std::string& body, const char* type) {
    // The library copies the body, since the caller's string may be gone before the response is
    // sent.
    MHD_Response* response =
        MHD_create_response_from_buffer(body.size(), const_cast<char*>(body.data()), MHD_RESPMEM_MUST_COPY);
    MHD_add_response_header(response, MHD_HTTP_HEADER_CONTENT_TYPE, type);
    const MHD_Result result = MHD_queue_response(connection, status, response);
    // The queued response holds its own reference; this gives up ours, whether or not queueing
    // worked.
    MHD_destroy_response(response);
    return result;
}

MHD_Result Answer(void* self, MHD_Connection* connection, const char* url, const char* method, const char*, const char*,
                  size_t*, void**) {
    if (std::strcmp(method, "GET") != 0 && std::strcmp(method, "HEAD") != 0)
        return Reply(connection, MHD_HTTP_METHOD_NOT_ALLOWED, "GET /metrics\n", "text/plain");
    if (std::strcmp(url, "/metrics") != 0) return Reply(connection, MHD_HTTP_NOT_FOUND, "GET /metrics\n", "text/plain");
    return Reply(connection, MHD_HTTP_OK, static_cast<MetricsServer*>(self)->Render()(),
                 "text/plain; version=0.0.4; charset=utf-8");
}

}  // namespace

MetricsServer::~MetricsServer() {
    // Stopping ends the polling thread, so no request can reach this object afterwards.
    if (daemon_ != nullptr) MHD_stop_daemon(daemon_);
}

bool MetricsServer::Start(const std::string& address, std::uint16_t port, std::string* error) {
    sockaddr_in where{};
    where.sin_family = AF_INET;
    where.sin_port = htons(port);
    if (inet_pton(AF_INET, address.c_str(), &where.sin_addr) != 1) {
        *error = "not an IPv4 address: " + address;
        return false;
    }
    // Cleared so that an errno left by an earlier call is not quoted as the reason.
    errno = 0;
    daemon_ = MHD_start_daemon(MHD_USE_INTERNAL_POLLING_THREAD | MHD_USE_POLL, port, nullptr, nullptr, &Answer, this,
                               MHD_OPTION_SOCK_ADDR, &where, MHD_OPTION_CONNECTION_LIMIT, kConnectionLimit,
                               MHD_OPTION_CONNECTION_TIMEOUT, kIdleSeconds, MHD_OPTION_END);
    if (daemon_ == nullptr) {
        *error = "cannot listen on " + address + ":" + std::to_string(port) +
                 (errno != 0 ? std::string(": ") + std::strerror(errno) : std::string());
        return false;
    }
    return true;
}
