#include "record_commands.h"

#include "acquire/display_state.h"
#include "acquire/pollers.h"
#include "common/codes.h"
#include "common/control_ids.h"
#include "common/diagnostics.h"
#include "common/shared_state.h"
#include "file/record_clock.h"
#include "file/record_file.h"
#include "file/record_names.h"
#include "platform/message_box.h"
#include "platform/time_base.h"
#include "rec_set.h"
#include "rec_set_ids.h"
#include "record_messages.h"
#include "record_state.h"
#include "record_thread.h"
#include "record_writer.h"

namespace record {

void Save(const platform::WindowContext& window, MyRecSet*& recSet) {
    const std::optional<std::string> chosen = AskSavePathWhenConnected(
        window.widget, QStringLiteral("Date Files(*.temp);;All Files(*.*)"), QStringLiteral("temp"));
    if (!chosen) return;
    RecordStopped = 0;
    RecordFileErrorShown = 0;
    RecordFilePath = WorkingRecordPath(*chosen);
    CloseRecordFile();  // the previous working file keeps its working name
    if (recSet == nullptr) {
        // A top-level window of its own; it goes with the main window.
        recSet = new MyRecSet(nullptr);
        MyRecSet* created = recSet;
        QObject::connect(window.widget, &QObject::destroyed, created, [created] { delete created; });
    }
    recSet->ResetForRecording(RecordFilePath);
    window.timers.SetTimer(kRecordStartTimer, platform::ScaledMs(kRecordStartTimerMs));
    RecordSpanStart = RecordNow().seconds;
    RecordActive = 1;
    StopMenuDisabled = 0;
    if (ModelClass.load() == model_class::Class3) ExportMenuDisabled = 1;
    Diagnose(DiagnosticArea::Record, "recording into " + RecordFilePath);
}

void Stop(QWidget* window) {
    RecordStopped = 1;
    RecordActive = 0;
    StopMenuDisabled = 1;
    if (ModelClass.load() == model_class::Class3) ExportMenuDisabled = 0;
    Diagnose(DiagnosticArea::Record, "recording stopped: " + RecordFilePath);
    std::string finalName;
    if (const int error = FinishRecording(window, RecordFilePath, RecordNow().local, &finalName))
        platform::MessageBox(window, RenameFailedText(error, RecordFilePath, finalName));
    // The recording thread goes on; its readings are ignored while stopped.
}

void StartThreadWhenRequested(const platform::WindowContext& window, const MyRecSet* recSet) {
    if (recSet == nullptr) return;
    RecordOneRun = recSet->m_recordOnePending;
    DefaultAutoRun = recSet->m_defaultAutoOn;
    ConfigAutoRun = recSet->m_configAutoOn;
    if (RecordOneRun + DefaultAutoRun + ConfigAutoRun > 0) {
        Diagnose(DiagnosticArea::Record, std::string("recording thread started:") + (RecordOneRun ? " one" : "") +
                                             (DefaultAutoRun ? " default" : "") + (ConfigAutoRun ? " configured" : ""));
        StartPollThread(RecordThreadProc, window.handle);
        window.timers.KillTimer(kRecordStartTimer);
    }
}

void ApplyMenuRule(MyRecSet* recSet) {
    if (recSet != nullptr && recSet->m_manualClosed == 1) {
        RecordActive = 0;
        StopMenuDisabled = 1;
        recSet->m_manualClosed = 0;
    }
}

bool SaveEnabled() { return RecordActive == 0; }
bool StopEnabled() { return StopMenuDisabled == 0; }
bool ExportEnabled() { return ExportMenuDisabled.load() == 0; }

namespace {

// The file error of a reading, unless one is shown already and no line was written since.
// The flag is set before the box: readings handled while it is open find it set.
void ReportFileError(QWidget* window, int error) {
    if (RecordFileErrorShown != 0) return;
    RecordFileErrorShown = 1;
    platform::MessageBox(window, FileErrorText(RecordFilePath, error));
}

// Appends the line of one reading to the working file. False when nothing could be
// recorded yet (a failed query, the file not open): the request stays for the next
// reading. A working file that cannot be opened is reported too, once, or a recording
// into a folder that cannot be written would lose every reading without a word.
bool RecordReading(QWidget* window, const MyRecSet& recSet, const std::string& reply,
                   const std::string& dualFunctionName, bool ohmText) {
    const RecordResult result = ::RecordReading(RecordFilePath, {.reply = reply,
                                                                 .dual = DualOn.load() == 1,
                                                                 .linkKind = LinkKind.load(),
                                                                 .modelClass = ModelClass.load(),
                                                                 .function = CurrentFunction.load(),
                                                                 .dualFunctionName = dualFunctionName,
                                                                 .decimalComma = recSet.m_decimalComma == 1,
                                                                 .ohmText = ohmText});
    if (result.error != 0) ReportFileError(window, result.error);
    else if (result.outcome == RecordOutcome::Written) RecordFileErrorShown = 0;
    return result.outcome != RecordOutcome::LeftEarly;
}

}  // namespace

int TakeReading(QWidget* window, MyRecSet* recSet, platform::ReplyRecordPtr posted) {
    const std::string reply = posted ? posted->text : std::string();
    posted.reset();  // owned here; nothing below needs it

    // Rotation: a file spans at most H hours, whatever the state.
    const RecordTime now = RecordNow();
    RotateWorkingFile(RecordFilePath, now, recSet != nullptr ? recSet->m_intervals : 0, RecordSpanStart.get());

    if (recSet == nullptr || RecordStopped != 0) return 1;
    // The secondary function last sent, not the list's text: opening the list selects its
    // first entry without sending it.
    const std::string dualFunctionName = DualFunctionName;
    if (recSet->m_defaultAutoOn == 1) {
        recSet->hide();
        RecordReading(window, *recSet, reply, dualFunctionName, true);
    } else if (recSet->m_recordOnePending == 1) {
        recSet->Controls().Enable(IDC_REC_RECORD_ONE, false);
        if (!RecordReading(window, *recSet, reply, dualFunctionName, false)) return 1;
        recSet->m_recordOnePending = 0;
        recSet->Controls().Enable(IDC_REC_RECORD_ONE, true);
    } else if (recSet->m_configAutoOn == 1) {
        recSet->hide();
        if (recSet->m_tick != 1) return 1;
        if (!RecordReading(window, *recSet, reply, dualFunctionName, false)) return 1;
        recSet->m_tick = 0;
        if (recSet->m_sampleCount < recSet->m_points) {
            ++recSet->m_sampleCount;
        } else if (recSet->m_sampleCount == recSet->m_points) {
            RecordActive = 0;
            StopMenuDisabled = 1;
            ConfigAutoRun = 0;
            // The run's request is served: a thread still posting from another loop (one
            // started by a Record One) must not end the run again at every later tick.
            recSet->m_configAutoOn = 0;
            Diagnose(DiagnosticArea::Record,
                     "configured recording of " + std::to_string(recSet->m_points) + " points ended");
            std::string finalName;
            if (const int error = FinishRecording(window, RecordFilePath, now.local, &finalName))
                platform::MessageBox(window, RenameFailedText(error, RecordFilePath, finalName));
            platform::MessageBox(window, QString::fromLatin1(kEndOfSavePoint));
        }
    }
    return 1;
}

}  // namespace record
