/*
 * Routes each meter operation through one of two constant tables of function pointers, one for
 * VISA and one for LAN. CurrentMeterLink reads LinkKind and picks the table; the MeterLink methods
 * then run its primitives inside Traced, which times and records them while the trace is on. The
 * tables hold no connection state and live as long as the program, so the pointers handed out stay
 * valid.
 */
#include "meter_link.h"

#include <chrono>
#include <type_traits>

#include "common/shared_state.h"
#include "lan_link.h"
#include "visa_session.h"
#include "wire_trace.h"

namespace {

// The name is a function because UseSerial is looked up at each call, so one table serves both USB
// and COM.
constexpr MeterLink kVisaLink{link_kind::Visa,
                              {
                                  .open = VisaReconnect,
                                  .write = VisaWrite,
                                  .query = VisaQuery,
                                  .queryLong = VisaReadLong,
                                  .name = [] { return UseSerial == 1 ? "COM" : "USB"; },
                                  .wireBytes = nullptr,
                              }};

// The lambdas drop the results of LanOpen and LanSend to fit the table's void signatures, so
// callers of Open and Write get no status back.
constexpr MeterLink kLanLink{
    link_kind::Lan,
    {
        .open = [] { LanOpen(); },
        .write = [](const std::string& command, int reconnectFlag) { LanSend(command, reconnectFlag); },
        .query = LanQuery,
        .queryLong = nullptr,
        .name = [] { return "LAN"; },
        .wireBytes = LanWireBytes,
    }};

// Runs call and, while the trace is on, appends its line: what was sent (in the link's
// framing) and, for a query, what came back.
template <typename Call>
auto Traced(const MeterLink& link, const char* operation, const std::string* command, int reconnectFlag,
            std::string (*wireBytes)(const std::string&), Call call) {
    // Tested once, before the call: a trace turned on during an exchange starts with the next one.
    if (!WireTraceOn()) return call();
    const auto started = std::chrono::steady_clock::now();
    auto result = call();
    // Taken before the trace text is built, so the time covers the link call alone.
    const auto took = std::chrono::steady_clock::now() - started;
    std::string sent;
    // For LAN, "*IDN?" is traced as 8 bytes: 5 of text, "\r\n" and the zero byte.
    if (command != nullptr) sent = wireBytes != nullptr ? wireBytes(*command) : *command;
    const std::string* received = nullptr;
    // NoReply leaves received null, which keeps "no reply expected" apart from an empty reply.
    if constexpr (std::is_same_v<decltype(result), std::string>) received = &result;
    AppendWireTrace({link.Name(), operation, command != nullptr ? &sent : nullptr, received, reconnectFlag, took});
    return result;
}

// Open and write have no reply; this stands in for one so that Traced has one shape.
struct NoReply {};

}  // namespace

void MeterLink::Open() const {
    Traced(*this, "open", nullptr, 1, nullptr, [this] {
        p_.open();
        return NoReply{};
    });
}

void MeterLink::Write(const std::string& command, int reconnectFlag) const {
    Traced(*this, "write", &command, reconnectFlag, p_.wireBytes, [&] {
        p_.write(command, reconnectFlag);
        return NoReply{};
    });
}

std::string MeterLink::Query(const std::string& command) const {
    return Traced(*this, "query", &command, 1, p_.wireBytes, [&] { return p_.query(command); });
}

std::string MeterLink::QueryRepeated(const std::string& command, int count) const {
    std::string reply;
    // Each round is a full exchange with its own trace line; a count of 0 or less sends nothing
    // and gives "".
    for (int i = 0; i < count; ++i) reply = Query(command);
    return reply;
}

std::string MeterLink::QueryLong(const std::string& command) const {
    // Returns ahead of Traced, so no trace line appears for a query that was not sent.
    if (p_.queryLong == nullptr) return {};
    return Traced(*this, "long-query", &command, 1, p_.wireBytes, [&] { return p_.queryLong(command); });
}

const MeterLink* MeterLinkFor(int linkKind) {
    switch (linkKind) {
    case link_kind::Visa: return &kVisaLink;
    case link_kind::Lan: return &kLanLink;
    default: return nullptr;
    }
}

const MeterLink* CurrentMeterLink() { return MeterLinkFor(LinkKind.load()); }
