#pragma once
// Names of the record files and the rename that finishes one.
#include <string>

#include "platform/local_time.h"

// The working file of a path chosen in the save dialog: cut before the first ".xls" in
// its file name (the folders stay as chosen), then ".temp" appended ("run1.xls" ->
// "run1.temp", "run1.temp" -> "run1.temp.temp").
std::string WorkingRecordPath(const std::string& chosenPath);

// The final name of a working file: the path before the first ".temp" of its file name
// (the folders stay), the local time as "%Y%m%d%H", then ".xls" ("/data/run1.temp.temp"
// at 14:30 on 5 March 2024 -> "/data/run12024030514.xls").
std::string FinalRecordName(const std::string& workingPath, const platform::LocalTime& t);

// The names a finished file takes in turn while the one before is taken (a second
// recording to the same name in the same clock hour): n = 1 the final name itself, then
// "-n" before its ".xls" ("/data/run12024030514-2.xls"), n up to kMostRecordNames.
std::string NumberedRecordName(const std::string& finalName, int n);
constexpr int kMostRecordNames = 99;

// The time stamp of a record line, now by the record clock: "2024/03/05->14:07:09.042".
std::string RecordTimestamp();
std::string FormatRecordTimestamp(const platform::LocalTime& t);

// Renames from to to, never replacing an existing file: one attempt and at most retries
// more, pauseMs apart (none once to is found taken: waiting does not free it). Returns 1
// when moved, 0 when not; the system error number of the last attempt goes to *lastError
// (0 on success) when it is given. Anything but a regular file of one's own (a device, a
// folder, a link, another user's file) is never moved: 0 with EPERM.
int MoveFileRetry(const std::string& from, const std::string& to, int retries, unsigned pauseMs,
                  int* lastError = nullptr);

// The retry count and pause every caller uses.
constexpr int kRenameRetries = 5;
constexpr unsigned kRenamePauseMs = 50;
