#pragma once
// The owner-drawn push button of the main window and the connection dialog.
#include <QPushButton>

class CXPButton : public QPushButton {
    Q_OBJECT
public:
    explicit CXPButton(QWidget* parent = nullptr);
    CXPButton(const QString& caption, QWidget* parent = nullptr);
};
