#pragma once
// A file descriptor read and written through poll() with a time-out. A read takes what is
// available and keeps what follows the end of the message for the next one (the rules are
// those of MessageReader). Used by the serial back end and by the usbtmc back end on a node
// without the usbtmc ioctls.
#include <string>

#include "message_reader.h"
#include "visa_api.h"

namespace visa {

class StreamPort {
public:
    explicit StreamPort(int fd) : fd_(fd) {}
    ~StreamPort();
    StreamPort(const StreamPort&) = delete;
    StreamPort& operator=(const StreamPort&) = delete;

    int fd() const { return fd_; }

    // Writes all of data; the time-out bounds each wait for room. VI_ERROR_TMO or
    // VI_ERROR_IO (peer gone) on failure.
    ViStatus WriteAll(const std::string& data, unsigned timeoutMs);

    // Reads up to count bytes, ending after endChar when stopAtEnd, within one time-out for
    // the whole read (VI_TMO_INFINITE waits without limit). Returns VI_SUCCESS_TERM_CHAR at
    // endChar, VI_SUCCESS_MAX_CNT at count, VI_ERROR_TMO or VI_ERROR_IO with *retCount bytes
    // delivered.
    ViStatus Read(char* buf, ViUInt32 count, ViUInt32* retCount, unsigned timeoutMs, bool stopAtEnd, char endChar);

    // Throws away whatever has arrived and not been read: the terminal's input queue and
    // the bytes kept from the last read.
    void DiscardInput();

private:
    // One transport read: what is there, or what comes first within waitMs.
    Arrival ReadSome(char* dst, std::size_t max, unsigned waitMs);

    int fd_;
    MessageReader reader_;
};

}  // namespace visa
