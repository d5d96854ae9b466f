#include "send_command.h"

#include "common/codes.h"
#include "common/shared_state.h"
#include "link/lan_link.h"
#include "link/visa_session.h"

void SendCommand(const std::string& command) {
    switch (LinkKind.load()) {
    case link_kind::Visa: VisaWrite(command, ConnectState); break;
    case link_kind::Lan: LanSend(command, ConnectState); break;
    default: break;
    }
}

void SendRepeated(const std::string& command, int count) {
    for (int i = 0; i < count; ++i) SendCommand(command);
}

void SendAcknowledged(const std::string& command, AckFallback fallback, int fallbackCount) {
    if (VisaQuery(command).find("OK") != std::string::npos) return;
    for (int i = 0; i < fallbackCount; ++i) {
        if (fallback == AckFallback::Queries) VisaQuery(command);
        else SendCommand(command);
    }
}
