#pragma once
// The common way out of a reply handler.
#include "platform/reply_record.h"
#include "pollers.h"

// Releases the record and, for the main and dual readings, lets the waiting poller go,
// however the handler leaves (an exception included), so polling never stalls on a reply
// the window could not use.
class HandlerExit {
public:
    HandlerExit(platform::ReplyRecordPtr& record, bool displayDone) : record_(record), displayDone_(displayDone) {}
    ~HandlerExit() {
        record_.reset();
        if (!displayDone_) return;
        if (auto* ev = DisplayDoneEvent.load()) ev->Set();
    }
    HandlerExit(const HandlerExit&) = delete;
    HandlerExit& operator=(const HandlerExit&) = delete;

private:
    platform::ReplyRecordPtr& record_;
    bool displayDone_;
};
