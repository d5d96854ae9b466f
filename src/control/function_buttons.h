#pragma once
// The function buttons: each switches the meter to its function and rebuilds the
// parameter row for it and the model class.
#include "function_block.h"  // kFunctionPauseMs
#include "platform/control_registry.h"

namespace control {

// The steps every function button runs, for function code 1..11. Blocks the calling
// (window) thread for kFunctionPauseMs at its end.
void PressFunction(platform::ControlRegistry& controls, int function);

// The ends of statistics and limit testing that several handlers share: the flags the
// statistics and limit pollers stop on, and the readouts disabled.
void EndStatisticsAndLimits(platform::ControlRegistry& controls);

}  // namespace control
