// Placeholder entry points; the poll cycle itself comes with the acquisition work.
#include "pollers.h"

#include <memory>
#include <mutex>

std::atomic<platform::AutoResetEvent*> IoTokenEvent{nullptr};
std::atomic<platform::AutoResetEvent*> DisplayDoneEvent{nullptr};
std::atomic<int> PausePolling{0};

void CreatePollEvents() {
    IoTokenEvent = new platform::AutoResetEvent(true);
    DisplayDoneEvent = new platform::AutoResetEvent(false);
}

int MainPoller(PollThreadParam* param) { delete param; return 0; }
int FunctionQuery(PollThreadParam* param) { delete param; return 0; }
int DualPoller(PollThreadParam* param) { delete param; return 0; }
int SamplesPoller(PollThreadParam* param) { delete param; return 0; }
int MinPoller(PollThreadParam* param) { delete param; return 0; }
int MaxPoller(PollThreadParam* param) { delete param; return 0; }
int AverPoller(PollThreadParam* param) { delete param; return 0; }
int LimitPoller(PollThreadParam* param) { delete param; return 0; }

void StartPollThread(PollThreadProc proc, platform::WindowHandle window) {
    proc(window == platform::kNoWindow ? nullptr : new PollThreadParam{window});
}

std::string GetFunctionName() { return {}; }
void SetFunctionName(const std::string&) {}
bool StopAllPollersForTest(unsigned) { return true; }
int LivePollerCount() { return 0; }
