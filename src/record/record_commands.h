#pragma once
// The window's Record commands: Save, Stop, the start timer, each reading the recording
// thread posts, and the menu rules of the three Record items. recSet is the window's
// Record Setting window, made by the first Save (nullptr before).
#include "platform/reply_record.h"
#include "platform/window_context.h"

class MyRecSet;
class QWidget;

namespace record {

// Record > Save: asks for the file, names the working file, shows the settings and arms
// the start timer (a timer of window's).
void Save(const platform::WindowContext& window, MyRecSet*& recSet);
// Record > Stop: renames the working file to its final name.
void Stop(QWidget* window);
// The start timer: once the settings hold a request, starts the recording thread posting
// to window and ends the timer.
void StartThreadWhenRequested(const platform::WindowContext& window, const MyRecSet* recSet);
// One reading the recording thread posted: rotates, and records it as the settings ask.
int TakeReading(QWidget* window, MyRecSet* recSet, platform::ReplyRecordPtr posted);

// Before the Record menu opens: a manual close of the settings ended the recording.
void ApplyMenuRule(MyRecSet* recSet);
// Whether Save, Stop and Device data export are offered.
bool SaveEnabled();
bool StopEnabled();
bool ExportEnabled();

}  // namespace record
