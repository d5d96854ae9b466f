#pragma once
// What the subsystems' window commands need of the window they run for: its controls,
// its timers, the handle workers post to, and the widget that owns the boxes and file
// dialogs they open. The window makes one for each command; the subsystems keep none.
#include "platform/control_registry.h"
#include "platform/window_post.h"
#include "platform/window_timers.h"

class QWidget;

namespace platform {

struct WindowContext {
    ControlRegistry& controls;
    WindowTimers& timers;
    WindowHandle handle;
    QWidget* widget;
};

}  // namespace platform
