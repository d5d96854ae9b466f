#pragma once
// The secondary display: the Dual button, the Dual list and its poller.
#include <string>

#include "platform/window_post.h"

// Caption of the selected entry of the Dual list ("DCV", "ACV", "DCI", "ACI", "Freq").
extern std::string DualFunctionName;

namespace control {

// Starts a DualPoller for window unless one started here is still running: a poller
// never ends while the process runs, so one serves every later switch-on.
void StartDualPoller(platform::WindowHandle window);
// Dual pollers started through StartDualPoller that have not returned.
int RunningDualPollers();

}  // namespace control
