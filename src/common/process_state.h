#pragma once
// The one reset of the process-wide state, for tests: every test fixture starts (and
// ends) with it, so no test sees what an earlier one left behind.

// Ends the pollers (waiting at most pollerTimeoutMs), delivers the replies still posted
// to windows, then puts every subsystem's process-wide state back as at program start:
// the shared words, the Connect menu state, the display state, the poll events, the LAN
// link, and the VISA session layer with its sessions, discovery paths, time-out and
// reconnect pause. Returns false when a poller was still running at the deadline.
//
// Left as they are, on purpose: the counters that only ever count on (the pollers' stop
// generation and live count, VISA session ids and open count, the reconnect pause count,
// window handles), since a stale poller, session or window must never match a new one;
// the I/O lock and the poll events once made (they live for the process); the crash
// handler's fatal box choice (a test's crash must not wait for a box nobody sees); the
// VISA scratch buffers (written before every read) and the font cache; the message box
// and save dialog hooks, which belong to the test object that installs them for its
// lifetime (a fixture's recorder outlives the resets its test makes).
bool ResetProcessStateForTest(unsigned pollerTimeoutMs = 5000);
