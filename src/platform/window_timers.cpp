/*
 * Keeps one QTimer per id, created on first use, whose time-outs call the shared handler with that
 * id.
 */
#include "window_timers.h"

namespace platform {

void WindowTimers::SetTimer(int id, unsigned periodMs) {
    auto& timer = timers_[id];
    if (!timer) {
        timer = std::make_unique<QTimer>(owner_);
        QObject::connect(timer.get(), &QTimer::timeout, owner_, [this, id] { onTimer_(id); });
    }
    timer->start(static_cast<int>(periodMs));
}

void WindowTimers::KillTimer(int id) {
    auto it = timers_.find(id);
    // The stopped timer stays in the map, so SetTimer can restart it without connecting again.
    if (it != timers_.end()) it->second->stop();
}

bool WindowTimers::IsRunning(int id) const {
    auto it = timers_.find(id);
    return it != timers_.end() && it->second->isActive();
}

}  // namespace platform
