#pragma once
// Math (dBm, dB), limit testing and statistics: the calculation modes of the meter.
#include "platform/control_registry.h"
#include "platform/window_context.h"

class QWidget;

namespace control {

// The Statistics and Limits buttons: each toggles its mode, switches the meter's
// calculation, starts its pollers for window and holds the button disabled a moment (a
// timer of window's).
void PressStatistics(const platform::WindowContext& window);
void PressLimits(const platform::WindowContext& window);
// The Math button: the Range list becomes the dB/dBm choice, dBm sent.
void PressMath(platform::ControlRegistry& controls);

// The Range list while MathOn is 1: position 0 dBm, 1 dB.
void ChooseDecibels(int position);

// The limit edits' change handling (also run for program-written text). parent owns the
// message boxes.
void HighLimitChanged(platform::ControlRegistry& controls, QWidget* parent);
void LowLimitChanged(platform::ControlRegistry& controls, QWidget* parent);

}  // namespace control
