#pragma once
// The secondary display: the Dual button, the Dual list and its poller.
// The secondary function chosen here is kept in SecondaryIndex and DualFunctionName
// (acquire/display_state.h), which the drawing and the recording read.
#include "platform/control_registry.h"
#include "platform/window_context.h"
#include "platform/window_post.h"

namespace control {

// The Dual button: ends statistics and limits, sends the first secondary function the
// main function offers and, where the meter shows one, starts the dual poller for window.
void PressDual(const platform::WindowContext& window);
// The Dual list about to open: refilled with the main function's secondary choices.
void DropDownDual(platform::ControlRegistry& controls);
// A user's choice in the Dual list: sends that secondary function.
void SelectDual(platform::ControlRegistry& controls);

// Starts a DualPoller for window unless one started here is still running: a poller
// never ends while the process runs, so one serves every later switch-on.
void StartDualPoller(platform::WindowHandle window);
// Dual pollers started through StartDualPoller that have not returned.
int RunningDualPollers();

}  // namespace control
