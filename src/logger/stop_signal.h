#pragma once
// SIGINT and SIGTERM as a readable descriptor: the handler only writes one byte to a pipe,
// the logger's loop waits on it together with its timer.

// Installs the handlers; false when the pipe could not be made.
bool InstallStopSignals();

// Waits at most timeoutMs (no busy wait) and returns true once a stop signal has arrived.
bool WaitForStop(int timeoutMs);

// True once a stop signal has arrived (does not wait).
bool StopRequested();

// The signal that arrived (SIGINT, SIGTERM), 0 for none.
int StopSignal();
