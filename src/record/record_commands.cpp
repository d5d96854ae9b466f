// The main window's Record commands: Save, Stop, the start timer, each reading the
// recording thread posts, and the menu rules of the three Record items.
#include <QAction>

#include "acquire/display_state.h"
#include "acquire/pollers.h"
#include "app/main_window.h"
#include "common/codes.h"
#include "common/control_ids.h"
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

void CVoltaryxv1Dlg::OnRecordSave() {
    const std::optional<std::string> chosen =
        AskSavePathWhenConnected(this, QStringLiteral("Date Files(*.temp);;All Files(*.*)"), QStringLiteral("temp"));
    if (!chosen) return;
    RecordStopped = 0;
    RecordFileErrorShown = 0;
    RecordFilePath = WorkingRecordPath(*chosen);
    CloseRecordFile();  // the previous working file keeps its working name
    if (m_pRecSet == nullptr) {
        // A top-level window of its own; it goes with the main window.
        m_pRecSet = new MyRecSet(nullptr);
        MyRecSet* recSet = m_pRecSet;
        connect(this, &QObject::destroyed, recSet, [recSet] { delete recSet; });
    }
    m_pRecSet->ResetForRecording(RecordFilePath);
    m_timers.SetTimer(kRecordStartTimer, platform::ScaledMs(kRecordStartTimerMs));
    RecordSpanStart = RecordNow().seconds;
    RecordActive = 1;
    StopMenuDisabled = 0;
    if (ModelClass.load() == model_class::Class3) ExportMenuDisabled = 1;
}

void CVoltaryxv1Dlg::OnRecordStop() {
    RecordStopped = 1;
    RecordActive = 0;
    StopMenuDisabled = 1;
    if (ModelClass.load() == model_class::Class3) ExportMenuDisabled = 0;
    std::string finalName;
    if (const int error = FinishRecording(this, RecordFilePath, RecordNow().local, &finalName))
        platform::MessageBox(this, RenameFailedText(error, RecordFilePath, finalName));
    // The recording thread goes on; its readings are ignored while stopped.
}

void CVoltaryxv1Dlg::OnRecordStartTimer() {
    if (m_pRecSet == nullptr) return;
    RecordOneRun = m_pRecSet->m_recordOnePending;
    DefaultAutoRun = m_pRecSet->m_defaultAutoOn;
    ConfigAutoRun = m_pRecSet->m_configAutoOn;
    if (RecordOneRun + DefaultAutoRun + ConfigAutoRun > 0) {
        StartPollThread(RecordThreadProc, m_handle);
        m_timers.KillTimer(kRecordStartTimer);
    }
}

void CVoltaryxv1Dlg::ApplyRecordMenuRule() {
    if (m_pRecSet != nullptr && m_pRecSet->m_manualClosed == 1) {
        RecordActive = 0;
        StopMenuDisabled = 1;
        m_pRecSet->m_manualClosed = 0;
    }
}

void CVoltaryxv1Dlg::OnUpdateRecordSave(QAction* item) { item->setEnabled(RecordActive == 0); }
void CVoltaryxv1Dlg::OnUpdateRecordStop(QAction* item) { item->setEnabled(StopMenuDisabled == 0); }
void CVoltaryxv1Dlg::OnUpdateDeviceDataExport(QAction* item) { item->setEnabled(ExportMenuDisabled.load() == 0); }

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

int CVoltaryxv1Dlg::OnRecordData(platform::ReplyRecordPtr record) {
    const std::string reply = record ? record->text : std::string();
    record.reset();  // owned here; nothing below needs it

    // Rotation: a file spans at most H hours, whatever the state.
    const RecordTime now = RecordNow();
    RotateWorkingFile(RecordFilePath, now, m_pRecSet != nullptr ? m_pRecSet->m_intervals : 0, &RecordSpanStart);

    MyRecSet* recSet = m_pRecSet;
    if (recSet == nullptr || RecordStopped != 0) return 1;
    // The secondary function last sent, not the list's text: opening the list selects its
    // first entry without sending it.
    const std::string dualFunctionName = DualFunctionName;
    if (recSet->m_defaultAutoOn == 1) {
        recSet->hide();
        RecordReading(this, *recSet, reply, dualFunctionName, true);
    } else if (recSet->m_recordOnePending == 1) {
        recSet->Controls().Enable(IDC_REC_RECORD_ONE, false);
        if (!RecordReading(this, *recSet, reply, dualFunctionName, false)) return 1;
        recSet->m_recordOnePending = 0;
        recSet->Controls().Enable(IDC_REC_RECORD_ONE, true);
    } else if (recSet->m_configAutoOn == 1) {
        recSet->hide();
        if (recSet->m_tick != 1) return 1;
        if (!RecordReading(this, *recSet, reply, dualFunctionName, false)) return 1;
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
            std::string finalName;
            if (const int error = FinishRecording(this, RecordFilePath, now.local, &finalName))
                platform::MessageBox(this, RenameFailedText(error, RecordFilePath, finalName));
            platform::MessageBox(this, QString::fromLatin1(kEndOfSavePoint));
        }
    }
    return 1;
}
