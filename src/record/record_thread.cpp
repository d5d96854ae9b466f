#include "record_thread.h"

#include <atomic>
#include <memory>

#include "acquire/poll_lifetime.h"
#include "acquire/poll_messages.h"
#include "acquire/poll_table.h"
#include "common/codes.h"
#include "common/shared_state.h"
#include "record_query.h"
#include "record_state.h"

namespace {

// One loop; false when a test asked every poller to end. Loops B and C post only while
// their flag is still set after the query.
bool RunLoop(const std::atomic<int>& flag, bool postOnlyWhileSet, platform::WindowHandle window,
             const PollerLife& life) {
    while (flag.load() == 1) {
        platform::AutoResetEvent* token = TakeToken(life);
        if (token == nullptr) return false;
        auto record = std::make_unique<platform::ReplyRecord>();
        record->text = QueryRecordReading(DualOn.load() == 1);
        if (!postOnlyWhileSet || flag.load() == 1) platform::PostUserMessage(window, WM_RECORD_DATA, std::move(record));
        token->Set();
    }
    return true;
}

}  // namespace

int RecordThreadProc(PollThreadParam* param) {
    const platform::WindowHandle window = param != nullptr ? param->window : platform::kNoWindow;
    delete param;
    const PollerLife life;
    if (!RunLoop(DefaultAutoRun, false, window, life)) return 0;
    if (!RunLoop(RecordOneRun, true, window, life)) return 0;
    RunLoop(ConfigAutoRun, true, window, life);
    return 0;
}
