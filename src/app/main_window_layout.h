#pragma once
// The controls of the main window (dialog 102), in dialog units.
#include <span>

#include "widgets/dialog_layout.h"

namespace main_window_layout {

constexpr int kWidth = 515;  // client area, dialog units
constexpr int kHeight = 259;
// Chosen so that the display (335 x 128 units) is exactly 580 x 250 pixels.
constexpr DialogUnits kUnits{580.0 / 335.0, 250.0 / 128.0};

std::span<const ControlSpec> Controls();

}  // namespace main_window_layout
