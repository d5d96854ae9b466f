// After a serial port was lost (the meter unplugged, a pseudo-terminal's other end gone),
// the reconnect opens the same path again; but such names are handed on (pseudo-terminal
// numbers are recycled, ttyUSB names reassigned on re-plugging), so the device behind it
// may now be another program's. Before polling goes on, the reopened port must answer the
// identity query as the meter did at connect: one exchange, the least that proves it.
// Another answer: the port is given back at once and never opened again in this run, and
// the user is told once. No answer proves nothing: the session is closed, and the next
// call's recovery asks again.
#include <atomic>
#include <chrono>
#include <mutex>

#include "common/shared_state.h"
#include "link/link_message.h"
#include "link/visa/device_nodes.h"
#include "link/wire_trace.h"
#include "visa_internal.h"
#include "visa_session.h"
#include "visa_state.h"

namespace {

constexpr std::size_t kIdentityBufSize = 100;

std::mutex g_identityMutex;
std::string g_identityCommand;
std::string g_identityReply;
std::string g_notice;  // waiting to be shown; "" when none

std::atomic<bool> g_otherDevice{false};
std::atomic<bool> g_noticeWaiting{false};  // every primitive looks; one lock-free load

// One identity exchange on the reopened session; "" when nothing answered.
std::string AskIdentity(const std::string& command) {
    const auto started = std::chrono::steady_clock::now();
    char buf[kIdentityBufSize];
    ViUInt32 count = 0;
    std::string reply;
    if (WriteQuery(command) >= VI_SUCCESS && ReadQueryReply(command, buf, sizeof buf, &count) >= VI_SUCCESS) {
        TerminateReply(buf, sizeof buf, count);
        reply = buf;
    }
    if (WireTraceOn())
        AppendWireTrace({"COM", "query", &command, &reply, 1, std::chrono::steady_clock::now() - started});
    return reply;
}

}  // namespace

void SetMeterIdentity(const std::string& command, const std::string& reply) {
    std::lock_guard<std::mutex> lock(g_identityMutex);
    g_identityCommand = reply.empty() ? std::string() : command;
    g_identityReply = reply;
}

void CheckSameMeter() {
    std::string command, expected;
    {
        std::lock_guard<std::mutex> lock(g_identityMutex);
        command = g_identityCommand;
        expected = g_identityReply;
    }
    if (UseSerial != 1 || command.empty()) return;
    const std::string answer = AskIdentity(command);
    if (answer == expected) return;
    viClose(InstrSession.exchange(VI_NULL));  // gives the port back as it was
    if (answer.empty()) {
        VisaStatus = VI_ERROR_CONN_LOST;  // not a time-out of a kept port: the next reopen asks again
        return;
    }
    VisaStatus = VI_ERROR_RSRC_NFOUND;
    if (g_otherDevice.exchange(true)) return;
    std::lock_guard<std::mutex> lock(g_identityMutex);
    g_noticeWaiting = true;
    g_notice = "A different device answers on " + visa::SerialDevicePath(ChosenResource()) +
               ": it is not the meter that was connected, so it is not read. Check the meter's cable, then start "
               "the program again.";
}

bool OtherDeviceOnPort() { return g_otherDevice; }

void ShowSameMeterNotice() {
    if (!g_noticeWaiting.load(std::memory_order_relaxed) || !g_noticeWaiting.exchange(false)) return;
    std::string text;
    {
        std::lock_guard<std::mutex> lock(g_identityMutex);
        if (g_notice.empty()) return;
        text.swap(g_notice);
    }
    ShowLinkMessage(text);
}

void ResetSameMeterCheck() {
    std::lock_guard<std::mutex> lock(g_identityMutex);
    g_identityCommand.clear();
    g_identityReply.clear();
    g_notice.clear();
    g_otherDevice = false;
    g_noticeWaiting = false;
}
