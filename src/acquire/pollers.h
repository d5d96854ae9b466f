#pragma once
// The pollers: worker threads that take turns at the meter through the meter token,
// send their query a fixed number of times and post the last reply to the main window.
#include <atomic>
#include <string>

#include "common/process_word.h"
#include "platform/auto_reset_event.h"
#include "platform/window_post.h"
#include "poll_messages.h"

// The meter token (created signalled) and the display handshake (created unsignalled).
// Null until the connect command creates them; each connect creates a new pair.
extern ProcessWord<std::atomic<platform::AutoResetEvent*>> IoTokenEvent;
extern ProcessWord<std::atomic<platform::AutoResetEvent*>> DisplayDoneEvent;
// Creates a fresh IoTokenEvent / DisplayDoneEvent pair (the old pair is kept alive:
// a poller of an earlier pass may still hold it).
void CreatePollEvents();

// Nonzero while the device data export holds the meter: main and dual pollers yield.
extern ProcessWord<std::atomic<int>> PausePolling;

// The thread argument of a poller: the window it posts to. Freed by the thread.
struct PollThreadParam {
    platform::WindowHandle window;
};

// Thread procedures; each frees its parameter block first and returns 0. The main and
// dual pollers keep the token until the window sets DisplayDoneEvent for their reading;
// when the post fails (the window is gone) nobody will, so they go on without waiting.
int MainPoller(PollThreadParam* param);
int FunctionQuery(PollThreadParam* param);  // started with nullptr
int DualPoller(PollThreadParam* param);
int SamplesPoller(PollThreadParam* param);
int MinPoller(PollThreadParam* param);
int MaxPoller(PollThreadParam* param);
int AverPoller(PollThreadParam* param);
int LimitPoller(PollThreadParam* param);

using PollThreadProc = int (*)(PollThreadParam*);
// Allocates a PollThreadParam for window (none when window is kNoWindow and the
// procedure takes none) and starts proc on a detached thread.
void StartPollThread(PollThreadProc proc, platform::WindowHandle window);

// The meter's reply to "FUNCtion?", kept by FunctionQuery.
std::string GetFunctionName();
void SetFunctionName(const std::string& name);

// Test support: asks every poller running now to end at its next step (one waiting for
// the token or the handshake ends within 100 ms, giving back a token it holds) and waits
// at most timeoutMs until none is running; true when none is. Pollers started later run
// normally. Pollers otherwise run until the process ends.
bool StopAllPollersForTest(unsigned timeoutMs);
// Pollers started through StartPollThread that have not returned yet.
int LivePollerCount();
// The stop generation and the live count are no process words: they only ever count on,
// so a poller of an earlier test can never run again.
