#pragma once
// Puts a real CXPButton, inside a shown top-level window, into one of its looks through
// the same events a user produces, and renders it through its own paint path.
#include "support/qt_app.h"
#include "widgets/xp_button.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEnterEvent>
#include <QImage>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <QWidget>
#include <memory>

namespace button_states {

enum class Look { Normal, Hover, Focus, FocusHover, Pressed, Disabled, DisabledHover };

struct LookName {
    Look look;
    const char* name;
};
inline constexpr LookName kLooks[] = {
    {Look::Normal, "normal"},          {Look::Hover, "hover"},     {Look::Focus, "focus"},
    {Look::FocusHover, "focus_hover"}, {Look::Pressed, "pressed"}, {Look::Disabled, "disabled"},
};

using test_support::App;

// A window holding the button under test and a second button that can take the focus.
struct Stage {
    QApplication& app = App();  // first: the window below needs it
    QWidget window;
    CXPButton* button;
    CXPButton* other;

    explicit Stage(QSize size, const QString& caption = "DCV") {
        button = new CXPButton(caption, &window);
        other = new CXPButton("Other", &window);
        button->setGeometry(QRect(QPoint(10, 10), size));
        other->setGeometry(10, size.height() + 20, 60, 24);
        window.resize(size.width() + 20, size.height() + 60);
        window.show();
        window.activateWindow();
        QApplication::setActiveWindow(&window);
        QCoreApplication::processEvents();
        other->setFocus();
        QCoreApplication::processEvents();
    }

    QPointF Centre() const { return QPointF(button->width() / 2.0, button->height() / 2.0); }

    void Enter() {
        const QPointF local = Centre();
        QEnterEvent enter(local, button->mapTo(&window, local), button->mapToGlobal(local));
        QCoreApplication::sendEvent(button, &enter);
    }
    void Leave() {
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(button, &leave);
    }
    void Press() { SendMouse(QEvent::MouseButtonPress, Qt::LeftButton); }
    void Release() { SendMouse(QEvent::MouseButtonRelease, Qt::NoButton); }
    void SendMouse(QEvent::Type type, Qt::MouseButtons buttonsAfter) {
        const QPointF local = Centre();
        QMouseEvent event(type, local, button->mapToGlobal(local), Qt::LeftButton, buttonsAfter, Qt::NoModifier);
        QCoreApplication::sendEvent(button, &event);
    }
    void Focus() {
        button->setFocus();
        QCoreApplication::processEvents();
    }

    void Apply(Look look) {
        switch (look) {
        case Look::Normal: break;
        case Look::Hover: Enter(); break;
        case Look::Focus: Focus(); break;
        case Look::FocusHover:
            Focus();
            Enter();
            break;
        case Look::Pressed: Press(); break;
        case Look::Disabled: button->setEnabled(false); break;
        case Look::DisabledHover:
            button->setEnabled(false);
            Enter();
            break;
        }
    }

    QImage Render() { return button->grab().toImage().convertToFormat(QImage::Format_RGB32); }
};

inline QImage Render(Look look, QSize size = QSize(80, 30), const QString& caption = "DCV") {
    Stage stage(size, caption);
    stage.Apply(look);
    return stage.Render();
}

}  // namespace button_states
