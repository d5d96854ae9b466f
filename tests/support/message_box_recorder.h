#pragma once
// Every message box is answered at once and its text kept.
#include <QString>
#include <string>
#include <vector>

#include "platform/message_box.h"

namespace test_support {

class MessageBoxRecorder {
public:
    MessageBoxRecorder() {
        platform::SetMessageBoxHook([this](const QString& text) { texts.push_back(text.toStdString()); });
    }
    ~MessageBoxRecorder() { platform::SetMessageBoxHook({}); }
    MessageBoxRecorder(const MessageBoxRecorder&) = delete;
    MessageBoxRecorder& operator=(const MessageBoxRecorder&) = delete;
    std::vector<std::string> texts;
};

}  // namespace test_support
