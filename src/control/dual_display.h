#pragma once
// The secondary display: the Dual button, the Dual list and its poller.
// The secondary function chosen here is kept in SecondaryIndex and DualFunctionName
// (acquire/display_state.h), which the drawing and the recording read.
#include "platform/window_post.h"

namespace control {

// Starts a DualPoller for window unless one started here is still running: a poller
// never ends while the process runs, so one serves every later switch-on.
void StartDualPoller(platform::WindowHandle window);
// Dual pollers started through StartDualPoller that have not returned.
int RunningDualPollers();

}  // namespace control
