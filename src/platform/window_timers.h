#pragma once
// Window timers by id: each running id ticks on the owner's thread until killed.
#include <QObject>
#include <QTimer>
#include <functional>
#include <map>
#include <memory>

namespace platform {

class WindowTimers {
public:
    using Handler = std::function<void(int id)>;
    WindowTimers(QObject* owner, Handler onTimer) : owner_(owner), onTimer_(std::move(onTimer)) {}

    // Starts (or restarts with the new period) timer id.
    void SetTimer(int id, unsigned periodMs);
    void KillTimer(int id);
    bool IsRunning(int id) const;

private:
    QObject* owner_;
    Handler onTimer_;
    std::map<int, std::unique_ptr<QTimer>> timers_;
};

}  // namespace platform
