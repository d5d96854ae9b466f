// The LAN link: one TCP connection to the meter, commands framed as text + "\r\n" + NUL,
// replies of at most 49 bytes, received until their line feed and cut at the first one.
// LanEvent lets one thread at a time use the socket, from its send to the end of its
// receive.
#include "lan_link.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <mutex>

#include "common/codes.h"
#include "common/shared_state.h"
#include "link_message.h"
#include "platform/auto_reset_event.h"
#include "platform/text_codec.h"
#include "platform/time_base.h"

namespace {

constexpr std::uint16_t kLanPort = 3000;
constexpr unsigned nNetTimeout = 2000;
// The kernel would wait about two minutes for an unreachable address; the window should not.
constexpr unsigned kConnectTimeoutMs = 3000;
constexpr std::size_t kRecvBufSize = 50;
constexpr const char* kLineEnd = "\r\n";
constexpr unsigned kAfterQueryMs = 300;
constexpr const char* kConnectFailedText =
    "Please check whether the device is connected properly via LAN or if the parameters are set correctly!";

std::mutex g_addressMutex;
std::string LanAddress = kDefaultLanAddress;
std::atomic<std::uint16_t> LanPort{kLanPort};
// Set by the first test hook: from then on only loopback addresses are dialled.
std::atomic<bool> g_loopbackOnly{false};
// The socket is only touched while LanEvent is held (or by LanOpen before any sender).
std::atomic<int> LanSocket{-1};
std::atomic<bool> g_opened{false};
platform::AutoResetEvent LanEvent{true};
sockaddr_in addrSock{};

bool ParseAddress(const std::string& text, in_addr* out) { return inet_pton(AF_INET, text.c_str(), out) == 1; }

// Builds addrSock from LanAddress and LanPort; false when the address is not dotted IPv4
// (or, under test, not loopback).
bool BuildAddress() {
    std::memset(&addrSock, 0, sizeof addrSock);
    addrSock.sin_family = AF_INET;
    addrSock.sin_port = htons(LanPort);
    if (!ParseAddress(GetLanAddress(), &addrSock.sin_addr)) return false;
    if (g_loopbackOnly && (ntohl(addrSock.sin_addr.s_addr) >> 24) != 127) return false;
    return true;
}

void SetTimeouts(int fd) {
    const int ms = static_cast<int>(platform::ScaledMs(nNetTimeout));
    const timeval tv{ms / 1000, (ms % 1000) * 1000};
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
}

// Non-blocking connect bounded by kConnectTimeoutMs; the socket is blocking again after.
bool ConnectBounded(int fd) {
    const int flags = fcntl(fd, F_GETFL);
    fcntl(fd, F_SETFL, flags | O_NONBLOCK);
    int r = connect(fd, reinterpret_cast<const sockaddr*>(&addrSock), sizeof addrSock);
    bool ok = r == 0;
    if (r < 0 && errno == EINPROGRESS) {
        pollfd p{fd, POLLOUT, 0};
        do {
            r = poll(&p, 1, static_cast<int>(platform::ScaledMs(kConnectTimeoutMs)));
        } while (r < 0 && errno == EINTR);
        int err = 0;
        socklen_t len = sizeof err;
        ok = r == 1 && getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) == 0 && err == 0;
    }
    fcntl(fd, F_SETFL, flags);
    return ok;
}

// A TCP socket that sends each command at once: every command is a small write of its
// own, and Nagle's rule would hold one back behind an unacknowledged one (up to the
// peer's delayed acknowledgement, about 40 ms).
int NewSocket() {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd >= 0) {
        const int on = 1;
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    }
    return fd;
}

// Replaces LanSocket with a fresh socket with the time-outs set and connects it.
bool Reconnect() {
    const int old = LanSocket.exchange(-1);
    if (old >= 0) close(old);
    const int fd = NewSocket();
    if (fd < 0) return false;
    LanSocket = fd;
    SetTimeouts(fd);
    return BuildAddress() && ConnectBounded(fd);
}

