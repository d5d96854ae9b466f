#pragma once
// The wire trace: every exchange through the meter link, appended to a file as one line
// with its time stamp, the link, the bytes sent and the bytes received. Off by default;
// while off, an exchange pays one relaxed atomic load.
//
// A line (the time is UTC, taken when the exchange ended; then how long it took):
//     2026-12-30T07:31:02.123456Z LAN query 301.215ms sent="*IDN?\n\r\n\0" received="QVX,7150,SN1,1"
// Bytes outside printable ASCII are escaped so that they can be read and mailed: \r \n
// \t \0, \\ and \", and \xHH for every other byte, code page 936 text included (\xA6\xB8).
#include <chrono>
#include <string>
#include <string_view>

// Appends from now on to path (created when missing); "" turns the trace off. False, with
// the trace off, when the file cannot be opened. Callable from any thread at any time.
bool SetWireTraceFile(const std::string& path);
// Reads MULTAVI_TRACE once, at program start: when set, the trace goes to that file.
void StartWireTraceFromEnvironment();

bool WireTraceOn();

// bytes with the escapes above.
std::string EscapeWireBytes(std::string_view bytes);

// One exchange, as the meter link reports it.
struct WireExchange {
    const char* link;
    const char* operation;        // "open", "write", "query", "long-query"
    const std::string* sent;      // nullptr: the operation sends nothing of its own
    const std::string* received;  // nullptr: the operation has no reply
    int reconnectFlag;            // shown when it is not 1: a link then skips its recovery
    std::chrono::steady_clock::duration took;
};
// Appends one line; lines of concurrent exchanges never interleave.
void AppendWireTrace(const WireExchange& exchange);
