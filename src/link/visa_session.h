#pragma once
// The VISA session layer: finds meters on USB and serial ports, holds the one instrument
// session, and offers the write / query / long-query primitives every control uses.
// Free functions over process-wide state; one process-wide lock serialises all traffic.
// (Interface fixed here so that every subsystem can build against it; the implementation
// lives beside it.)
#include <cstddef>
#include <string>

#include "link/visa/visa_api.h"

// What a scan looks for.
namespace scan_kind {
enum Code : int {
    Usb = 1,     // "USB?*INSTR"
    Serial = 3,  // "ASRL?*INSTR"
};
}  // namespace scan_kind

// Scan for resources of a scan_kind. Returns the scan status (negative on failure) and
// fills the resource tables.
int VisaScan(int kind);
// Opens the chosen resource into the instrument session with bounded retries
// (at most 16 open attempts, at most 15 pauses of 200 ms). Outcome in VisaStatus.
void VisaReconnect();
// One exchange: the reply (at most 99 characters, line terminator included), "" on failure.
// Of a longer reply the rest stays queued and is what the next read receives. A silent
// meter costs one I/O time-out (visa::kDefaultIoTimeoutMs) and a reconnect.
std::string VisaQuery(const std::string& command);
// Sends command (cut at 511 characters); on failure reconnects only when reconnectFlag is 1.
void VisaWrite(const std::string& command, int reconnectFlag);
// Long query for the stored records: reply of at most 99,999 characters, "" on failure.
std::string VisaReadLong(const std::string& command);

// The meter's identity as the connect learnt it: the query that asks it ("*IDN?", or
// "*ODN?" on the small models) and its reply. From then on a serial port reopened after it
// was lost is used only once the meter answers that query the same again; "" checks nothing.
void SetMeterIdentity(const std::string& command, const std::string& reply);

// The helpers of the primitives above.
// The one process-wide lock; the mutex is created by the first caller, once even when
// two threads arrive together.
void IoLock();
void IoUnlock();
// The short pause before a serial open and, twenty times, between the write and the read
// of a long query: kDelayMs of sleep, no busy wait.
constexpr unsigned kDelayMs = 10;
void Delay();
// Sets baud, data bits, parity and stop bits of session from the chosen indices.
void ApplySerialParams(ViSession session);
// Terminates buf (of size bytes) after count bytes read, at most at size - 1.
void TerminateReply(char* buf, std::size_t size, std::size_t count);

// Test hooks: the pause between failed open attempts (kReconnectPauseMs), and how many such
// pauses have been taken since the process started.
inline constexpr unsigned kReconnectPauseMs = 200;
void SetReconnectPauseMsForTest(unsigned ms);
int ReconnectPauseCount();
