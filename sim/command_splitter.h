#pragma once
// Cuts a byte stream into commands. A command ends at a line feed, a carriage return or a
// zero byte, in any mix ("X\r\n\0" over the LAN, "X\n" on serial and USB); empty lines
// and stray zero bytes are dropped.
#include <string>
#include <string_view>
#include <vector>

namespace sim {

class CommandSplitter {
public:
    struct Piece {
        std::string command;  // without framing
        std::string raw;      // with the framing bytes that followed it
    };

    // Commands completed by bytes. Framing bytes at the start of bytes that belong to the
    // command of an earlier call are returned in *trailing.
    std::vector<Piece> Feed(std::string_view bytes, std::string* trailing);

    // A command longer than this without an end is thrown away (garbage input).
    static constexpr std::size_t kMaxCommand = 65536;

private:
    std::string partial_;
    bool afterCommand_ = false;  // the last byte seen was framing after a command
    bool overflow_ = false;      // inside a line longer than kMaxCommand
};

}  // namespace sim
