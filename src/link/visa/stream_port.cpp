#include "stream_port.h"

#include <cerrno>
#include <algorithm>
#include <cstring>
#include <poll.h>
#include <unistd.h>

namespace visa {
namespace {

int PollTimeout(unsigned timeoutMs) {
    return timeoutMs == VI_TMO_INFINITE ? -1 : static_cast<int>(timeoutMs);
}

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

ViStatus StreamPort::Read(char* buf, ViUInt32 count, ViUInt32* retCount, unsigned timeoutMs,
                          bool stopAtEnd, char endChar) {
    ViUInt32 got = 0;
    *retCount = 0;
    char chunk[4096];
    bool readableButEmpty = false;
    for (;;) {
        // Deliver what is buffered, up to the end character or count.
        if (!pending_.empty()) {
            std::size_t take = std::min<std::size_t>(pending_.size(), count - got);
            bool atEnd = false;
            if (stopAtEnd) {
                const void* hit = std::memchr(pending_.data(), endChar, take);
                if (hit != nullptr) {
                    take = static_cast<std::size_t>(static_cast<const char*>(hit) - pending_.data()) + 1;
                    atEnd = true;
                }
            }
            std::memcpy(buf + got, pending_.data(), take);
            pending_.erase(0, take);
            got += static_cast<ViUInt32>(take);
            *retCount = got;
            if (atEnd) return VI_SUCCESS_TERM_CHAR;
        }
        if (got >= count) return VI_SUCCESS_MAX_CNT;

        const ssize_t n = ::read(fd_, chunk, sizeof chunk);
        if (n > 0) {
            pending_.append(chunk, static_cast<std::size_t>(n));
            readableButEmpty = false;
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN) return VI_ERROR_IO;
        // A tty in raw mode without VMIN answers 0 for "nothing yet"; 0 right after poll
        // reported data is the end of the stream.
        if (n == 0 && readableButEmpty) return VI_ERROR_IO;
        const int w = WaitFor(fd_, POLLIN, timeoutMs);
        readableButEmpty = w > 0;
        if (w == 0) return VI_ERROR_TMO;
        if (w < 0) {
            // A hang-up may still leave bytes to read; the next read() tells.
            const ssize_t last = ::read(fd_, chunk, sizeof chunk);
            if (last > 0) {
                pending_.append(chunk, static_cast<std::size_t>(last));
                continue;
            }
            return VI_ERROR_IO;
        }
    }
}

}  // namespace visa
