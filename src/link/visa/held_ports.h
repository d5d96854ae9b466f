#pragma once
// Serial ports this process holds in exclusive mode, with the settings they had. Exclusive
// mode belongs to the tty, not to our descriptor: when the other end outlives us (a
// pseudo-terminal's master, a console's ttyS), a port not given back stays refused to
// every later program. A session gives its port back when it closes; GiveBackHeldPorts
// does it for the ones still open when the process ends.
#include <termios.h>

namespace visa {

// Notes fd, taken in exclusive mode, with its settings before it was taken.
void NoteHeldPort(int fd, const termios& original);
// Gives fd back: its settings restored, exclusive mode cleared; it is no longer noted.
void GiveBackPort(int fd, const termios& original);
// Gives back every port still noted. Only async-signal-safe calls, no lock, no
// allocation: it runs at the process's end and from the crash handler.
void GiveBackHeldPorts();

}  // namespace visa
