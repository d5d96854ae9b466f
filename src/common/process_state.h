#pragma once
// The one reset of the process-wide state, for tests: every test fixture starts (and
// ends) with it, so no test sees what an earlier one left behind.

// Ends the pollers (waiting at most pollerTimeoutMs), delivers the replies still posted
// to windows, closes what is open (the LAN socket, the VISA sessions, the wire trace, the
// record file), empties what a lock guards (the VISA discovery paths and refusals, the
// scan's problems, the trend chart's store of readings), drops a test's time-base factor
// (back to the one the process started with), then puts every process word
// (common/process_word.h) back to the value it started with. Returns false when a poller
// was still running at the deadline.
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
