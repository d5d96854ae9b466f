#pragma once
// What the connection dialog offers before the user types: the address "Via LAN" puts
// into the address fields, kDefaultLanAddress unless the command line named another.
// Set once at start-up, before any dialog exists; read on the window's thread.
#include <string>

#include "common/process_word.h"
#include "link/lan_link.h"

inline ProcessWord<std::string> DialogLanAddressText{kDefaultLanAddress};
inline void SetDialogLanAddress(const std::string& address) { DialogLanAddressText = address; }
inline std::string DialogLanAddress() { return DialogLanAddressText; }
