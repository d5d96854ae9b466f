#pragma once
// The VISA session layer: finds meters on USB and serial ports, holds the one instrument
// session, and offers the write / query / long-query primitives every control uses.
// Free functions over process-wide state; one process-wide lock serialises all traffic.
// (Interface fixed here so that every subsystem can build against it; the implementation
// lives beside it.)
#include <string>

// Scan for resources. kind 1 = USB ("USB?*INSTR"), 3 = serial ("ASRL?*INSTR").
// Returns the scan status (negative on failure) and fills the resource tables.
int VisaScan(int kind);
// Opens the chosen resource into the instrument session with bounded retries
// (at most 16 open attempts, at most 15 pauses of 200 ms). Outcome in VisaStatus.
void VisaReconnect();
// One exchange: the reply (at most 99 characters, line terminator included), "" on failure.
std::string VisaQuery(const std::string& command);
// Sends command; on failure reconnects only when reconnectFlag is 1.
void VisaWrite(const std::string& command, int reconnectFlag);
// Long query for the stored records: reply of at most 99,999 characters, "" on failure.
std::string VisaReadLong(const std::string& command);
