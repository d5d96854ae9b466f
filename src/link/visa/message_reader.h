#pragma once
// The rules of one viRead, kept in one place for every back end: a read ends at the end
// character, at its byte count, at the device's end of message, or at one deadline taken
// when it starts, which no arriving byte extends. The transport only reads some bytes.
#include <cstddef>
#include <functional>
#include <string>

#include "visa_api.h"

namespace visa {

// What one transport read brought.
struct Arrival {
    ViStatus status = VI_SUCCESS;  // negative: the transport failed
    std::size_t count = 0;         // 0 with success: nothing came within the wait
    bool endOfMessage = false;     // the device marked its last byte as the end of a message
};

// Reads at most max bytes into dst, waiting at most waitMs (VI_TMO_INFINITE: no limit)
// for the first of them.
using ReadSome = std::function<Arrival(char* dst, std::size_t max, unsigned waitMs)>;

struct ReadRules {
    unsigned timeoutMs = 0;  // the whole read's time-out; VI_TMO_INFINITE waits without limit
    bool stopAtChar = false;
    char endChar = '\n';
    // A byte stream: take what is there, and keep what follows the end for the next read.
    // Otherwise each transport read asks for no more than the read still wants.
    bool readAhead = true;
};

class MessageReader {
public:
    // VI_SUCCESS_TERM_CHAR at the end character, VI_SUCCESS_MAX_CNT at count, VI_SUCCESS at
    // the end of a message, VI_ERROR_TMO at the deadline or when a transport read brings
    // nothing, or the transport's failure; *retCount tells how much was delivered.
    ViStatus Read(char* buf, ViUInt32 count, ViUInt32* retCount, const ReadRules& rules, const ReadSome& readSome);
    // Forgets what arrived past the end of the last read.
    void Discard() { pending_.clear(); }

private:
    bool TakePending(char* buf, ViUInt32 count, ViUInt32* got, const ReadRules& rules);
    Arrival Fetch(std::size_t want, unsigned waitMs, const ReadRules& rules, const ReadSome& readSome);

    std::string pending_;
};

}  // namespace visa
