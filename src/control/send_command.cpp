#include "send_command.h"

#include "common/shared_state.h"
#include "link/meter_link.h"

void SendCommand(const std::string& command) {
    if (const MeterLink* link = CurrentMeterLink()) link->Write(command, ConnectState);
}

void SendRepeated(const std::string& command, int count) {
    for (int i = 0; i < count; ++i) SendCommand(command);
}

void SendAcknowledged(const std::string& command, AckFallback fallback, int fallbackCount) {
    const MeterLink* link = CurrentMeterLink();
    if (link == nullptr) return;
    if (link->Query(command).find("OK") != std::string::npos) return;
    for (int i = 0; i < fallbackCount; ++i) {
        if (fallback == AckFallback::Queries) link->Query(command);
        else link->Write(command, ConnectState);
    }
}
