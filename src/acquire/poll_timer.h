#pragma once
// The main window's timers 2 and 3: the Statistics and Limits buttons disable themselves
// when pressed and are given back 500 ms later. Timer 1 belongs to recording.
#include "platform/control_registry.h"
#include "platform/window_timers.h"

// Acts on ids 2 and 3 and ignores every other id.
void OnPollTimer(platform::ControlRegistry& controls, platform::WindowTimers& timers, int id);
