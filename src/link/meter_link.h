#pragma once
// The meter link: one small interface over the two links to the meter, the VISA session
// (USB or serial) and the LAN connection, picked from LinkKind in one place. Each link
// keeps its own rules behind it: the LAN framing, its single receive and its 300 ms pause
// after a query; the VISA reply sizes, reconnects and retry counts. This layer adds only
// the wire trace (wire_trace.h). Free of Qt, so a program without windows can use it.
#include <string>

#include "common/codes.h"

class MeterLink {
public:
    // The primitives of one link.
    struct Primitives {
        void (*open)();
        void (*write)(const std::string& command, int reconnectFlag);
        std::string (*query)(const std::string& command);
        std::string (*queryLong)(const std::string& command);  // nullptr: the link has none
        // The link's name in the trace ("USB", "COM", "LAN").
        const char* (*name)();
        // The bytes the link sends for command, its own framing included; nullptr: the
        // command as given.
        std::string (*wireBytes)(const std::string& command);
    };

    constexpr MeterLink(link_kind::Code kind, Primitives primitives) : kind_(kind), p_(primitives) {}

    link_kind::Code Kind() const { return kind_; }
    const char* Name() const { return p_.name(); }

    // Opens the link chosen in the connection dialog: the VISA resource (VisaReconnect) or
    // the LAN connection (LanOpen, whose failure message goes through the link message hook).
    void Open() const;
    // Sends command without a reply. reconnectFlag is ConnectState, as every write passes it:
    // a link recovers from a failure only while it is 1, and LAN sends nothing otherwise.
    void Write(const std::string& command, int reconnectFlag) const;
    // One exchange: VISA gives at most 99 characters, line end included, "" on failure;
    // LAN the text before the line feed, " " when none arrived.
    std::string Query(const std::string& command) const;
    // Sends command count times in a row and returns the last reply, as every repeated
    // query of the connect sequence and the pollers does.
    std::string QueryRepeated(const std::string& command, int count) const;
    // The long query for the meter's stored records (VISA only, at most 99,999 characters).
    bool HasLongQuery() const { return p_.queryLong != nullptr; }
    // "" without sending anything on a link that has no long query.
    std::string QueryLong(const std::string& command) const;

private:
    link_kind::Code kind_;
    Primitives p_;
};

// The link of a LinkKind code; nullptr for link_kind::None or an unknown code.
const MeterLink* MeterLinkFor(int linkKind);
// The link of LinkKind now; nullptr before a link is chosen. SendCommand, for one:
//     if (const MeterLink* link = CurrentMeterLink()) link->Write(command, ConnectState);
const MeterLink* CurrentMeterLink();

// A value that differs between the links (a command's spelling, a repeat count), in the
// tables of the callers.
template <typename T>
struct PerLink {
    T visa;
    T lan;
    const T& For(const MeterLink& link) const { return link.Kind() == link_kind::Lan ? lan : visa; }
};
