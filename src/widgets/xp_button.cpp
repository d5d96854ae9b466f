#include "xp_button.h"

CXPButton::CXPButton(QWidget* parent) : QPushButton(parent) {}
CXPButton::CXPButton(const QString& caption, QWidget* parent) : QPushButton(caption, parent) {}
