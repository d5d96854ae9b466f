// The write, query and long-query primitives. Each holds the lock for its whole run,
// reconnect included, and copies its reply out before releasing it.
#include <algorithm>
#include <cstring>
#include <string_view>

#include "common/shared_state.h"
#include "visa_internal.h"
#include "visa_session.h"
#include "visa_state.h"

namespace {

constexpr std::size_t kWriteBufSize = 512;
constexpr std::size_t kReplyBufSize = 100;
constexpr std::size_t kLongBufSize = 100000;
constexpr int kLongQueryDelays = 20;
constexpr ViUInt32 kLongOpenTimeoutMs = 20000;
// The drain stops at its first failing read; this bounds it should a device never fall
// silent.
constexpr int kMaxDrainReads = 64;
// Acknowledgements one query may read past: more than the commands written between two
// queries (a function press writes about 30), and a bound should a device say nothing else.
constexpr int kMaxSkippedAcknowledgements = 64;

char WriteBuf[kWriteBufSize];
char ReplyBuf[kReplyBufSize];
char LongBuf[kLongBufSize];

class LockGuard {
public:
    LockGuard() { IoLock(); }
    // A notice for the user is shown only once the lock is free: the box waits for the
    // window's thread, which may itself be waiting for the lock.
    ~LockGuard() {
        IoUnlock();
        ShowSameMeterNotice();
    }
    LockGuard(const LockGuard&) = delete;
    LockGuard& operator=(const LockGuard&) = delete;
};

// Copies command into WriteBuf (cut at 511 characters) and writes it to InstrSession.
ViStatus WriteCommand(const std::string& command) {
    SetEndOut();
    const std::size_t n = std::min(command.size(), kWriteBufSize - 1);
    std::memcpy(WriteBuf, command.data(), n);
    WriteBuf[n] = '\0';
    ViUInt32 written = 0;
    return viWrite(InstrSession, reinterpret_cast<ViConstBuf>(WriteBuf), static_cast<ViUInt32>(std::strlen(WriteBuf)),
                   &written);
}

// Reads a whole buffer: TerminateReply then gives up its last byte, so a reply that fills
// it exactly loses only its line feed instead of leaving it queued as the start of the next
// reply; a longer reply keeps its first size - 1 bytes and the rest waits for the next read.
ViStatus ReadReply(char* buf, std::size_t size, ViUInt32* count) {
    *count = 0;
    return viRead(InstrSession, reinterpret_cast<ViBuf>(buf), static_cast<ViUInt32>(size), count);
}

// Class 3 in answering mode acknowledges written commands with "OK" too, and may do so
// late: after the discard before the query, even after the query was written. A query
// ("?") never has "OK" for its reply, so such a line is an acknowledgement it reads past.
bool SkipsAcknowledgements(const std::string& command) {
    return ModelClass == model_class::Class3 && command.find('?') != std::string::npos;
}

bool IsAcknowledgement(const char* buf, ViUInt32 count) {
    const std::string_view line(buf, count);
    return line.substr(0, line.find_last_not_of("\r\n") + 1) == "OK";
}

}  // namespace

ViStatus WriteQuery(const std::string& command) {
    // A class 3 meter in answering mode acknowledges written commands too; an "OK" nobody
    // read must not be taken for this query's reply. What has arrived is dropped here, what
    // comes later is read past by ReadQueryReply. That also holds over USB, where the
    // discard reaches only what the host has received: a meter that keeps an unread "OK"
    // in its own output queue hands it to the query's first read, which then reads on for
    // the reply; one that clears its queue on a new command sends the reply first. A meter
    // that does not acknowledge costs nothing: no read waits for an "OK".
    if (ModelClass == model_class::Class3) viFlush(InstrSession, VI_READ_BUF_DISCARD | VI_IO_IN_BUF_DISCARD);
    return WriteCommand(command);
}

