#pragma once
// Shared pieces of the acquisition tests: the application object, code page 936 signs and
// the readout boxes as plain edits under their IDs.
#include <QApplication>
#include <QLineEdit>
#include <memory>
#include <string>
#include <vector>
#include "support/qt_app.h"

#include "acquire/display_state.h"
#include "common/control_ids.h"
#include "common/process_state.h"
#include "common/shared_state.h"
#include "platform/control_registry.h"
#include "platform/reply_record.h"

namespace acquire_test {

using test_support::App;

// Code page 936 signs as the meter's texts carry them.
inline const std::string kOhm = "\xA6\xB8";
inline const std::string kCelsius = "\xA1\xE6";
inline const std::string kFahrenheit = "\xA8\x48";
inline const std::string kDegree = "\xA1\xE3";
inline const std::string kMicro = "\xA6\xCC";

inline platform::ReplyRecordPtr Record(const std::string& text) {
    return std::make_unique<platform::ReplyRecord>(platform::ReplyRecord{text});
}

// The edits the main window registers for the readouts and the limit edits.
class ReadoutEdits {
public:
    ReadoutEdits() {
        App();
        for (int id : {IDC_SAMPLES, IDC_MAX, IDC_MIN, IDC_AVER, IDC_REL_VALUE, IDC_LOW_LIMIT, IDC_HIGH_LIMIT}) {
            edits_.push_back(std::make_unique<QLineEdit>());
            registry.Add(id, edits_.back().get());
        }
    }
    platform::ControlRegistry registry;

private:
    std::vector<std::unique_ptr<QLineEdit>> edits_;
};

}  // namespace acquire_test
