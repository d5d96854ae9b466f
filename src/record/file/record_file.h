#pragma once
// The record file layer: the one working file a recording writes, kept open across
// lines. Used on one thread only (the window's, or a logger's main thread).
//
// Every line goes to the operating system as it is written, so a crash of the program
// loses no line written before it; the file is synced to disk every 32 lines and on close.
#include <string>

// 1 while the working file is open; the path it was opened with; writes since then.
extern int RecordFileOpen;
extern std::string RecordFileOpenPath;
extern int RecordFileLines;

constexpr int kRecordSyncEvery = 32;

// Opens path for writing at its end (created when missing, never truncated), taken
// exclusively. Returns 1 when open (also when path is the file already open: it is kept,
// not reopened), 0 with errno set when not (empty path, missing folder, held by another
// opener; a symbolic link or another user's file under the name, which are never written).
int OpenRecordFile(const std::string& path);

// Writes text at the end of the file, each "\n" stored as CR LF. Returns 0, or the system
// error number when the line could not be written whole (nothing of it then stays in the
// file, which stays open); EBADF when no file is open.
int WriteRecordLine(const std::string& text);

// Syncs and closes the file, ignoring errors; no file is open afterwards.
void CloseRecordFile();

// Length of the open file in bytes; -1 when none is open.
long long RecordFileLength();
