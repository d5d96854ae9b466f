#include "meter_identification.h"

#include <cstdint>

#include "common/codes.h"
#include "common/shared_state.h"
#include "connect_rules.h"
#include "link/visa_session.h"

namespace {

// What the connect sequence sends on each link. Classes 3 and 4 are told apart by commands
// the LAN link does not carry ("*ODN?", "int:answer"), so only 1 and 2 are decided there.
struct ConnectCommands {
    bool warnsOfFailedScan;  // the VISA scan's status is shown before the link is opened
    bool asksModelName;      // "*ODN?" first: it names the small models
    bool learnsIdentity;     // a reopened serial port must answer it the same again
    const char* identity;
    int highestClass;
    const char* measure;    // its reply tells whether the secondary display is on
    const char* secondary;  // its reply names the secondary function
};
constexpr PerLink<ConnectCommands> kConnectCommands{
    .visa = {.warnsOfFailedScan = true,
             .asksModelName = true,
             .learnsIdentity = true,
             .identity = "*IDN?",
             .highestClass = model_class::Class3,
             .measure = "MEAS?",
             .secondary = "FUNC2?"},
    .lan = {.warnsOfFailedScan = false,
            .asksModelName = false,
            .learnsIdentity = false,
            .identity = "*IDN?\n",
            .highestClass = model_class::Class2,
            .measure = "MEAS?\n",
            .secondary = "FUNC2?\n"},
};
constexpr int kQueryRepeats = 3;
constexpr int kRemoteRepeats = 2;

// The class the identity reply names, 0 for none; ModelClass is changed only by a named class.
int SetModelClassFromIdentity(const std::string& idnReply, int highestClass) {
    const int found = connect_rules::IdentityClass(idnReply, highestClass);
    if (found != 0) ModelClass = found;
    return found;
}

}  // namespace

bool ShowsScanWarning(const MeterLink& link) { return kConnectCommands.For(link).warnsOfFailedScan; }

int IdentifyMeter(const MeterLink& link, std::string* identity) {
    const ConnectCommands& commands = kConnectCommands.For(link);
    link.Open();
    int named = 0;
    std::string reply = commands.asksModelName ? link.QueryRepeated("*ODN?", kQueryRepeats) : std::string();
    if (commands.asksModelName && connect_rules::IsSmallModel(reply)) {
        ModelClass = named = model_class::Small;
        if (commands.learnsIdentity) SetMeterIdentity("*ODN?", reply);
    } else {
        reply = link.QueryRepeated(commands.identity, kQueryRepeats);
        named = SetModelClassFromIdentity(reply, commands.highestClass);
        if (commands.learnsIdentity) SetMeterIdentity(commands.identity, reply);
        if (named == model_class::Class3) link.Write("int:answer", ConnectState);
    }
    if (identity != nullptr) *identity = reply;
    for (int i = 0; i < kRemoteRepeats; ++i) link.Write("SYStem:Remote", ConnectState);
    DualOn = static_cast<std::uint8_t>(connect_rules::DualCheck(link.QueryRepeated(commands.measure, kQueryRepeats)));
    SecondaryFunction =
        connect_rules::SecondaryFunctionFrom(link.QueryRepeated(commands.secondary, kQueryRepeats), SecondaryFunction);
    return named;
}
