#include "device_export.h"

#include <unistd.h>
#include <QCoreApplication>
#include <QWidget>
#include <chrono>

#include "acquire/poll_messages.h"
#include "acquire/pollers.h"
#include "common/shared_state.h"
#include "device_data_parser.h"
#include "file/exclusive_file.h"
#include "link/meter_link.h"
#include "platform/busy_cursor.h"
#include "platform/message_box.h"
#include "platform/time_base.h"
#include "record_messages.h"
#include "record_state.h"

namespace {

constexpr unsigned kTokenWaitMs = 5000;
constexpr unsigned kTokenWaitSliceMs = 20;
constexpr int kLongQueryRepeats = 5;
constexpr char kRecordQuery[] = "INT:RECORD?\n";
// Up to this many records (c = N + 1 up to 2500) the export counts as complete.
constexpr int kMostCompleteCount = 2500;

int PostedType(unsigned message) { return QEvent::User + static_cast<int>(message - platform::WM_USER); }

// A main or dual poller waiting for its reading to be shown holds the token; showing the
// reading (its handler sets DisplayDoneEvent) lets it go on to the pause. Every posted
// reading gets its one handshake, so none is left over to let two readings be in flight.
void ShowQueuedReadings(QObject* window) {
    QCoreApplication::sendPostedEvents(window, PostedType(WM_MEAS_DATA));
    QCoreApplication::sendPostedEvents(window, PostedType(WM_DUAL_DATA));
}

// Waits at most kTokenWaitMs for the meter token, showing queued readings meanwhile.
platform::AutoResetEvent* TakeTokenForExport(QObject* window) {
    platform::AutoResetEvent* token = IoTokenEvent.load();
    if (token == nullptr) return nullptr;
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(platform::ScaledMs(kTokenWaitMs));
    for (;;) {
        ShowQueuedReadings(window);
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return nullptr;
        const unsigned slice = std::min<unsigned>(kTokenWaitSliceMs, static_cast<unsigned>(left.count()));
        if (token->WaitFor(slice)) return token;
    }
}

// The long query goes over VISA only: a LAN link has none, and sending it through the
// VISA layer without a session would hold the window for a round of reconnects per try.
std::string ReadDeviceRecords() {
    const MeterLink* link = CurrentMeterLink();
    if (link == nullptr || !link->HasLongQuery()) return {};
    std::string reply;
    for (int i = 0; i < kLongQueryRepeats; ++i) reply = link->QueryLong(kRecordQuery);
    return reply;
}

// Takes the meter from the pollers (at most 5 s) and reads the stored records, with the
// busy cursor meanwhile; the reply, "" when the meter gave none; nullopt when it stayed
// busy.
std::optional<std::string> ReadWithPollersPaused(QObject* window) {
    const platform::BusyCursor busy;
    PausePolling.exchange(1);
    platform::AutoResetEvent* token = TakeTokenForExport(window);
    if (token == nullptr) {
        PausePolling.exchange(0);
        return std::nullopt;
    }
    std::string reply = ReadDeviceRecords();
    token->Set();
    PausePolling.exchange(0);
    return reply;
}

}  // namespace

namespace record {

void ExportDeviceData(QWidget* window) {
    const std::optional<std::string> chosen =
        AskSavePathWhenConnected(window, QStringLiteral("Excel Files(*.xls);;All Files(*.*)"), QStringLiteral("xls"));
    if (!chosen) return;
    // The recording state is left alone: clearing RecordStopped here would restart a
    // stopped recording into a new working file.
    ExportFilePath = *chosen;
    const int fd = OpenExclusiveAppend(ExportFilePath, {.readWrite = true});
    if (fd < 0) {
        platform::MessageBox(window, FileErrorText(ExportFilePath, errno));
        return;
    }
    const std::optional<std::string> reply = ReadWithPollersPaused(window);
    if (!reply) {
        ::close(fd);
        platform::MessageBox(window, QString::fromLatin1(kDeviceBusy));
        return;
    }
    const DeviceData data = ParseDeviceData(*reply);
    // The file is complete on disk before any message says the export is.
    const std::string text = std::string(kExportHeader) + data.lines;
    int error = AppendAll(fd, ToFileText(text));
    if (error == 0 && ::fsync(fd) != 0) error = errno;
    ::close(fd);
    if (error != 0) {
        platform::MessageBox(window, FileErrorText(ExportFilePath, error));
        return;
    }
    // A meter that gave no reply at all has exported nothing: not "completed".
    const int c = data.valid ? data.count + 1 : 1;
    const bool complete = !reply->empty() && c <= kMostCompleteCount;
    platform::MessageBox(window, QString::fromLatin1(complete ? kExportCompleted : kExportError));
}

}  // namespace record
