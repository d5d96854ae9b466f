#include "window_post.h"

#include <QCoreApplication>
#include <map>
#include <mutex>

namespace platform {
namespace {

std::mutex& RegistryMutex() {
    static std::mutex m;
    return m;
}
// Raw pointers: an entry is removed under the mutex when its window starts to be destroyed.
std::map<WindowHandle, QObject*>& Registry() {
    static std::map<WindowHandle, QObject*> r;
    return r;
}
WindowHandle g_nextHandle = 1;

}  // namespace

PostedMessageEvent::PostedMessageEvent(unsigned message, ReplyRecordPtr record)
    : QEvent(static_cast<QEvent::Type>(QEvent::User + static_cast<int>(message - WM_USER))),
      message_(message),
      record_(std::move(record)) {}

bool PostedMessageEvent::Is(const QEvent* e) {
    return e->type() >= QEvent::User && e->type() < QEvent::User + 0x100 &&
           dynamic_cast<const PostedMessageEvent*>(e) != nullptr;
}

WindowHandle RegisterWindow(QObject* window) {
    std::lock_guard<std::mutex> lock(RegistryMutex());
    const WindowHandle h = g_nextHandle++;
    Registry()[h] = window;
    // Unregister under the lock as soon as destruction starts, so no post can reach a
    // half-destroyed window.
    QObject::connect(window, &QObject::destroyed, [h] { UnregisterWindow(h); });
    return h;
}

void UnregisterWindow(WindowHandle handle) {
    std::lock_guard<std::mutex> lock(RegistryMutex());
    Registry().erase(handle);
}

bool PostUserMessage(WindowHandle handle, unsigned message, ReplyRecordPtr record) {
    std::lock_guard<std::mutex> lock(RegistryMutex());
    if (QCoreApplication::instance() == nullptr || QCoreApplication::closingDown()) return false;
    auto it = Registry().find(handle);
    if (it == Registry().end()) return false;
    QCoreApplication::postEvent(it->second, new PostedMessageEvent(message, std::move(record)));
    return true;
}

}  // namespace platform
