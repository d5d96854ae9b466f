#pragma once
// Activation as the desktop this program was written for does it: a press of a mouse button
// in one of the program's windows makes that window the active one and brings it to the
// front, and when the active window hides, the window active before it takes the keyboard
// again. A window manager does the first on most Linux desktops; without one (a kiosk, a
// bare X server) the keyboard would stay with whichever window had it, follow the pointer,
// or fall to the root window once the active window is gone.
namespace platform {

// Watches the whole application from now on.
void InstallClickActivation();

}  // namespace platform
