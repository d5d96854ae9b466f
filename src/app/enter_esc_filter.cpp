#include "enter_esc_filter.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

EnterEscFilter::EnterEscFilter(QWidget* dialog) : dialog_(dialog) {
    QCoreApplication::instance()->installEventFilter(this);
}

EnterEscFilter::~EnterEscFilter() {
    if (QCoreApplication* app = QCoreApplication::instance()) app->removeEventFilter(this);
}

bool EnterEscFilter::IsEnterOrEscKeyDown(const QEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    const int key = static_cast<const QKeyEvent*>(event)->key();
    return key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter;
}

bool EnterEscFilter::eventFilter(QObject* watched, QEvent* event) {
    if (!IsEnterOrEscKeyDown(event) || !watched->isWidgetType()) return false;
    auto* target = static_cast<QWidget*>(watched);
    // A control's own pop-up (an open combo list) is a window of its own and keeps its keys.
    return target == dialog_ || dialog_->isAncestorOf(target);
}
