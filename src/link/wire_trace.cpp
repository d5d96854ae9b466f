/*
 * Writes the wire trace: turns an exchange into one escaped text line and appends it to the open
 * file. SetWireTraceFile, called directly or through StartWireTraceFromEnvironment, swaps the file
 * and sets the flag that WireTraceOn reads. AppendWireTrace builds its text without the lock and
 * takes g_traceMutex just for the stamp and the write. The flag is a hint; the file pointer read
 * under the mutex decides whether a line is written.
 */
#include "wire_trace.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <mutex>

namespace {

constexpr const char* kTraceVariable = "MULTAVI_TRACE";

// g_traceOn is the cheap check made by every exchange; the file itself is touched only
// under g_traceMutex, so one line is written whole before the next.
std::atomic<bool> g_traceOn{false};
std::mutex g_traceMutex;
std::FILE* g_traceFile = nullptr;

void AppendEscaped(std::string& out, std::string_view bytes) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (const char c : bytes) {
        // A plain char may be negative, and its shifted value would then index outside kHex. As
        // unsigned, 0xA6 gives 10 and 6, hence "\xA6".
        const auto b = static_cast<unsigned char>(c);
        switch (b) {
        case '\r': out += "\\r"; break;
        case '\n': out += "\\n"; break;
        case '\t': out += "\\t"; break;
        case '\0': out += "\\0"; break;
        case '\\': out += "\\\\"; break;
        case '"': out += "\\\""; break;
        default:
            if (b >= 0x20 && b < 0x7F) {
                out += c;
            } else {
                out += "\\x";
                out += kHex[b >> 4];
                out += kHex[b & 0xF];
            }
        }
    }
}

// "2026-12-30T07:31:02.123456Z"
void AppendTimeStamp(std::string& out, std::chrono::system_clock::time_point now) {
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(now.time_since_epoch()).count();
    const std::time_t seconds = static_cast<std::time_t>(micros / 1000000);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[64];
    // The remainder is padded to six digits: 1000123 microseconds are second 1 and ".000123",
    // where an unpadded 123 would read as a larger fraction.
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%06lldZ", utc.tm_year + 1900, utc.tm_mon + 1,
                  utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<long long>(micros % 1000000));
    out += text;
}

}  // namespace

bool SetWireTraceFile(const std::string& path) {
    // Opened before the lock is taken, so a slow open does not hold up exchanges being traced. The
    // old file is closed even when this open fails, which leaves the trace off.
    std::FILE* file = path.empty() ? nullptr : std::fopen(path.c_str(), "ab");
    std::lock_guard<std::mutex> lock(g_traceMutex);
    if (g_traceFile != nullptr) std::fclose(g_traceFile);
    g_traceFile = file;
    g_traceOn.store(file != nullptr, std::memory_order_relaxed);
    return path.empty() || file != nullptr;
}

void StartWireTraceFromEnvironment() {
    const char* path = std::getenv(kTraceVariable);
    // An empty variable counts as unset. A file that cannot be opened costs a message on stderr,
    // and the program goes on.
    if (path != nullptr && *path != '\0' && !SetWireTraceFile(path)) {
        std::fprintf(stderr, "%s: cannot append to %s; no wire trace\n", kTraceVariable, path);
    }
}

bool WireTraceOn() { return g_traceOn.load(std::memory_order_relaxed); }

std::string EscapeWireBytes(std::string_view bytes) {
    std::string out;
    AppendEscaped(out, bytes);
    return out;
}

void AppendWireTrace(const WireExchange& exchange) {
    std::string fields;
    fields += ' ';
    fields += exchange.link;
    fields += ' ';
    fields += exchange.operation;
    char took[32];
    std::snprintf(took, sizeof took, " %.3fms", std::chrono::duration<double, std::milli>(exchange.took).count());
    fields += took;
    // The field appears just for other values: reconnectFlag 0 adds " flag=0".
    if (exchange.reconnectFlag != 1) fields += " flag=" + std::to_string(exchange.reconnectFlag);
    if (exchange.sent != nullptr) {
        fields += " sent=\"";
        AppendEscaped(fields, *exchange.sent);
        fields += '"';
    }
    if (exchange.received != nullptr) {
        fields += " received=\"";
        AppendEscaped(fields, *exchange.received);
        fields += '"';
    }
    fields += '\n';

    // The stamp is taken under the lock, so the file's lines are in time order.
    std::lock_guard<std::mutex> lock(g_traceMutex);
    // The trace may have been turned off between the caller's look at WireTraceOn and this lock.
    if (g_traceFile == nullptr) return;
    std::string line;
    AppendTimeStamp(line, std::chrono::system_clock::now());
    line += fields;
    std::fwrite(line.data(), 1, line.size(), g_traceFile);
    // Flushed line by line: the trace is wanted most when the program ends badly.
    std::fflush(g_traceFile);
}
