#include "stream_port.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>
#include <cerrno>

namespace visa {
namespace {

int PollTimeout(unsigned timeoutMs) { return timeoutMs == VI_TMO_INFINITE ? -1 : static_cast<int>(timeoutMs); }

// Waits for events on fd; 1 ready, 0 time-out, -1 hang-up or error.
int WaitFor(int fd, short events, unsigned timeoutMs) {
    pollfd p{fd, events, 0};
    for (;;) {
        const int r = poll(&p, 1, PollTimeout(timeoutMs));
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) return -1;
        if (r == 0) return 0;
        if (p.revents & events) return 1;
        return -1;  // POLLHUP / POLLERR / POLLNVAL without the wanted event
    }
}

}  // namespace

StreamPort::~StreamPort() {
    if (fd_ >= 0) ::close(fd_);
}

ViStatus StreamPort::WriteAll(const std::string& data, unsigned timeoutMs) {
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd_, data.data() + done, data.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN) return VI_ERROR_IO;
        const int w = WaitFor(fd_, POLLOUT, timeoutMs);
        if (w == 0) return VI_ERROR_TMO;
        if (w < 0) return VI_ERROR_IO;
    }
    return VI_SUCCESS;
}

ViStatus StreamPort::Read(char* buf, ViUInt32 count, ViUInt32* retCount, unsigned timeoutMs, bool stopAtEnd,
                          char endChar) {
    const ReadRules rules{timeoutMs, stopAtEnd, endChar, true};
    return reader_.Read(buf, count, retCount, rules,
                        [this](char* dst, std::size_t max, unsigned waitMs) { return ReadSome(dst, max, waitMs); });
}

void StreamPort::DiscardInput() {
    if (isatty(fd_)) tcflush(fd_, TCIFLUSH);
    reader_.Discard();
}

Arrival StreamPort::ReadSome(char* dst, std::size_t max, unsigned waitMs) {
    bool polled = false;
    for (;;) {
        const ssize_t n = ::read(fd_, dst, max);
        if (n > 0) return {VI_SUCCESS, static_cast<std::size_t>(n)};
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN) return {VI_ERROR_IO};
        // A tty in raw mode without VMIN answers 0 for "nothing yet"; 0 right after poll
        // reported data is the end of the stream.
        if (polled) return {n == 0 ? VI_ERROR_IO : VI_SUCCESS};
        const int w = WaitFor(fd_, POLLIN, waitMs);
        if (w == 0) return {};  // nothing within the wait
        if (w < 0) {
            // A hang-up may still leave bytes to read; otherwise the line is gone.
            const ssize_t last = ::read(fd_, dst, max);
            return last > 0 ? Arrival{VI_SUCCESS, static_cast<std::size_t>(last)} : Arrival{VI_ERROR_IO};
        }
        polled = true;
    }
}

}  // namespace visa
