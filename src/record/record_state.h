#pragma once
// Process-wide state of the recording engine and the export. All of it is used on the
// window's thread, except the three loop flags, which the recording thread reads.
#include <atomic>
#include <cstdint>
#include <string>

#include "common/process_word.h"

// Path of the current recording's working file (ends in ".temp" after Record > Save).
extern ProcessWord<std::string> RecordFilePath;
// Start of the current file span, in seconds of the record clock, for rotation.
extern ProcessWord<std::int64_t> RecordSpanStart;
// 1 after Record > Stop, 0 after Record > Save: while 1 no reading is recorded.
extern ProcessWord<int> RecordStopped;
// 1 from Record > Save until the recording ends; Record > Save is enabled only while 0.
extern ProcessWord<int> RecordActive;
// Record > Stop is enabled only while 0.
extern ProcessWord<int> StopMenuDisabled;
// 1 once a record file error has been shown and no line has been written since: a file
// that keeps failing (a full disk, a folder that cannot be written) is reported once, not
// by a box per reading stacked on the last.
extern ProcessWord<int> RecordFileErrorShown;
// Loop flags of the recording thread, copied from the settings dialog's requests.
extern ProcessWord<std::atomic<int>> RecordOneRun;
extern ProcessWord<std::atomic<int>> DefaultAutoRun;
extern ProcessWord<std::atomic<int>> ConfigAutoRun;
// The file the last device data export chose.
extern ProcessWord<std::string> ExportFilePath;

// The main window's record start timer.
constexpr int kRecordStartTimer = 1;
constexpr unsigned kRecordStartTimerMs = 1000;
