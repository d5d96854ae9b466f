#include "click_activation.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace platform {
namespace {

class ClickActivation : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::MouseButtonPress || !watched->isWidgetType()) return false;
        QWidget* window = static_cast<QWidget*>(watched)->window();
        // A pop-up (an open menu or list) takes its input without being activated.
        if (window->windowType() == Qt::Popup || window->isActiveWindow()) return false;
        // Activated by a click, a window also comes to the front.
        window->raise();
        window->activateWindow();
        return false;
    }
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
