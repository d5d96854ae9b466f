#pragma once
// PreTranslateMessage of both dialogs: a key press of Enter or Esc anywhere inside the
// dialog is consumed before any control, default button or cancel handling sees it.
#include <QObject>

class QWidget;

class EnterEscFilter : public QObject {
public:
    // Watches the whole application for the dialog's lifetime.
    explicit EnterEscFilter(QWidget* dialog);
    ~EnterEscFilter() override;

    static bool IsEnterOrEscKeyDown(const QEvent* event);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* dialog_;
};