ViStatus ReadQueryReply(const std::string& command, char* buf, std::size_t size, ViUInt32* count) {
    ViStatus status = ReadReply(buf, size, count);
    if (!SkipsAcknowledgements(command)) return status;
    for (int i = 0; i < kMaxSkippedAcknowledgements && status >= VI_SUCCESS && IsAcknowledgement(buf, *count); ++i)
        status = ReadReply(buf, size, count);
    return status;
}

namespace {

// Recovery of a query: a serial link starts again from nothing (every session closed, so
// the reconnect opens a fresh resource manager); then the reconnect.
void Recover() {
    if (UseSerial == 1) {
        for (std::atomic<ViSession>* s : {&InstrSession, &SerialProbe, &DefaultRm, &SerialRm}) {
            const ViSession old = s->exchange(VI_NULL);
            if (old != VI_NULL) viClose(old);
        }
    }
    VisaReconnect();
}

}  // namespace

void TerminateReply(char* buf, std::size_t size, std::size_t count) {
    if (size == 0) return;
    buf[count < size ? count : size - 1] = '\0';
}

std::string VisaQuery(const std::string& command) {
    LockGuard lock;
    std::memset(WriteBuf, 0, sizeof WriteBuf);
    if (DefaultRm == VI_NULL) {
        ViSession rm = VI_NULL;
        VisaStatus = viOpenDefaultRM(&rm);
        DefaultRm = rm;
    } else {
        VisaStatus = VI_SUCCESS;
    }
    if (VisaStatus < VI_SUCCESS) {
        Recover();
        if (VisaStatus < VI_SUCCESS) return {};
    }
    VisaStatus = WriteQuery(command);
    if (VisaStatus < VI_SUCCESS) {
        // The command is not written again after a successful recovery; the read below
        // then normally times out.
        Recover();
        if (VisaStatus < VI_SUCCESS) return {};
    }
    ViUInt32 count = 0;
    VisaStatus = ReadQueryReply(command, ReplyBuf, kReplyBufSize, &count);
    if (VisaStatus < VI_SUCCESS) Recover();
    if (VisaStatus < VI_SUCCESS) return {};
    TerminateReply(ReplyBuf, kReplyBufSize, count);
    return std::string(ReplyBuf);
}

void VisaWrite(const std::string& command, int reconnectFlag) {
    LockGuard lock;
    std::memset(WriteBuf, 0, sizeof WriteBuf);
    if (VisaStatus < VI_SUCCESS) {
        if (reconnectFlag == 1) VisaReconnect();
        if (VisaStatus < VI_SUCCESS) return;
    }
    VisaStatus = WriteCommand(command);
    if (VisaStatus < VI_SUCCESS && reconnectFlag == 1) VisaReconnect();
}

std::string VisaReadLong(const std::string& command) {
    LockGuard lock;
    std::memset(WriteBuf, 0, sizeof WriteBuf);
    VisaStatus = OpenChosen(kLongOpenTimeoutMs);
    if (VisaStatus < VI_SUCCESS) VisaReconnect();

    // Whatever the meter still had queued is read and dropped, so it is not taken for the
    // reply; the drain ends with a failing read (normally the time-out), hence the reopen.
    // The port was not lost, so the meter is not asked who it is.
    ViUInt32 count = 0;
    for (int i = 0; VisaStatus >= VI_SUCCESS && i < kMaxDrainReads; ++i) {
        VisaStatus = ReadReply(LongBuf, kLongBufSize, &count);
    }
    ReopenChosen();

    VisaStatus = WriteCommand(command);
    for (int i = 0; i < kLongQueryDelays; ++i) Delay();
    VisaStatus = ReadReply(LongBuf, kLongBufSize, &count);
    if (VisaStatus < VI_SUCCESS) VisaReconnect();
    if (VisaStatus < VI_SUCCESS) return {};
    TerminateReply(LongBuf, kLongBufSize, count);
    return std::string(LongBuf);
}
