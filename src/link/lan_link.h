#pragma once
// The LAN link: one TCP connection to port 3000 of the meter.
#include <cstdint>
#include <string>

// The address the link dials until one is typed, and the one the dialog shows for LAN.
inline constexpr char kDefaultLanAddress[] = "192.168.1.99";

// Dotted IPv4 address typed in the connection dialog; default kDefaultLanAddress. Returns false
// when the text is not a dotted IPv4 address (LanOpen then fails without dialling).
bool SetLanAddress(const std::string& address);
std::string GetLanAddress();

// The meter's TCP port, 3000 unless a caller names another (the logger's --lan A.B.C.D:PORT).
void SetLanPort(std::uint16_t port);

// Opens the connection; when the connect fails, the LAN message goes to the link message
// hook (link_message.h). Returns true.
bool LanOpen();
// Sends command + "\r\n" + NUL when reconnectFlag is 1; returns 1.
int LanSend(const std::string& command, int reconnectFlag);
// One exchange: the reply before its first line feed, " " when no line feed arrived.
std::string LanQuery(const std::string& command);
// The bytes LanSend and LanQuery put on the wire for command: its text, "\r\n", one zero byte.
std::string LanWireBytes(const std::string& command);

// Test-only: the port LanOpen dials (3000 unless a test points it at a simulator). From the
// first call on, only loopback addresses (127.0.0.0/8) are dialled.
void SetLanPortForTest(std::uint16_t port);
// Test-only: the descriptor of the link's socket, -1 when none.
int LanSocketForTest();
// Test-only: closes the socket and forgets the link (address, port, the free exchange
// slot), as at program start; from then on only loopback addresses are dialled.
void ResetLanForTest();
