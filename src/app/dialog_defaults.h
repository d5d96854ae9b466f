#pragma once
// What the connection dialog offers before the user types: the address "Via LAN" puts
// into the address fields, kDefaultLanAddress unless the command line named another.
// Set once at start-up, before any dialog exists; read on the window's thread.
#include <string>

#include "link/lan_link.h"

inline std::string& DialogLanAddressStore() {
    static std::string address = kDefaultLanAddress;
    return address;
}
inline void SetDialogLanAddress(const std::string& address) { DialogLanAddressStore() = address; }
inline std::string DialogLanAddress() { return DialogLanAddressStore(); }
inline void ResetDialogLanAddress() { DialogLanAddressStore() = kDefaultLanAddress; }
