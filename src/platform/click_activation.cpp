#include "click_activation.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <algorithm>
#include <vector>

namespace platform {
namespace {

bool IsOrdinaryWindow(const QWidget* window) {
    const Qt::WindowType type = window->windowType();
    return type != Qt::Popup && type != Qt::ToolTip && type != Qt::SplashScreen;
}

class ClickActivation : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!watched->isWidgetType()) return false;
        auto* widget = static_cast<QWidget*>(watched);
        switch (event->type()) {
        case QEvent::MouseButtonPress: Click(widget->window()); break;
        case QEvent::WindowActivate:
            if (widget->isWindow() && IsOrdinaryWindow(widget)) Remember(widget);
            break;
        case QEvent::Hide:
            // Only when the keyboard was this window's, or already nobody's.
            if (widget->isWindow() &&
                (QApplication::activeWindow() == widget || QApplication::activeWindow() == nullptr))
                ActivateEarlier(widget);
            break;
        default: break;
        }
        return false;
    }

private:
    static void Click(QWidget* window) {
        // A pop-up (an open menu or list) takes its input without being activated.
        if (!IsOrdinaryWindow(window) || window->isActiveWindow()) return;
        // Activated by a click, a window also comes to the front.
        window->raise();
        window->activateWindow();
    }

    void Remember(QWidget* window) {
        std::erase_if(order_, [window](const QPointer<QWidget>& w) { return w.isNull() || w == window; });
        order_.emplace_back(window);
    }

    // The active window hides: the window active before it gets the keyboard, as the
    // desktop does, instead of the root window (no window manager) or nothing.
    void ActivateEarlier(QWidget* hidden) {
        for (auto it = order_.rbegin(); it != order_.rend(); ++it) {
            QWidget* window = *it;
            if (window == nullptr || window == hidden || !window->isVisible()) continue;
            window->activateWindow();
            return;
        }
    }

    std::vector<QPointer<QWidget>> order_;  // the windows in the order they were last activated
};

}  // namespace

void InstallClickActivation() {
    static ClickActivation* filter = nullptr;
    if (filter != nullptr || QCoreApplication::instance() == nullptr) return;
    filter = new ClickActivation;
    filter->setParent(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(filter);
}

}  // namespace platform
