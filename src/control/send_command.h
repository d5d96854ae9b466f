#pragma once
// The one way the control handlers reach the meter.
#include <string>

// Writes command over the link of LinkKind (VISA or LAN), with ConnectState as the
// reconnect flag; sends nothing before a link is chosen. The result is not examined.
void SendCommand(const std::string& command);

// The same command count times in a row.
void SendRepeated(const std::string& command, int count);

// How an acknowledged send goes on when the meter's reply holds no "OK".
enum class AckFallback {
    Queries,  // further queries of the command, replies not examined
    Writes,   // plain writes of the command
};

// Class 3 over VISA: the command is queried and counts as done when the reply holds
// "OK"; otherwise fallbackCount further sends of the fallback kind follow.
void SendAcknowledged(const std::string& command, AckFallback fallback, int fallbackCount);
