#pragma once
// The identification that follows the opening of a link: the model class, remote mode,
// whether the secondary display is on and what it shows. Shared by the window's connect
// command and the logger; the warnings of a failed scan stay with the caller.
#include <string>

#include "link/meter_link.h"

// True when the caller is to show the VISA scan's failure before the link is opened.
bool ShowsScanWarning(const MeterLink& link);

// Opens link, sets ModelClass from the meter's identity (left as it was when the replies
// name no class), sends "int:answer" to a class 3 meter and "SYStem:Remote", then sets
// DualOn and SecondaryFunction. Returns the class the replies named, 0 when none; the
// reply that decided it ("*ODN?" for a small model, else "*IDN?") goes to *identity.
int IdentifyMeter(const MeterLink& link, std::string* identity = nullptr);
