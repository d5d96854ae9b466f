#pragma once
// Math (dBm, dB), limit testing and statistics: the calculation modes of the meter.
#include "platform/control_registry.h"

class QWidget;

namespace control {

// The Range list while MathOn is 1: position 0 dBm, 1 dB.
void ChooseDecibels(int position);

// The limit edits' change handling (also run for program-written text). parent owns the
// message boxes.
void HighLimitChanged(platform::ControlRegistry& controls, QWidget* parent);
void LowLimitChanged(platform::ControlRegistry& controls, QWidget* parent);

}  // namespace control
