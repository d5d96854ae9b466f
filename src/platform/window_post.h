#pragma once
// Posting user messages from any thread to a window.
//
// A window registers itself and gets a WindowHandle, a plain number that worker threads
// may copy freely. PostUserMessage delivers (message, record) to the window's thread as a
// PostedMessageEvent of type QEvent::User + (message - WM_USER), in posting order. When
// the window no longer exists the post fails and the record is freed by the poster (the
// unique_ptr passed in goes out of scope); a record still queued when the window is
// destroyed is freed with its event.
#include <QEvent>
#include <QObject>
#include <cstdint>

#include "reply_record.h"

namespace platform {

using WindowHandle = std::uint64_t;
constexpr WindowHandle kNoWindow = 0;
constexpr unsigned WM_USER = 0x400;

class PostedMessageEvent : public QEvent {
public:
    PostedMessageEvent(unsigned message, ReplyRecordPtr record);
    unsigned message() const { return message_; }
    // The handler takes the record and owns it from then on.
    ReplyRecordPtr TakeRecord() { return std::move(record_); }
    static bool Is(const QEvent* e);

private:
    unsigned message_;
    ReplyRecordPtr record_;
};

// Registers a window (thread-safe). The registration ends when the object is destroyed
// or UnregisterWindow is called, whichever comes first.
WindowHandle RegisterWindow(QObject* window);
void UnregisterWindow(WindowHandle handle);

// Posts message (>= WM_USER) with its record; true when it was queued for the window.
bool PostUserMessage(WindowHandle handle, unsigned message, ReplyRecordPtr record);

}  // namespace platform
