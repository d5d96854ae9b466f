#include "link_message_box.h"

#include <QCoreApplication>
#include <QPointer>
#include <QString>
#include <QThread>
#include <QWidget>

#include "link/link_message.h"
#include "platform/message_box.h"

void InstallLinkMessageBox(QWidget* mainWindow) {
    QPointer<QWidget> owner(mainWindow);
    SetLinkMessageHook([owner](const std::string& text) {
        // As the framework's box: on the window's thread the main window owns it; a worker
        // thread has no main window of its own, so its box owns nothing.
        const bool onWindowThread = QThread::currentThread() == QCoreApplication::instance()->thread();
        platform::MessageBox(onWindowThread ? owner.data() : nullptr, QString::fromLatin1(text));
    });
}
