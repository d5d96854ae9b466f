#include "meter_identification.h"

#include <cstdint>
#include <string>

#include "common/codes.h"
#include "common/diagnostics.h"
#include "common/shared_state.h"
#include "connect_rules.h"

namespace {

// What the connect sequence sends on each link. Classes 3 and 4 are told apart by commands
// the LAN link does not carry ("*ODN?", "int:answer"), so only 1 and 2 are decided there.
struct ConnectCommands {
    bool warnsOfFailedScan;  // the VISA scan's status is shown before the link is opened
    bool asksModelName;      // "*ODN?" first: it names the small models
    const char* identity;
    int highestClass;
    const char* measure;    // its reply tells whether the secondary display is on
    const char* secondary;  // its reply names the secondary function
};
constexpr PerLink<ConnectCommands> kConnectCommands{
    .visa = {.warnsOfFailedScan = true,
             .asksModelName = true,
             .identity = "*IDN?",
             .highestClass = model_class::Class3,
             .measure = "MEAS?",
             .secondary = "FUNC2?"},
    .lan = {.warnsOfFailedScan = false,
            .asksModelName = false,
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

int IdentifyMeter(const MeterLink& link) {
    const ConnectCommands& commands = kConnectCommands.For(link);
    link.Open();
    int named = 0;
    if (commands.asksModelName && connect_rules::IsSmallModel(link.QueryRepeated("*ODN?", kQueryRepeats))) {
        ModelClass = named = model_class::Small;
    } else {
        named = SetModelClassFromIdentity(link.QueryRepeated(commands.identity, kQueryRepeats), commands.highestClass);
        if (named == model_class::Class3) link.Write("int:answer", ConnectState);
    }
    for (int i = 0; i < kRemoteRepeats; ++i) link.Write("SYStem:Remote", ConnectState);
    DualOn = static_cast<std::uint8_t>(connect_rules::DualCheck(link.QueryRepeated(commands.measure, kQueryRepeats)));
    SecondaryFunction =
        connect_rules::SecondaryFunctionFrom(link.QueryRepeated(commands.secondary, kQueryRepeats), SecondaryFunction);
    Diagnose(DiagnosticArea::Connect, std::string("identified over ") + link.Name() + ": model class " +
                                          std::to_string(ModelClass.load()) + (named == 0 ? " (not named)" : "") +
                                          ", dual " + (DualOn.load() == 1 ? "on" : "off"));
    return named;
}
