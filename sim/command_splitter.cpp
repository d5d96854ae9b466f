/*
 * Cuts a byte stream into commands across calls of Feed: partial_ carries an unfinished command
 * over, afterCommand_ tells whether leading framing still belongs to the previous one, and
 * overflow_ marks a line that is being dropped.
 */
#include "sim/command_splitter.h"

namespace sim {
namespace {
bool IsFraming(char c) { return c == '\n' || c == '\r' || c == '\0'; }
}  // namespace

std::vector<CommandSplitter::Piece> CommandSplitter::Feed(std::string_view bytes, std::string* trailing) {
    std::vector<Piece> out;
    trailing->clear();
    std::size_t i = 0;
    // If an earlier call ended with "X\r", a call that starts with "\n" puts that byte in
    // *trailing.
    if (afterCommand_ && partial_.empty()) {
        while (i < bytes.size() && IsFraming(bytes[i])) trailing->push_back(bytes[i++]);
    }
    while (i < bytes.size()) {
        const char c = bytes[i++];
        if (!IsFraming(c)) {
            afterCommand_ = false;
            if (partial_.size() < kMaxCommand) {
                partial_.push_back(c);
            } else {
                // Clearing here bounds memory: the rest of the line refills partial_ until its
                // framing byte arrives.
                partial_.clear();
                overflow_ = true;
            }
            continue;
        }
        if (overflow_) {  // the end of an overlong line: drop all of it
            overflow_ = false;
            partial_.clear();
            continue;
        }
        if (partial_.empty()) continue;  // an empty line or a stray zero byte
        Piece p{partial_, partial_};
        p.raw.push_back(c);
        while (i < bytes.size() && IsFraming(bytes[i])) p.raw.push_back(bytes[i++]);
        partial_.clear();
        afterCommand_ = true;
        out.push_back(std::move(p));
    }
    return out;
}

}  // namespace sim
