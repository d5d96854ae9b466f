#pragma once
// A press of a mouse button in one of the program's windows makes that window the active
// one and brings it to the front, as the desktop this program was written for always does. A window manager does it
// on most Linux desktops; without one (a kiosk, a bare X server) the keyboard would stay
// with whichever window had it, or follow the pointer.
namespace platform {

// Watches the whole application from now on.
void InstallClickActivation();

}  // namespace platform
