#pragma once
// The parameter row's selections and Run/Stop: each sends the chosen setting of the
// current function to the meter.
#include "platform/control_registry.h"

namespace control {

// A user's choice in the Range, Speed, Filter, Input Z or Rel list (read from controls).
void ChangeRange(platform::ControlRegistry& controls);
void ChangeSpeed(platform::ControlRegistry& controls);
void ChangeFilter(platform::ControlRegistry& controls);
void ChangeInputZ(platform::ControlRegistry& controls);
void ChangeRel(platform::ControlRegistry& controls);
// Run/Stop: ends statistics and limits and toggles the meter's trigger.
void PressRunStop(platform::ControlRegistry& controls);

}  // namespace control
