#include "link_message_box.h"

#include <QString>

#include "link/link_message.h"
#include "platform/message_box.h"

void InstallLinkMessageBox() {
    SetLinkMessageHook([](const std::string& text) { platform::MessageBox(nullptr, QString::fromLatin1(text)); });
}
