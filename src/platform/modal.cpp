#include "modal.h"

#include <QDialog>
#include <QPointer>

namespace platform {

int RunModal(QDialog& dialog) {
    // Qt's default for exec() is application-modal, which would block every other window.
    dialog.setWindowModality(Qt::WindowModal);
    QPointer<QWidget> owner = dialog.parentWidget() != nullptr ? dialog.parentWidget()->window() : nullptr;
    const int result = dialog.exec();
    // Without a window manager nobody hands the activation back.
    if (owner != nullptr && owner->isVisible()) owner->activateWindow();
    return result;
}

}  // namespace platform
