#pragma once
// Shared by the files of the VISA session layer.
#include <string>

#include "link/visa/visa_api.h"

// The resource the connection dialog chose: entry 0 when nothing was picked, otherwise
// the picked entry of the USB or the serial table; while a scan asks a resource who it is,
// that resource.
std::string ChosenResource();

// While it lives, ChosenResource() is name: a scan's identity query that fails is
// recovered on the meter being asked, not on the one listed first.
class ProbedResource {
public:
    explicit ProbedResource(const std::string& name);
    ~ProbedResource();
    ProbedResource(const ProbedResource&) = delete;
    ProbedResource& operator=(const ProbedResource&) = delete;
};

// Opens the chosen resource from DefaultRm into InstrSession (closing the session it
// replaces); returns the status.
ViStatus OpenChosen(ViUInt32 openTimeoutMs);

// Asks a serial session to append the termination character to each write; a USB session
// does not know the attribute and the refusal is ignored.
void SetEndOut();
