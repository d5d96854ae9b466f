#pragma once
// Process-wide state of the recording engine and the export. All of it is used on the
// window's thread, except the three loop flags, which the recording thread reads.
#include <atomic>
#include <cstdint>
#include <string>

// Path of the current recording's working file (ends in ".temp" after Record > Save).
extern std::string RecordFilePath;
// Start of the current file span, in seconds of the record clock, for rotation.
extern std::int64_t RecordSpanStart;
// 1 after Record > Stop, 0 after Record > Save: while 1 no reading is recorded.
extern int RecordStopped;
// 1 from Record > Save until the recording ends; Record > Save is enabled only while 0.
extern int RecordActive;
// Record > Stop is enabled only while 0.
extern int StopMenuDisabled;
// 1 once a record file error has been shown and no line has been written since: a file
// that keeps failing (a full disk, a folder that cannot be written) is reported once, not
// by a box per reading stacked on the last.
extern int RecordFileErrorShown;
// Loop flags of the recording thread, copied from the settings dialog's requests.
extern std::atomic<int> RecordOneRun;
extern std::atomic<int> DefaultAutoRun;
extern std::atomic<int> ConfigAutoRun;
// The file the last device data export chose.
extern std::string ExportFilePath;

// The main window's record start timer.
constexpr int kRecordStartTimer = 1;
constexpr unsigned kRecordStartTimerMs = 1000;

// Back to the values at program start, the record file closed (for tests).
void ResetRecordStateForTest();
