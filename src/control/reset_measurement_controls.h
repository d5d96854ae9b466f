#pragma once
// The neutral state of the parameter row and the right-hand panel, as at start-up and
// before a function sets its own controls up.
#include "platform/control_registry.h"

void ResetMeasurementControls(platform::ControlRegistry& controls);
