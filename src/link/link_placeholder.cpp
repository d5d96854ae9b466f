// Placeholder until the VISA session layer and the LAN link are in; replies are empty.
#include "lan_link.h"
#include "visa_session.h"

int VisaScan(int) { return -1; }
void VisaReconnect() {}
std::string VisaQuery(const std::string&) { return {}; }
void VisaWrite(const std::string&, int) {}
std::string VisaReadLong(const std::string&) { return {}; }
void SetLanAddress(const std::string&) {}
std::string GetLanAddress() { return "192.168.1.99"; }
bool LanOpen() { return true; }
int LanSend(const std::string&, int) { return 1; }
std::string LanQuery(const std::string&) { return " "; }
void SetLanPortForTest(std::uint16_t) {}
void ResetLanForTest() {}
