#pragma once
// The box the crash handler's helper program shows: the message, the application's name
// as caption, one OK button, above other windows.
#include <QMessageBox>
#include <QString>
#include <memory>

std::unique_ptr<QMessageBox> MakeFatalBox(const QString& text);
