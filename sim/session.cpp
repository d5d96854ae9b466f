#include "sim/session.h"

#include "platform/time_base.h"

#include <cstdio>

namespace sim {
namespace {

int Scaled(int ms) { return ms > 0 ? static_cast<int>(platform::ScaledMs(static_cast<unsigned>(ms))) : ms; }

}  // namespace

Session::Session(SimCore& core, Transport transport, Writer write)
    : core_(core), transport_(transport), write_(std::move(write)) {}

bool Session::DropAtOnce() const { return core_.GetFault(transport_).dropAfter == 0; }

bool Session::OnBytes(std::string_view bytes) {
    std::string trailing;
    const auto pieces = splitter_.Feed(bytes, &trailing);
    if (!trailing.empty() && haveLast_) core_.transcript().AppendRaw(lastId_, trailing);
    for (const auto& piece : pieces)
        if (!Handle(piece)) return false;
    return true;
}

bool Session::Handle(const CommandSplitter::Piece& piece) {
    const double seconds = core_.transcript().Seconds();
    const MeterReply reply = core_.Run(piece.command);
    if (!reply.known) {
        ++core_.unknownCount;
        if (core_.logUnknown)
            std::fprintf(stderr, "multavi-sim: %s: ignored unknown command \"%s\"\n", TransportName(transport_),
                         piece.command.c_str());
    }
    lastId_ = core_.transcript().Add({seconds, transport_, piece.command, piece.raw, reply.known, reply.text});
    haveLast_ = true;
    ++exchanges_;

    const Fault fault = core_.GetFault(transport_);
    // No exchange allowed: TCP closed at accept; a line hangs up at its first command,
    // unanswered (answering it would make 0 the same as 1).
    if (fault.dropAfter == 0) return false;
    if (reply.hasReply && !fault.silent) {
        std::string out = fault.garbage ? std::string(kGarbageBytes) : std::string();
        out += reply.text;
        if (fault.longReplyBytes > 0 && out.size() < static_cast<std::size_t>(fault.longReplyBytes))
            out.append(static_cast<std::size_t>(fault.longReplyBytes) - out.size(), ' ');
        if (!fault.noLineEnd) out += reply.lineEnd;
        // The delays run on the time base, so their ratio to the program's time-outs holds
        // when a test runs the protocol faster.
        int delayMs = fault.replyDelayMs;
        if (reply.acknowledgement && fault.lateAckMaxMs > 0)
            delayMs += std::uniform_int_distribution<int>(0, fault.lateAckMaxMs)(ackPauses_);
        if (!core_.SleepUnlessStopped(Scaled(delayMs))) return false;
        if (!(fault.trickleMs > 0 ? Trickle(out, Scaled(fault.trickleMs)) : write_(out))) return false;
    }
    return fault.dropAfter < 0 || exchanges_ < fault.dropAfter;
}

// A meter that sends its reply slowly: one byte, then a pause, and so on.
bool Session::Trickle(const std::string& out, int gapMs) {
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (i > 0 && !core_.SleepUnlessStopped(gapMs)) return false;
        if (!write_(out.substr(i, 1))) return false;
    }
    return true;
}

}  // namespace sim