// Sends commstr and its terminating zero byte; false on error. MSG_NOSIGNAL: a peer that
// went away is an error here, not a SIGPIPE.
bool SendFramed(const std::string& commstr) {
    const char* data = commstr.c_str();
    std::size_t left = commstr.size() + 1;
    while (left > 0) {
        const ssize_t n = send(LanSocket, data, left, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

// Receives into one 49-byte buffer until a line feed has arrived, the buffer is full or
// nTimeout has passed since the first receive began (a reply may come in several pieces);
// the bytes as text in the program's code page.
std::string ReceiveReply() {
    char recvBuf[kRecvBufSize] = {};
    std::size_t got = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(platform::ScaledMs(nNetTimeout));
    while (got < kRecvBufSize - 1 && std::memchr(recvBuf, '\n', got) == nullptr) {
        if (got > 0) {
            // The first receive waits under the socket's own time-out; a later piece may
            // only use what is left of it.
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            pollfd p{LanSocket, POLLIN, 0};
            if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
        }
        const ssize_t n = recv(LanSocket, recvBuf + got, kRecvBufSize - 1 - got, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    recvBuf[got] = '\0';
    const std::string text(recvBuf);
    return ModelClass == model_class::Small ? platform::Utf8ToLocal(text) : text;
}

// The text before the first line feed; " " when no line feed arrived. A receive that
// starts with its line feed (the tail of an earlier, longer reply) is returned whole, so
// the caller sees what arrived.
std::string ShapeReply(const std::string& received) {
    const std::size_t p = received.find('\n');
    if (p == std::string::npos) return " ";
    return p == 0 ? received : received.substr(0, p);
}

class EventHold {
public:
    EventHold() { LanEvent.Wait(); }
    ~EventHold() { LanEvent.Set(); }
    EventHold(const EventHold&) = delete;
    EventHold& operator=(const EventHold&) = delete;
};

}  // namespace

bool SetLanAddress(const std::string& address) {
    in_addr parsed{};
    std::lock_guard<std::mutex> lock(g_addressMutex);
    LanAddress = address;
    return ParseAddress(address, &parsed);
}

std::string GetLanAddress() {
    std::lock_guard<std::mutex> lock(g_addressMutex);
    return LanAddress;
}

bool LanOpen() {
    const int old = LanSocket.exchange(-1);
    if (old >= 0) close(old);
    const int fd = NewSocket();
    LanSocket = fd;
    const bool connected = fd >= 0 && BuildAddress() && ConnectBounded(fd);
    if (!connected) ShowLinkMessage(kConnectFailedText);
    if (fd >= 0) SetTimeouts(fd);
    g_opened = true;
    return true;
}

int LanSend(const std::string& command, int reconnectFlag) {
    const std::string commstr = command + kLineEnd;
    if (reconnectFlag != 1 || !g_opened) return 1;
    EventHold hold;
    if (!SendFramed(commstr) && Reconnect()) SendFramed(commstr);
    return 1;
}

std::string LanQuery(const std::string& command) {
    const std::string commstr = command + kLineEnd;
    if (!g_opened) return " ";
    std::string reply;
    {
        EventHold hold;
        const bool sent = SendFramed(commstr);
        std::string RecSocket = ReceiveReply();
        reply = ShapeReply(RecSocket);
        if (!sent) {
            // A fresh connection, the command again, and its reply instead: the text before
            // its line feed (empty when the receive starts with it), " " without one.
            std::string RecSocket2;
            if (Reconnect() && SendFramed(commstr)) RecSocket2 = ReceiveReply();
            const std::size_t p = RecSocket2.find('\n');
            reply = p == std::string::npos ? " " : RecSocket2.substr(0, p);
        }
    }
    platform::Pause(kAfterQueryMs);
    return reply;
}

std::string LanWireBytes(const std::string& command) {
    std::string bytes = command + kLineEnd;
    bytes += '\0';  // SendFramed sends commstr with its terminating zero
    return bytes;
}

void SetLanPort(std::uint16_t port) { LanPort = port; }

void SetLanPortForTest(std::uint16_t port) {
    g_loopbackOnly = true;
    SetLanPort(port);
}

int LanSocketForTest() { return LanSocket; }

void ResetLanForTest() {
    g_loopbackOnly = true;  // a test never dials beyond loopback, whatever it types
    const int old = LanSocket.exchange(-1);
    if (old >= 0) close(old);
    g_opened = false;
    LanPort = kLanPort;
    LanEvent.Set();  // no exchange is under way
    addrSock = sockaddr_in{};
    std::lock_guard<std::mutex> lock(g_addressMutex);
    LanAddress = kDefaultLanAddress;
}
