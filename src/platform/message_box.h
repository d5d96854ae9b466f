#pragma once
// The program's one modal message box (OK button, application name as caption) and its
// file-save dialog. Tests replace either with a hook that answers at once.
#include <QString>
#include <functional>
#include <optional>
#include <string>

class QWidget;

namespace platform {

// Shows text modally and returns when it is dismissed. Callable from any thread: a
// worker waits until the window's thread has closed the box.
void MessageBox(QWidget* parent, const QString& text);

// Asks for a file to save to, confirming before an existing name is taken; nullopt when
// cancelled. A name typed without extension gets defaultSuffix (when given). The path
// comes back as file-system bytes.
std::optional<std::string> SaveFileDialog(QWidget* parent, const QString& title, const QString& defaultName,
                                          const QString& filter, const QString& defaultSuffix = QString());

using MessageBoxHook = std::function<void(const QString& text)>;
using SaveFileHook = std::function<std::optional<std::string>(const QString& title, const QString& defaultName)>;
// An empty hook restores the real dialogs.
void SetMessageBoxHook(MessageBoxHook hook);
void SetSaveFileHook(SaveFileHook hook);

}  // namespace platform
