#pragma once
// The five readout boxes of the main window and their captions.
#include "platform/control_registry.h"

// Enables (1) or disables (0) the readout captions and boxes; their texts stay.
void EnableStatisticsReadouts(platform::ControlRegistry& controls, int enable);
