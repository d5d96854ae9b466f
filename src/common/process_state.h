#pragma once
// The one reset of the process-wide state, for tests: every test fixture starts (and
// ends) with it, so no test sees what an earlier one left behind.

// Ends the pollers (waiting at most pollerTimeoutMs), delivers the replies still posted
// to windows, then puts every subsystem's process-wide state back as at program start:
// the shared words, the Connect menu state, the display state (its text cache switched
// on), the poll events, the LAN link, and the VISA session layer with its sessions,
// discovery paths, time-out and reconnect pause, the wire trace (off), the recording
// engine's state with its record file (closed), the scan's problems (none kept or told),
// the address the connection dialog offers, and the trend chart's store of readings
// (empty). Returns false when a poller was still running at the deadline.
//
// Left alone on purpose:
// - what only ever counts on (the pollers' stop generation and live count, VISA session
//   ids and open count, reconnect pauses taken, window handles): a stale poller, session
//   or window must never match a new one, and tests read these as differences;
// - what lives for the process once made: the I/O lock, the poll events, the font cache,
//   the display's cache of rendered texts (its frames are the same pixels either way);
// - the VISA scratch buffers, written before every read;
// - the crash handler's fatal box choice, so a crashing test never waits for a box;
// - the record clock, and the message box, save dialog and link message hooks: each
//   belongs to the test object that installs it for its lifetime, which may span the
//   resets its test makes.
bool ResetProcessStateForTest(unsigned pollerTimeoutMs = 5000);
