#pragma once
// One connection's side of the dialog: splits what arrives into commands, records them,
// lets the meter answer and shapes the answer by the transport's fault settings.
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <string_view>

#include "sim/command_splitter.h"
#include "sim/sim_core.h"

namespace sim {

class Session {
public:
    // write sends reply bytes; false when the peer is gone.
    using Writer = std::function<bool(const std::string&)>;
    Session(SimCore& core, Transport transport, Writer write);

    // False when the connection is to be closed (the peer went away, a drop fault fired,
    // or the simulator stops).
    bool OnBytes(std::string_view bytes);
    // True when a drop fault of 0 exchanges closes the connection before any command.
    bool DropAtOnce() const;

private:
    bool Handle(const CommandSplitter::Piece& piece);
    bool Trickle(const std::string& out, int gapMs);

    SimCore& core_;
    const Transport transport_;
    Writer write_;
    CommandSplitter splitter_;
    int exchanges_ = 0;
    std::uint64_t lastId_ = 0;
    bool haveLast_ = false;
    std::minstd_rand ackPauses_;
};

}  // namespace sim
