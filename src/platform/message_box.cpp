/*
 * Runs the modal message box and the save dialog, or lets a hook answer in their place. Both entry
 * points first copy their hook under the mutex; without one, the dialog goes through RunModal with
 * a NormalCursor in force until it closes. MessageBox hands a worker's request to the
 * application's thread, while SaveFileDialog builds its dialog on the calling thread and so
 * belongs on the window's thread.
 */
#include "message_box.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QMetaObject>
#include <QThread>
#include <mutex>

#include "busy_cursor.h"
#include "modal.h"

namespace platform {
namespace {

std::mutex g_hookMutex;
MessageBoxHook g_messageHook;
SaveFileHook g_saveHook;

void ShowOnGuiThread(QWidget* parent, const QString& text) {
    const NormalCursor waitsForTheUser;
    QMessageBox box(QMessageBox::NoIcon, QApplication::applicationName(), text, QMessageBox::Ok, parent);
    box.setAccessibleName(box.windowTitle());
    RunModal(box);
}

}  // namespace

void SetMessageBoxHook(MessageBoxHook hook) {
    std::lock_guard<std::mutex> lock(g_hookMutex);
    g_messageHook = std::move(hook);
}

void SetSaveFileHook(SaveFileHook hook) {
    std::lock_guard<std::mutex> lock(g_hookMutex);
    g_saveHook = std::move(hook);
}

void MessageBox(QWidget* parent, const QString& text) {
    // The copy is called after the lock is released: a hook that opened another box or set a hook
    // would otherwise lock the mutex twice.
    MessageBoxHook hook;
    {
        std::lock_guard<std::mutex> lock(g_hookMutex);
        hook = g_messageHook;
    }
    if (hook) {
        hook(text);
        return;
    }
    QCoreApplication* app = QCoreApplication::instance();
    // Without an application object no box can be shown, and the text is dropped.
    if (app == nullptr) return;
    // A blocking queued call to one's own thread would deadlock, hence the direct call.
    if (QThread::currentThread() == app->thread()) {
        ShowOnGuiThread(parent, text);
    } else {
        // The worker sleeps until the box is closed, so the window's thread must not be waiting
        // for that worker meanwhile.
        QMetaObject::invokeMethod(
            app, [parent, text] { ShowOnGuiThread(parent, text); }, Qt::BlockingQueuedConnection);
    }
}

std::optional<std::string> SaveFileDialog(QWidget* parent, const QString& title, const QString& defaultName,
                                          const QString& filter, const QString& defaultSuffix) {
    SaveFileHook hook;
    {
        std::lock_guard<std::mutex> lock(g_hookMutex);
        hook = g_saveHook;
    }
    if (hook) return hook(title, defaultName);
    const NormalCursor waitsForTheUser;
    QFileDialog dialog(parent, title, defaultName, filter);
    dialog.setAccessibleName(title);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(defaultSuffix);
    if (RunModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    const QString path = dialog.selectedFiles().constFirst();
    if (path.isEmpty()) return std::nullopt;
    return std::string(QFile::encodeName(path).constData());
}

}  // namespace platform
